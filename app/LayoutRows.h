#pragma once
// The grid's rows of a file that keeps its layout: section rows drawn bold
// (by the row's look, not by a font of the item, which its keys would
// follow), commented-out settings drawn greyed, values only where the file
// has a line for them, a comment after a value in the row's hint, a new row
// added beside the current one (where a save writes its line), and the
// command that comments a setting out or turns it on (Ctrl+/ and the grid's
// context menu; an undo step of the session's history), with a view option
// that hides the commented-out settings, and values over several lines:
// their cells show the parts on one line with marks between them and are
// edited in the lines dialog (the ellipsis button, Ctrl+Enter), not in the
// cell. In the plain format none of it applies: the grid does as it always
// does.

#include <QObject>

class QAction;
class QMenu;
class TEditSession;
class TLxItemListEditor;
class TLxItemProp;
class TLxLayoutDocument;

class TLayoutRows : public QObject {
    Q_OBJECT
public:
    // Sets the grid's events and adds the command to it; Session gives
    // the document (a layout document or none) and takes the undo steps.
    TLayoutRows(TLxItemListEditor* Grid, TEditSession* Session, QObject* Parent = nullptr);

    // Comments the current row's setting out, or turns it on; nothing in
    // the plain format or on a row without such a line.
    void ToggleComment();
    // Edits Item's value in the lines dialog; the lines are taken where the
    // file can hold them (the dialog says why not otherwise).
    void EditLines(TLxItemProp* Item);
    // The view option: commented-out settings have rows (the default).
    bool ShowCommented() const { return FShowCommented; }
    void SetShowCommented(bool Show);

    // Ctrl+/ (on the grid and its cell editor) and the context menu's.
    QAction* CommentAction = nullptr;
    QAction* ShowCommentedAction = nullptr;
    QMenu* Menu = nullptr;

private:
    TLxLayoutDocument* Document() const;
    // Shows or hides the rows of commented-out settings by the option.
    void ApplyShowCommented();
    void UpdateActions();

    TLxItemListEditor* FGrid;
    TEditSession* FSession;
    bool FShowCommented = true;
};
