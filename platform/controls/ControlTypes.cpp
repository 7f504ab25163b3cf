/*
 * Translates Qt keyboard modifiers and mouse buttons into the library's shift-state set and
 * mouse-button enum; ssDouble is never set here.
 */
#include "platform/controls/ControlTypes.h"

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
    TShiftState s;
    if (Modifiers & Qt::ShiftModifier) s.Include(TShiftStateMember::ssShift);
    if (Modifiers & Qt::AltModifier) s.Include(TShiftStateMember::ssAlt);
    if (Modifiers & Qt::ControlModifier) s.Include(TShiftStateMember::ssCtrl);
    if (Buttons & Qt::LeftButton) s.Include(TShiftStateMember::ssLeft);
    if (Buttons & Qt::RightButton) s.Include(TShiftStateMember::ssRight);
    if (Buttons & Qt::MiddleButton) s.Include(TShiftStateMember::ssMiddle);
    return s;
}

TMouseButton MouseButtonFromQt(Qt::MouseButton Button) {
    switch (Button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    // Any other button, Qt::NoButton and extra buttons included, counts as the left one.
    default:
        return TMouseButton::mbLeft;
    }
}
