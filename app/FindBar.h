#pragma once
// The find bar of the main window: a line below the grid where the user
// types a text; the grid's current row moves to the next item whose full
// name or value contains it (ignoring case), wherever it lies in the tree.
//
// Keys in the bar: typing finds from the current row on; Enter and F3 go to
// the next match, Shift+Enter and Shift+F3 to the previous one (F3 and
// Shift+F3 also while the focus is in the grid); Escape closes the bar and
// gives the focus back to the grid, on the row found.

#include "itemlisteditor/model/LxItemFind.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class TLxItemListEditor;

class TFindBar : public QWidget {
    Q_OBJECT
public:
    TFindBar(TLxItemListEditor* Editor, QWidget* Parent);

    // Shows the bar with the focus in its text, all of it selected.
    void Open();
    // Hides the bar; the focus goes back to the grid.
    void Close();
    // The next and the previous match from the current row.
    void FindNext();
    void FindPrevious();

    QLineEdit* TextEdit() const { return FText; }
    // The note beside the text: wrapped around, or not found.
    QString Note() const;

signals:
    // The bar was opened or closed (the window makes room for it).
    void ShownChanged();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // Finds in Direction from the current row (the current row itself
    // first with IncludeCurrent) and selects the match.
    void Find(TLxFindDirection Direction, bool IncludeCurrent);
    void ShowNote(const QString& Text, bool Failed);
    // While the focus is in the bar the grid shows its current cell
    // highlighted: its in-place editor, which would cover the cell, stays
    // away until the focus leaves the bar.
    void HighlightCurrentCell(bool Highlight);

    TLxItemListEditor* FEditor;
    QLineEdit* FText;
    QToolButton* FPrevious;
    QToolButton* FNext;
    QLabel* FNote;
    QToolButton* FClose;
    // The grid's settings that HighlightCurrentCell changed, to restore.
    bool FHighlighting = false;
    bool FEditorWasAlwaysShown = false;
    bool FSelectionWasHidden = true;
};
