/*
 * Reads scroll bar sizes and screen geometry from the running Qt application, with fixed fallbacks
 * when there is no screen, and supplies a 32-bit millisecond tick count from a replaceable source
 * function or else the steady clock.
 */
#include "platform/controls/SystemInfo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <chrono>

int VerticalScrollBarWidth() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int HorizontalScrollBarHeight() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QSize ScreenSize() {
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->size();
    // 1024 by 768 stands in when there is no primary screen.
    return QSize(1024, 768);
}

QRect ScreenWorkAreaAt(const QPoint& Point) {
    QScreen* s = QGuiApplication::screenAt(Point);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(QPoint(0, 0), ScreenSize());
}

namespace {
std::function<std::uint32_t()>& TickSource() {
    // A function-local static, created on first use and shared by every caller; it stays empty
    // until SetTickCountSource sets it.
    static std::function<std::uint32_t()> source;
    return source;
}
} // namespace

std::uint32_t GetTickCount() {
    if (auto& source = TickSource()) return source();
    using namespace std::chrono;
    // Cutting the milliseconds to 32 bits makes the count wrap about every 49.7 days.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickCountSource(std::function<std::uint32_t()> Source) {
    TickSource() = std::move(Source);
}
