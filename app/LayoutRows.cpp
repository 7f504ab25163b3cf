/*
 * Connects the grid's events to the session's layout document. Each handler asks Document() again
 * on every call and leaves the grid's own result when there is none, which is the plain format.
 * Commenting a setting out or turning it on is done by a TCommentStep pushed on the session's undo
 * stack; the step finds its item again by its path in the tree. The context menu brings the
 * command's text up to date for the row it opens on. The view option is applied again each time
 * the option changes and each time a file is made current.
 */
#include "app/LayoutRows.h"

#include "app/AppConsts.h"
#include "app/LinesDialog.h"
#include "app/session/EditSession.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/LxItemUndo.h"
#include "itemlisteditor/model/LxIniSyntax.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "itemlisteditor/model/LxTreeWalk.h"
#include "platform/runtime/ScopeGuard.h"

#include <QAction>
#include <QMenu>
#include <QUndoCommand>
#include <QUndoStack>

#include <vector>

namespace {

// Whether Item's value goes on over lines (see LxValueLineBreak).
bool HoldsLineBreak(const TLxItemProp* Item) {
    // A single LxValueLineBreak anywhere in the value is enough to make it a value over lines.
    return Item->Value().contains(QChar(LxValueLineBreak));
}

// A setting commented out or turned on by the command; undone, the line is
// back in its state before. The item is found by its place in the tree.
class TCommentStep : public QUndoCommand {
public:
    // The path is taken here, while Item is at hand; Set finds the item again by that path, so the
    // step keeps no item pointer from one edit to the next.
    TCommentStep(TEditSession* Session, TLxItemListEditor* Grid, TLxItemProp* Item, bool CommentOut)
        : FSession(Session), FGrid(Grid), FPath(TLxItemUndo::PathOf(Item)),
          FCommentOut(CommentOut) {
        // The menu text without its '&' mark, as the undo history shows it.
        setText(Tr(CommentOut ? AppConsts::SCommentOut : AppConsts::STurnOn).remove(u'&'));
    }
    // Pushing the step calls redo, so the push itself makes the change; undo sets the opposite
    // state.
    void redo() override { Set(FCommentOut); }
    void undo() override { Set(!FCommentOut); }

private:
    void Set(bool CommentOut) {
        TLxLayoutDocument* document = FSession->LayoutDocument();
        TLxItemProp* item = TLxItemUndo::ItemAt(FGrid->Items(), FPath);
        // With no layout document, no item at the path any more, or a change the document refuses,
        // the step is marked obsolete and QUndoStack drops it.
        if (!document || !item || !document->SetCommentedOut(item, CommentOut)) {
            setObsolete(true);
            return;
        }
        // Moves the grid to the changed row, so that undo and redo show where they acted.
        FGrid->GoToItem(item, -1);
    }

    TEditSession* FSession;
    TLxItemListEditor* FGrid;
    TLxItemPath FPath;
    bool FCommentOut;
};

} // namespace

TLayoutRows::TLayoutRows(TLxItemListEditor* Grid, TEditSession* Session, QObject* Parent)
    : QObject(Parent), FGrid(Grid), FSession(Session) {
    // The rows of sections and groups have no line for a value; a value
    // over lines is not edited in the cell, whose one line cannot hold it,
    // but in the lines dialog behind the ellipsis button.
    Grid->OnGetValueReadOnly = [this](TObject*, TLxItemProp* Item, bool& ReadOnly) {
        // Example: a section row, which has no value line, is read-only, and so is a key whose
        // value holds a line break; that key is edited through the ellipsis instead.
        if (const TLxLayoutDocument* document = Document())
            ReadOnly = !document->HasValueLine(Item) || HoldsLineBreak(Item);
    };
    Grid->OnGetValueEditStyle = [this](TObject*, TLxItemProp* Item, TEditStyle& Style) {
        // The ellipsis appears where the key may hold line breaks, or where its value already has
        // one, so the lines dialog can reach either kind of value.
        if (const TLxLayoutDocument* document = Document())
            if (document->CanHoldLineBreaks(Item) ||
                (document->HasValueLine(Item) && HoldsLineBreak(Item)))
                Style = TEditStyle::esEllipsis;
    };
    Grid->OnEditButtonClick = [this](TObject* Sender) {
        // Only an item as Sender opens the dialog; any other sender is ignored.
        if (auto* item = dynamic_cast<TLxItemProp*>(Sender)) EditLines(item);
    };
    Grid->OnGetRowLook = [this](TObject*, TLxItemProp* Item, TLxRowLook& Look) {
        if (const TLxLayoutDocument* document = Document()) {
            Look.Strong = document->IsSection(Item);
            Look.Dimmed = document->IsCommentedOut(Item);
        }
    };
    // A comment after a key's value shows in the row's hint.
    Grid->OnShowHints = [this](TObject*, TLxItemProp* Item, QString& Hint) {
        const TLxLayoutDocument* document = Document();
        const QString comment = document ? document->InlineComment(Item) : QString();
        if (comment.isEmpty()) return;
        // Example: an existing hint A and a comment B give "A", CR LF, "B"; with no hint the
        // comment stands alone.
        Hint = Hint.isEmpty() ? comment : Hint + QStringLiteral("\r\n") + comment;
    };
    Grid->OnGetNewRowPlace = [this](TObject*, TLxItemProp* Current, bool, TLxItemProps*& Into,
                                    int& Index) {
        // Without a document, Into and Index stay as the grid set them.
        if (const TLxLayoutDocument* document = Document())
            document->PlaceBeside(Current, Into, Index);
    };

    CommentAction = new QAction(Tr(AppConsts::SCommentOut), this);
    CommentAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Slash));
    // With this context, Ctrl+/ also fires while the grid's cell editor, a child of the grid, has
    // the focus.
    CommentAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(CommentAction, &QAction::triggered, this, [this] { ToggleComment(); });
    Grid->addAction(CommentAction);
    ShowCommentedAction = new QAction(Tr(AppConsts::SShowCommented), this);
    ShowCommentedAction->setCheckable(true);
    // Checked to match FShowCommented's default, so toggled fires only on a real change.
    ShowCommentedAction->setChecked(true);
    connect(ShowCommentedAction, &QAction::toggled, this,
            [this](bool Show) { SetShowCommented(Show); });
    Menu = new QMenu(Grid);
    Menu->addAction(CommentAction);
    Menu->addSeparator();
    Menu->addAction(ShowCommentedAction);
    // Keeping the layout, the grid's context menu: on the row clicked.
    Grid->OnContextPopup = [this](TObject*, const QPoint& At, bool& Handled) {
        // Handled stays false here, so in the plain format the grid shows its own menu.
        if (!Document()) return;
        QPoint at = At;
        // An At of (-1, -1) carries no position, so the menu opens at the centre of the current
        // cell.
        if (at == QPoint(-1, -1)) {
            at = FGrid->CellRect(FGrid->Col(), FGrid->Row()).center();
        } else {
            int col = -1;
            int row = -1;
            FGrid->MouseToCell(at.x(), at.y(), col, row);
            // A click on a cell below the fixed rows makes that row current first, so the command
            // acts on the row clicked.
            if (col >= 0 && row >= FGrid->FixedRows()) FGrid->FocusCell(col, row, true);
        }
        UpdateActions();
        Menu->popup(FGrid->viewport()->mapToGlobal(at));
        Handled = true;
    };
    connect(Session, &TEditSession::FileMadeCurrent, this, [this] { ApplyShowCommented(); });
}

