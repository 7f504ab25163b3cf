#pragma once
// Pointer input through the window system, for the tests that run on a real
// X server: the server moves the pointer (so motion, enter and leave come
// from it, with the windows stacked as they are on screen) and presses the
// buttons (through xdotool), so a press lands in whatever window lies under
// the pointer.

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <functional>

namespace realpointer {

// Processes events until Done() holds or TimeoutMs passed; returns Done().
inline bool WaitFor(const std::function<bool()>& Done, int TimeoutMs = 3000) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Done()) {
        if (Clock.elapsed() > TimeoutMs) return false;
        QTest::qWait(10);
    }
    return true;
}

// Lets the events of the last step arrive (and any that follow from them).
inline void Settle() {
    QTest::qWait(100);
}

// Moves the pointer to P, in W's pixels. A pointer that is there already
// comes in from a pixel away, so that the move is seen.
inline void MoveTo(const QWidget* W, QPoint P) {
    const QPoint Global = W->mapToGlobal(P);
    if (QCursor::pos() == Global) {
        QCursor::setPos(Global + QPoint(1, 1));
        QTest::qWait(20);
    }
    QCursor::setPos(Global);
}

inline bool HaveXdotool() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Presses and releases the left button where the pointer is.
inline bool Click() {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

} // namespace realpointer
