// Keyboard and mouse commands of the item list editor: adding rows with
// Insert and Down, deleting with Ctrl+Delete, Escape, removal of blank rows
// when the cursor leaves them, expanding and collapsing with Ctrl+Right and
// Ctrl+Left (with Shift: the whole tree) and with glyph clicks, and the
// grid's own row and column deletion and row moving.
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/LxUserChanges.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/ScopeGuard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace {

bool IsEnterKey(int Key) {
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}
} // namespace

// --- Keys ---------------------------------------------------------------------------

void TLxCustomItemListEditor::HandleKeyDown(int& Key, TShiftState Shift) {
    const TLxLogicalCell cell = LogicalCell(Col(), Row());
    const bool ctrl = Shift == TShiftState{TShiftStateMember::ssCtrl};
    const bool plain = Shift.Empty();
    const bool ctrlShift =
        Shift == TShiftState{TShiftStateMember::ssCtrl, TShiftStateMember::ssShift};
    if (IsEnterKey(Key)) {
        ValidateCell();
    } else {
        switch (Key) {
        case Qt::Key_Escape:
            CancelCellEdit();
            break;
        case Qt::Key_Up:
            if (ctrl) MoveToRow(GetLogical(TLxLogicalValue::lvFixedRows), Key);
            break;
        case Qt::Key_Down:
            if (ctrl)
                MoveToRow(GetLogical(TLxLogicalValue::lvRowCount) - 1, Key);
            else if (plain && cell.CurRow == cell.RowCount - 1 && CanAddRow())
                MoveToRow(AddRow(true), Key);
            break;
        case Qt::Key_Insert:
            if (CanAddRow()) MoveToRow(AddRow(false), Key);
            break;
        case Qt::Key_Right:
        case Qt::Key_Left:
            // The tree's keys; they never move the cursor across columns.
            if (ctrl || ctrlShift) {
                const bool expand = Key == Qt::Key_Right;
                Key = 0;
                if (ctrl)
                    ExpandCurrentRow(expand);
                else
                    ExpandEveryRow(expand);
            }
            break;
        case Qt::Key_Delete:
            if (ctrl && FPropertyOptions.Contains(TILEPropOption::propDelete)) {
                DeleteItemAt(Col(), Row());
                Key = 0;
            }
            break;
        default:
            break;
        }
    }
    TCustomDrawGrid::KeyDown(Key, Shift);
}

void TLxCustomItemListEditor::ExpandCurrentRow(bool Expand) {
    // As in tree views: a collapsed row opens, an open one leads to its
    // first sub-item's row; an open row closes, any other leads to its
    // parent's row.
    TLxItemProp* item = CurrentItem();
    if (!item) return;
    if (Expand) {
        if (!item->Expanded()) {
            if (item->HasShownChildren()) item->SetExpanded(true);
            return;
        }
        const int next = item->RowIndex() + 1;
        if (next > 0 && next < VisibleItemCount() && VisibleItems(next)->ParentItem() == item)
            SelectItem(VisibleItems(next));
    } else if (item->Expanded()) {
        item->SetExpanded(false);
    } else if (TLxItemProp* parent = item->ParentItem()) {
        SelectItem(parent);
    }
}

void TLxCustomItemListEditor::ExpandEveryRow(bool Expand) {
    // The current item stays current; after a collapse, the row it went
    // into (its top-level item's) becomes current.
    TLxItemProp* item = CurrentItem();
    if (Expand)
        FullExpand();
    else
        FullCollapse();
    while (item && item->RowIndex() < 0)
        item = item->ParentItem();
    if (item) SelectItem(item);
}

void TLxCustomItemListEditor::MoveToRow(int Index, int& Key) {
    SetLogical(TLxLogicalValue::lvRow, Index);
    Key = 0;
}

bool TLxCustomItemListEditor::CanAddRow() {
    if (!FPropertyOptions.Contains(TILEPropOption::propAdd)) return false;
    const bool vertical = FOrientation == TLxGridOrientation::goVertical;
    return !(vertical ? GetCellText(0, Row()) : GetCellText(Col(), 0)).isEmpty();
}

