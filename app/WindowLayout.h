#pragma once
// The main window's controls in Qt layouts. On the left the grid, with the
// changed-on-disk bar above it and the find bar and the layout notice below
// it; on the right a column of fixed width: the help text, the file buttons
// and the options. A larger window gives its room to the grid and the help
// text; the window cannot be made smaller than the layouts' minimum, where
// the help text has shrunk to a few lines and nothing else is cut.
//
// At the default size every control stands where the window has always had
// it (people know it from habit and from screenshots): the grid at 40, 16,
// the column 20 pixels from the right edge, the buttons and options below
// the help text at their old pitch.

class QSize;
class TfrmEditINI;

// Puts Window's controls into the layouts and sets the Tab order: the
// changed-on-disk bar, the grid, the find bar, the layout notice, Load,
// Recent Files, Save, the options top to bottom, the help text.
void LayOutMainWindow(TfrmEditINI& Window);

// The window's size at the first start: the stored layout's, wider when the
// options' captions need it.
QSize DefaultWindowSize(const TfrmEditINI& Window);
