#pragma once
// Desktop colours, metrics and the millisecond tick count, as the controls
// need them. The tick source can be replaced so that time-dependent
// behaviour is testable without waiting.

#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>

// Width of a vertical scroll bar in the current style, pixels.
int VerticalScrollBarWidth();
// Height of a horizontal scroll bar in the current style, pixels.
int HorizontalScrollBarHeight();
// Size of the primary screen, pixels (a sensible default without a screen).
QSize ScreenSize();
// Available geometry of the screen that holds Point (the primary screen
// when no screen does).
QRect ScreenWorkAreaAt(const QPoint& Point);

// Milliseconds since an arbitrary start, wrapping like a 32-bit counter.
std::uint32_t GetTickCount();
// Replaces the tick source; an empty function restores the steady clock.
void SetTickCountSource(std::function<std::uint32_t()> Source);