int TLxCustomItemListEditor::AddRow(bool Append) {
    const int fixedRows = GetLogical(TLxLogicalValue::lvFixedRows);
    const int dataRow = GetLogical(TLxLogicalValue::lvRow) - fixedRows;
    TLxUserChangeScope change(this, FUserChanges);
    TLxItemProps* into = FItems.get();
    int index = Append || dataRow < 0 || dataRow >= FItems->Count() ? -1 : dataRow;
    if (OnGetNewRowPlace) OnGetNewRowPlace(this, CurrentItem(), Append, into, index);
    TLxItemProp* item = index < 0 || index >= into->Count() ? into->Add() : into->Insert(index);
    // Added under a collapsed parent, the new row shows.
    for (TLxItemProp* parent = item->ParentItem(); parent; parent = parent->ParentItem())
        parent->SetExpanded(true);
    item->SetName(QString());
    item->SetValue(QString());
    if (FUserChanges) FUserChanges->ItemAdded(item);
    // The new item's own row: the current row when no sub-item rows stand
    // above it, else wherever the top-level item landed.
    const int row = item->RowIndex();
    return row >= 0 ? row + fixedRows : GetLogical(TLxLogicalValue::lvRow);
}

bool TLxCustomItemListEditor::IsCurrentRowBlank() {
    const int dataRow =
        GetLogical(TLxLogicalValue::lvRow) - GetLogical(TLxLogicalValue::lvFixedRows);
    if (dataRow < 0 || dataRow >= VisibleItemCount()) return false;
    TLxItemProp* item = VisibleItems(dataRow);
    return item->Name().isEmpty() && item->IsValueEmpty();
}

bool TLxCustomItemListEditor::CancelCellEdit() {
    bool result = RevertEdit();
    if (!result && IsCurrentRowBlank()) {
        DeleteItemAt(Col(), Row());
        result = true;
    }
    return result;
}

bool TLxCustomItemListEditor::RevertEdit() {
    if (!FInplaceEdit || !FInplaceEdit->Modified()) return false;
    const QString before = FInplaceEdit->Text();
    FInplaceEdit->RestoreText();
    if (FInplaceEdit->Text() == before) return false;
    FInplaceEdit->SelectAll();
    return true;
}

// --- Deleting -----------------------------------------------------------------------

void TLxCustomItemListEditor::DeleteItemAt(int ACol, int ARow) {
    if (FDeleting) return;
    TFlagScope deleting(FDeleting, true);
    int dataRow;
    if (FOrientation == TLxGridOrientation::goVertical) {
        if (Row() == RowCount() - 1 && VisibleItemCount() > 1) SetRow(Row() - 1);
        dataRow = ARow - FixedRows();
    } else {
        if (Col() == ColCount() - 1 && VisibleItemCount() > 1) SetCol(Col() - 1);
        dataRow = ACol - FixedCols();
    }
    // The blank row of an empty editor has no item to delete.
    if (dataRow < 0 || dataRow >= VisibleItemCount()) return;
    DeleteUserItem(VisibleItems(dataRow));
}

void TLxCustomItemListEditor::DeleteUserItem(TLxItemProp* Item) {
    TLxUserChangeScope change(this, FUserChanges);
    if (FUserChanges && FUserChanges->ItemDeleting(Item)) {
        // Taken out whole: the listener may put it back.
        Item->SetCollection(nullptr);
        FUserChanges->ItemTaken(std::unique_ptr<TLxItemProp>(Item));
        return;
    }
    Item->Collection()->Delete(Item->Index());
    if (FUserChanges) FUserChanges->ItemDeleted();
}

void TLxCustomItemListEditor::DeleteGridRow(int ARow) {
    if (FDeleting) return;
    TFlagScope deleting(FDeleting, true);
    if (Row() == RowCount() - 1 && VisibleItemCount() > 1) SetRow(Row() - 1);
    if (FOrientation != TLxGridOrientation::goVertical) return;
    const int dataRow = ARow - FixedRows();
    if (dataRow < 0 || dataRow >= VisibleItemCount()) return;
    DeleteUserItem(VisibleItems(dataRow));
}

void TLxCustomItemListEditor::DeleteGridColumn(int ACol) {
    if (FDeleting) return;
    TFlagScope deleting(FDeleting, true);
    if (Col() == ColCount() - 1 && VisibleItemCount() > 1) SetCol(Col() - 1);
    if (FOrientation != TLxGridOrientation::goHorizontal) return;
    const int dataCol = ACol - FixedCols();
    if (dataCol < 0 || dataCol >= VisibleItemCount()) return;
    DeleteUserItem(VisibleItems(dataCol));
}

