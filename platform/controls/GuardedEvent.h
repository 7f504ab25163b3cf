#pragma once
// The Qt event handlers of this library's controls, written once:
//   GuardedEvent  runs one handler under the application's error guard;
//   OwnTabKey     picks out the Tab presses a control takes for itself;
//   KeyFromQt     a key press as the controls' KeyDown sees it.

#include "platform/controls/Application.h"
#include "platform/controls/ControlTypes.h"

#include <QEvent>
#include <QKeyEvent>

// Runs Handler (which returns whether it used Event) under TApplication's
// error guard: an exception is reported and never leaves Qt's event
// processing. A failed handler counts as handled: the event must not travel
// on to the parent and run the failing step a second time.
template <typename F> bool GuardedEvent(TObject* Sender, QEvent* Event, F&& Handler) {
    bool result = false;
    if (TApplication::Guard(Sender, [&] { result = Handler(); })) return result;
    Event->accept();
    return true;
}

// The Tab (or Shift+Tab) press in Event when a control must see it in its
// keyPressEvent (its KeyDown decides between moving inside the control and
// moving the focus on); nullptr for any other event.
//
// Only presses without Ctrl and Alt are taken: those alone are the ones Qt
// would spend on its own focus chain before the control saw them. With Ctrl
// or Alt held, Qt hands the press to keyPressEvent itself, so these keep
// Qt's ordinary path (shortcuts included), and the controls' KeyDown
// decides what they mean.
inline QKeyEvent* OwnTabKey(QEvent* Event) {
    if (Event->type() != QEvent::KeyPress) return nullptr;
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return nullptr;
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return nullptr;
    return key;
}

// The key and shift state of a press as KeyDown takes them: the keypad
// Enter is Return, Shift+Tab (Backtab) is Tab with Shift.
inline void KeyFromQt(const QKeyEvent* Event, int& Key, TShiftState& Shift) {
    Key = Event->key();
    Shift = ShiftStateFromQt(Event->modifiers());
    if (Key == Qt::Key_Enter) Key = Qt::Key_Return;
    if (Key == Qt::Key_Backtab) {
        Key = Qt::Key_Tab;
        Shift.Include(TShiftStateMember::ssShift);
    }
}
