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

} // namespace

bool RestoreWindowPlace(QWidget& Window, const QByteArray& Stored) {
    if (Stored.isEmpty()) return false;
    const QRect before = Window.geometry();
    const Qt::WindowStates states = Window.windowState();
    // Never smaller than this, whatever the window's own minimum says.
    const QSize floor = Window.minimumSize().expandedTo(QSize(240, 160));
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