bool TLxCustomItemListEditor::RemoveBlankRow(int ACol, int ARow, bool& Result) {
    if (!FDeleteBlanks || FDeleting || VisibleItemCount() == 0) return false;
    const TLxLogicalCell target = LogicalCell(ACol, ARow);
    if (target.Row == target.CurRow || !IsCurrentRowBlank()) return false;
    const bool movingBack = target.CurRow > target.Row;
    const bool vertical = FOrientation == TLxGridOrientation::goVertical;
    // The current logical row goes: a grid row, or a grid column when the
    // grid is transposed.
    if (vertical)
        DeleteGridRow(Row());
    else
        DeleteGridColumn(Col());
    if (movingBack) {
        Result = true;
        return true;
    }
    // The target now lies one logical row nearer.
    if (vertical)
        FocusCell(ACol, ARow - 1, true);
    else
        FocusCell(ACol - 1, ARow, true);
    Result = false;
    return true;
}

// --- Rows moved by the grid -------------------------------------------------------------

void TLxCustomItemListEditor::HandleRowMoved(int FromIndex, int ToIndex) {
    TLxItemProp* first = FItems->Items(FromIndex);
    TLxItemProp* second = FItems->Items(ToIndex);
    {
        TLxUserChangeScope change(this, FUserChanges);
        first->SetIndex(ToIndex);
        second->SetIndex(FromIndex);
        if (FUserChanges) FUserChanges->ItemsExchanged(FromIndex, ToIndex);
    }
    TCustomDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TLxCustomItemListEditor::RowMoved(int FromIndex, int ToIndex) {
    HandleRowMoved(FromIndex, ToIndex);
}

void TLxCustomItemListEditor::DeleteRow(int ARow) {
    DeleteGridRow(ARow);
}

void TLxCustomItemListEditor::DeleteColumn(int ACol) {
    DeleteGridColumn(ACol);
}

// --- Mouse ---------------------------------------------------------------------------

void TLxCustomItemListEditor::HandleMouseDown(TMouseButton Button, TShiftState Shift, int X,
                                              int Y) {
    const bool editing = Options().Contains(TGridOption::goEditing);
    const bool secondPress = Shift.Contains(TShiftStateMember::ssDouble) || FSecondPress;
    if (Button == TMouseButton::mbLeft) {
        int col = -1, row = -1;
        MouseToCell(X, Y, col, row);
        if (col >= 0 && row >= 0 && !IsValueColumn(col, row)) {
            // A click on a name cell edits the row's value.
            if (editing) {
                const bool moveAnchor = !Shift.Contains(TShiftStateMember::ssShift);
                if (FOrientation == TLxGridOrientation::goVertical) {
                    if (row != Row() && row >= FixedRows() && ColCount() > 1)
                        FocusCell(1, row, moveAnchor);
                } else if (col != Col() && col >= FixedCols() && RowCount() > 1) {
                    FocusCell(col, 1, moveAnchor);
                }
            }
            // The plus or minus glyph toggles the item's expansion.
            TLxItemProp* item = ItemAtCell(col, row, true);
            if (!secondPress && item && item->HasChildren()) {
                const QRect cell = CellRect(col, row);
                const int left =
                    GlyphLeft(cell, item->Level(), col < FixedCols() || row < FixedRows());
                const int top = cell.top() + (DefaultRowHeight() - FMinusGlyph->Height()) / 2;
                const QRect glyph(left, top, FMinusGlyph->Width(), FMinusGlyph->Height());
                if (glyph.contains(X, Y)) {
                    item->SetExpanded(!item->Expanded());
                    return;
                }
            }
        }
    }
    if (Button == TMouseButton::mbLeft && editing && Col() >= FixedCols() && Row() >= FixedRows())
        ShowEditor();
    TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
}

void TLxCustomItemListEditor::mousePressEvent(QMouseEvent* Event) {
    // The window system delivers the second press of a double click as a
    // plain press before the double click itself; tell it apart the way the
    // window system does, by time and distance.
    const QPoint at = Event->position().toPoint();
    const QStyleHints* hints = QGuiApplication::styleHints();
    FSecondPress = Event->button() == Qt::LeftButton && FLastPressTime != 0 &&
                   Event->timestamp() - FLastPressTime <
                       static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                   (at - FLastPressPos).manhattanLength() <= hints->mouseDoubleClickDistance();
    FLastPressTime = FSecondPress || Event->button() != Qt::LeftButton ? 0 : Event->timestamp();
    FLastPressPos = at;
    try {
        TCustomDrawGrid::mousePressEvent(Event);
    } catch (...) {
        FSecondPress = false;
        throw;
    }
    FSecondPress = false;
}

void TLxCustomItemListEditor::KeyDown(int& Key, TShiftState Shift) {
    HandleKeyDown(Key, Shift);
}

void TLxCustomItemListEditor::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    HandleMouseDown(Button, Shift, X, Y);
}
