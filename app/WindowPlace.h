#pragma once
// The window's place and size between runs.

#include <QByteArray>

class QWidget;

// Gives Window the place and size in Stored (saveGeometry's bytes) when they
// make a usable window: no smaller than the window's minimum size (and
// never a sliver), and with its top edge and a good part of it on a screen
// that is there now. Anything else (bytes cut short or garbled, a screen
// that has gone) leaves the window where it was; returns whether Stored was
// used.
bool RestoreWindowPlace(QWidget& Window, const QByteArray& Stored);
