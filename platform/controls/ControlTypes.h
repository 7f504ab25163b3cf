#pragma once
// Input vocabulary shared by the controls: shift state, mouse buttons, grid
// coordinates and rectangles, and the event types built on them.

#include "platform/runtime/Object.h"
#include "platform/runtime/Set.h"

#include <QChar>
#include <Qt>
#include <functional>

// Modifier keys and mouse buttons held during an input event; ssDouble marks
// the second press of a double click.
enum class TShiftStateMember { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateMember>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state of a Qt input event (keyboard modifiers plus pressed buttons).
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers,
                             Qt::MouseButtons Buttons = Qt::NoButton);
// The mouse button of a press or release; mbLeft for anything unknown.
TMouseButton MouseButtonFromQt(Qt::MouseButton Button);

// Key codes are Qt::Key values; the keypad Enter arrives as Qt::Key_Return.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
// Key is set to a null character to swallow it.
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// A cell address: X is the column, Y the row; -1 when there is no cell.
struct TGridCoord {
    int X = -1;
    int Y = -1;
    bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
    bool Contains(int ACol, int ARow) const {
        return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom;
    }
};
