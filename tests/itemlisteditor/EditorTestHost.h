#pragma once
// A shown, active window holding one item list editor with the keyboard
// focus, for tests that drive the editor with real key and mouse events.
// Errors that reach Qt's event processing are collected in Errors.

#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "platform/controls/Application.h"
#include "platform/controls/SystemInfo.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

struct TEditorHost {
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    TLxItemListEditor* Editor = nullptr;
    QLineEdit* Other = nullptr; // another control to move the focus to
    std::vector<QString> Errors;

    // Make makes the editor (a derived one) in its parent, when given.
    explicit TEditorHost(QSize Size = QSize(420, 300),
                         const std::function<TLxItemListEditor*(QWidget*)>& Make = {}) {
        TApplication::OnException = [this](TObject*, const std::exception& E) {
            Errors.push_back(ExceptionMessage(E));
        };
        auto* layout = new QVBoxLayout(Window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        Editor = Make ? Make(Window.get()) : new TLxItemListEditor(Window.get());
        layout->addWidget(Editor);
        Other = new QLineEdit(Window.get());
        layout->addWidget(Other);
        Window->resize(Size);
        Window->show();
        Window->activateWindow();
        (void)QTest::qWaitForWindowActive(Window.get());
        Editor->setFocus();
        QCoreApplication::processEvents();
    }
    ~TEditorHost() {
        Window.reset();
        TApplication::OnException = {};
        SetTickCountSource({});
    }

    TLxInplaceEditList* Inplace() const { return Editor->InplaceEdit(); }

    // The widget that receives keys: the in-place editor while it has the
    // focus, else the grid.
    QWidget* KeyTarget() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f : Editor;
    }
    void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QTest::keyClick(KeyTarget(), Qt::Key(K), M);
    }
    void Type(const QString& Text) { QTest::keyClicks(KeyTarget(), Text); }
    // Replaces the in-place editor's text by typing, as a user would.
    void Retype(const QString& Text) {
        Inplace()->selectAll();
        QTest::keyClick(Inplace(), Qt::Key_Backspace);
        Type(Text);
    }

    TLxItemProp* Add(const QString& Name, const QString& Value = QString()) {
        TLxItemProp* item = Editor->Items()->Add();
        item->SetName(Name);
        item->SetValue(Value);
        return item;
    }
    // Makes (ACol, ARow) the current cell and shows the editor there.
    void Goto(int ACol, int ARow) {
        Editor->FocusCell(ACol, ARow, true);
        Editor->ShowEditor();
        if (Inplace() && Inplace()->isVisible()) Inplace()->setFocus();
        QCoreApplication::processEvents();
    }
    // A double click as the window system delivers it: press, release, a
    // second press and then the double click, close together in time.
    static void DoubleClick(QWidget* Target, QPoint At) {
        static ulong time = 1u << 30;
        time += 100000;
        const QPoint global = Target->mapToGlobal(At);
        const auto send = [&](QEvent::Type Type, Qt::MouseButtons Buttons, ulong When) {
            QMouseEvent e(Type, At, global, Qt::LeftButton, Buttons, Qt::NoModifier);
            e.setTimestamp(When);
            QApplication::sendEvent(Target, &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, time);
        send(QEvent::MouseButtonRelease, Qt::NoButton, time + 10);
        send(QEvent::MouseButtonPress, Qt::LeftButton, time + 60);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton, time + 60);
        send(QEvent::MouseButtonRelease, Qt::NoButton, time + 70);
    }
    QString LastError() const { return Errors.empty() ? QString() : Errors.back(); }
};

// Readable QString values in test failures.
inline void PrintTo(const QString& S, std::ostream* Os) {
    *Os << '"' << S.toStdString() << '"';
}
