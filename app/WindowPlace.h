#pragma once
// The window's place and size between runs.

#include <QByteArray>
#include <QPoint>
#include <QSize>

class QWidget;

// Gives Window the place and size in Stored (saveGeometry's bytes) when they
// make a usable window: no smaller than the window's minimum size (and
// never a sliver), and with its top edge and a good part of it on a screen
// that is there now. Anything else (bytes cut short or garbled, a screen
// that has gone) leaves the window where it was; returns whether Stored was
// used.
bool RestoreWindowPlace(QWidget& Window, const QByteArray& Stored);

// The first start's place and size: Place and Size where the screen the
// window is on has room for them (with its frame), else moved and shrunk
// into the screen's available area, no smaller than the window's minimum
// size. A small screen, or a large scale factor, gets a window it can show.
void PlaceNewWindow(QWidget& Window, QPoint Place, QSize Size);
