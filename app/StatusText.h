#pragma once
// The status bar: the panels of the current cell (column, row, text) and
// the file's panel (the current item's line in the file, the encoding and
// the line ends a save writes).

#include <QString>

class QLabel;
class QStatusBar;
class QWidget;
class TEditSession;
class TLxItemProp;

// Makes the status bar's panels on Bar: the three cell panels, the file's
// panel and the cut mark (hidden), with Parent as their parent.
void MakeStatusPanels(QStatusBar* Bar, QWidget* Parent, QLabel* (&Panels)[3], QLabel*& FileStatus,
                      QLabel*& CutMark);

// The file's panel: "Line 12 · UTF-8 · LF", the line where the layout-keeping
// mode knows Current's line; empty without a current file.
QString FileStatusText(const TEditSession& Session, const TLxItemProp* Current);

// The current cell's text for its panel, on one line: the line breaks of a
// value over lines marked as the grid marks them (LxValueLineBreakMark).
QString CellStatusText(const QString& Text);
