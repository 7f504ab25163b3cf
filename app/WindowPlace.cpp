#include "app/WindowPlace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Whether Frame is usable on the screens there are: its top left corner
// (where the title bar and the window's menu are) on one of them, and a
// good piece of it shown there.
bool OnAScreen(const QRect& Frame) {
    const QSize shown(std::min(Frame.width(), 200), std::min(Frame.height(), 100));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect visible = area.intersected(Frame);
        if (area.contains(Frame.topLeft()) && visible.width() >= shown.width() &&
            visible.height() >= shown.height())
            return true;
    }
    return false;
}

// Room left around a window that is not shown yet for the frame and the
// title bar the window manager adds.
constexpr QSize FrameAllowance(16, 40);

} // namespace

bool RestoreWindowPlace(QWidget& Window, const QByteArray& Stored) {
    if (Stored.isEmpty()) return false;
    const QRect before = Window.geometry();
    const Qt::WindowStates states = Window.windowState();
    // Never smaller than this, whatever the window's own minimum says.
    const QSize floor = Window.minimumSize().expandedTo(QSize(240, 160));
    {
        // The stored size as it was saved: the window itself would grow a
        // sliver (or the remains of bytes cut short) to its minimum size.
        QWidget probe;
        if (!probe.restoreGeometry(Stored)) return false;
        const QRect stored =
            probe.normalGeometry().isValid() ? probe.normalGeometry() : probe.geometry();
        if (stored.width() < floor.width() || stored.height() < floor.height()) return false;
    }
    if (Window.restoreGeometry(Stored)) {
        const QRect now =
            Window.normalGeometry().isValid() ? Window.normalGeometry() : Window.geometry();
        if (now.width() >= floor.width() && now.height() >= floor.height() && OnAScreen(now))
            return true;
    }
    Window.setWindowState(states);
    Window.setGeometry(before);
    return false;
}

void PlaceNewWindow(QWidget& Window, QPoint Place, QSize Size) {
    const QScreen* screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        Window.move(Place);
        Window.resize(Size);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize room = (area.size() - FrameAllowance).expandedTo(QSize(0, 0));
    Size = Size.boundedTo(room).expandedTo(Window.minimumSize());
    const QSize frame = Size + FrameAllowance;
    Place.setX(std::max(area.left(), std::min(Place.x(), area.right() + 1 - frame.width())));
    Place.setY(std::max(area.top(), std::min(Place.y(), area.bottom() + 1 - frame.height())));
    Window.move(Place);
    Window.resize(Size);
}