TLxLayoutDocument* TLayoutRows::Document() const {
    return FSession->LayoutDocument();
}

void TLayoutRows::UpdateActions() {
    const TLxLayoutDocument* document = Document();
    TLxItemProp* item = FGrid->CurrentItem();
    const bool can = document && item && document->CanCommentOut(item);
    // Without a document the action stays enabled, and ToggleComment then does nothing.
    CommentAction->setEnabled(can || !document);
    CommentAction->setText(
        Tr(can && document->IsCommentedOut(item) ? AppConsts::STurnOn : AppConsts::SCommentOut));
}

void TLayoutRows::ToggleComment() {
    TLxLayoutDocument* document = Document();
    TLxItemProp* item = FGrid->CurrentItem();
    if (!document || !item || !document->CanCommentOut(item)) return;
    // The step is given the opposite of the row's present state.
    FSession->UndoStack()->push(
        new TCommentStep(FSession, FGrid, item, !document->IsCommentedOut(item)));
}

void TLayoutRows::EditLines(TLxItemProp* Item) {
    const TLxLayoutDocument* document = Document();
    if (!document || !Item || !document->HasValueLine(Item)) return;
    // Selects which refusal the dialog shows: lines this key cannot hold, or any line break at all
    // in a key that cannot hold them.
    const bool lineBreaks = document->CanHoldLineBreaks(Item);
    QString lines = Item->Value();
    // The check runs on each OK: an empty result takes the lines, and any other result keeps the
    // dialog open with that reason.
    const bool changed = ::EditLines(FGrid, Item->Name(), lines, [&](const QString& Lines) {
        if (document->CanHoldValue(Item, Lines)) return QString();
        return Tr(lineBreaks ? AppConsts::SLinesNotHeld : AppConsts::SNoLineBreaks);
    });
    // The dialog's "\n" become LxValueLineBreak in the value; nothing is set after a cancel or
    // with unchanged lines.
    if (changed) Item->SetValue(lines.replace(u'\n', QChar(LxValueLineBreak)));
}

void TLayoutRows::SetShowCommented(bool Show) {
    // This check also ends the loop that setChecked would start through toggled calling back into
    // this method.
    if (Show == FShowCommented) return;
    FShowCommented = Show;
    if (ShowCommentedAction->isChecked() != Show) ShowCommentedAction->setChecked(Show);
    ApplyShowCommented();
}

void TLayoutRows::ApplyShowCommented() {
    const TLxLayoutDocument* document = Document();
    if (!document) return;
    std::vector<TLxItemProp*> change;
    LxWalkPreOrder(FGrid->Items(), [&](TLxItemProp* Item) {
        // Collects only commented-out items whose visibility differs from the option; when there
        // are none, no rebuild happens.
        if (Item->Visible() != FShowCommented && document->IsCommentedOut(Item))
            change.push_back(Item);
        return true;
    });
    if (change.empty()) return;
    // One rebuild of the rows for them all.
    TUpdateScope<TLxItemProps> update(*FGrid->Items());
    for (TLxItemProp* item : change)
        item->SetVisible(FShowCommented);
}
