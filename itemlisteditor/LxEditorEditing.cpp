// Cell editing and validation of the item list editor: which cells may be
// edited, what the in-place editor loads for a cell, how its text reaches
// the items, and when OnValidate runs.
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/LxUserChanges.h"
#include "itemlisteditor/model/LxConsts.h"
#include "platform/runtime/RtlConsts.h"
#include "platform/runtime/ScopeGuard.h"

// --- Lookup -----------------------------------------------------------------------

TLxItemProp* TLxCustomItemListEditor::CurrentItem() const {
    return ItemAtCell(Col(), Row(), true);
}

TLxItemProp* TLxCustomItemListEditor::FindRowItem(const TLxItemKey& Index, bool Force) {
    const int count = VisibleItemCount();
    if (count == 0) return nullptr;
    int row = -1;
    if (Index.IsIndex()) {
        row = Index.Index();
    } else {
        for (int i = 0; i < count; ++i) {
            if (VisibleItems(i)->GetDisplayName() == Index.Name()) {
                row = i;
                break;
            }
        }
        if (row < 0 && Force)
            throw ELxItemError(Format(LxConsts::Tr(LxConsts::SPropertyNotFound), {Index.Name()}));
    }
    if (row >= 0 && row < count) return VisibleItems(row);
    if (!Force) return nullptr;
    // A new item goes among the top-level items; a position outside them
    // is refused before anything changes.
    if (row < 0 || row > FItems->Count()) throw EListError::IndexError(row);
    return FItems->Insert(row);
}

// --- What the in-place editor loads -------------------------------------------------

bool TLxCustomItemListEditor::CanModifyCell() {
    if (!TCustomDrawGrid::CanEditModify()) return false;
    TLxItemProp* item = CurrentItem();
    return !item || !ItemCellReadOnly(item, IsValueColumn(Col(), Row()));
}

bool TLxCustomItemListEditor::ItemCellReadOnly(TLxItemProp* Item, bool ValueColumn) {
    if (Item->ReadOnly()) return true;
    bool valueReadOnly = false;
    if (OnGetValueReadOnly && ValueColumn) OnGetValueReadOnly(Self(), Item, valueReadOnly);
    return valueReadOnly;
}

QString TLxCustomItemListEditor::GetCellEditText(int ACol, int ARow) {
    QString text = GetCellText(ACol, ARow);
    if (OnGetEditText) OnGetEditText(Self(), ACol, ARow, text);
    return text;
}

QString TLxCustomItemListEditor::GetCellEditMask(int ACol, int ARow) {
    QString mask;
    // Masks and patterns describe an item's value; names are edited freely.
    if (IsValueColumn(ACol, ARow)) {
        TLxItemProp* item = ItemAtCell(ACol, ARow, true);
        if (item && !item->ExpressionMask()) mask = item->EditMask();
    }
    if (OnGetEditMask) OnGetEditMask(Self(), ACol, ARow, mask);
    return mask;
}

QString TLxCustomItemListEditor::GetEditExpression(int ACol, int ARow) {
    if (!IsValueColumn(ACol, ARow)) return QString();
    TLxItemProp* item = ItemAtCell(ACol, ARow, true);
    if (item && item->ExpressionMask()) return item->EditMask();
    return QString();
}

TEditStyle TLxCustomItemListEditor::GetCellEditStyle(int ACol, int ARow) {
    if (!IsValueColumn(ACol, ARow)) return TEditStyle::esSimple;
    if (TLxItemProp* item = ItemAtCell(ACol, ARow, true)) {
        TEditStyle style = item->EditStyle();
        if (style == TEditStyle::esSimple && OnGetValueEditStyle)
            OnGetValueEditStyle(Self(), item, style);
        return style;
    }
    if (FInplaceEdit) {
        return CollectPickList(nullptr, FInplaceEdit->PickListInstance()->Items(), true)
                   ? TEditStyle::esPickList
                   : TEditStyle::esSimple;
    }
    TStringList values;
    return CollectPickList(nullptr, &values, true) ? TEditStyle::esPickList : TEditStyle::esSimple;
}

void TLxCustomItemListEditor::GetCellPickList(int ACol, int ARow, TStrings* Values) {
    if (!IsValueColumn(ACol, ARow)) return;
    TLxItemProp* item = ItemAtCell(ACol, ARow, true);
    if (item && item->HasPickList())
        Values->Assign(item->PickList());
    else
        Values->Clear();
    CollectPickList(item, Values, false);
}

bool TLxCustomItemListEditor::CollectPickList(TLxItemProp* Item, TStrings* Values, bool Clear) {
    // The name cell of the current logical row.
    const bool vertical = FOrientation == TLxGridOrientation::goVertical;
    const QString rowName = vertical ? GetCellText(0, Row()) : GetCellText(Col(), 0);
    if (rowName.isEmpty()) return false;
    TUpdateScope update(Values);
    if (Clear) Values->Clear();
    // The item's handler is run from a copy: it may replace itself.
    if (const TLxGetPickListEvent handler = Item ? Item->OnGetPickList() : nullptr)
        handler(Item, Item->FullName(), Values);
    else if (OnGetPickList)
        OnGetPickList(Self(), Item ? Item->FullName() : rowName, Values);
    const bool result = Values->Count() > 0;
    if (FInplaceEdit) FInplaceEdit->SetListLoaded(result);
    return result;
}

void TLxCustomItemListEditor::EditButtonClick() {
    TLxItemProp* item = CurrentItem();
    // What the handler stores in the cell is the user's change, one of its
    // own, apart from any typing before.
    const int column = GetLogical(TLxLogicalValue::lvCol);
    TLxUserChangeScope change(this, FUserChanges);
    if (FUserChanges) {
        FUserChanges->CellEditEnded();
        if (item) FUserChanges->CellChanging(item, column);
    }
    // The item's handler is run from a copy: it may replace itself.
    if (const TNotifyEvent handler = item ? item->OnEditButtonClick() : nullptr)
        handler(item);
    else if (OnEditButtonClick)
        OnEditButtonClick(item);
    if (FUserChanges) {
        if (item) FUserChanges->CellChanged(item, column);
        FUserChanges->CellEditEnded();
    }
}

TLxInplaceEditList* TLxCustomItemListEditor::CreateCellEditor() {
    auto* editor = new TLxInplaceEditList(this);
    FInplaceEdit = editor;
    editor->SetDropDownRows(FDropDownRows);
    editor->OnButtonClick = [this](TObject*) { EditButtonClick(); };
    editor->OnLoadList = [this](int ACol, int ARow, TStrings* Values) {
        GetCellPickList(ACol, ARow, Values);
    };
    return editor;
}

// --- Storing edited text -----------------------------------------------------------

void TLxCustomItemListEditor::StoreEditText(int ACol, int ARow, const QString& Value) {
    if (FRowUpdateLock > 0) return;
    if (OnSetEditText) OnSetEditText(Self(), ACol, ARow, Value);
    BeginRowUpdate();
    try {
        StoreLockedEditText(ACol, ARow, Value);
    } catch (...) {
        EndRowUpdate();
        throw;
    }
    EndRowUpdate();
}

void TLxCustomItemListEditor::StoreLockedEditText(int ACol, int ARow, const QString& Value) {
    const TLxLogicalCell cell = LogicalCell(ACol, ARow);
    const int dataRow = cell.Row - cell.FixedRows;
    // Text equal to what the cell shows changes nothing; in particular,
    // loading a title row that is not fixed makes no item.
    if (Value == GetCellText(ACol, ARow)) return;
    TLxUserChangeScope change(this, FUserChanges);
    if (dataRow >= VisibleItemCount() && !Value.isEmpty()) {
        // The blank row of an empty editor becomes the new item's row
        // without a change of the row count.
        TLxItemProp* added = FItems->Add();
        if (FUserChanges) FUserChanges->ItemAdded(added);
        FLockedRowCount = VisibleItemCount();
        if (Value == GetCellText(ACol, ARow)) return;
    }

    if (!IsValueColumn(ACol, ARow)) {
        // A duplicate name is held back the first time it arrives, so that
        // typing on may still make it unique; its second arrival (when the
        // editor hands its text back) stores it, which raises the error.
        TLxItemProp* item = ItemAtCell(ACol, ARow, true);
        const TLxItemProps* siblings = item ? item->Collection() : FItems.get();
        if (!siblings) siblings = FItems.get();
        if (!siblings->CheckUniqueName(Value, false) && Value != FPendingName) {
            FPendingName = Value;
            return;
        }
    }
    FPendingName.clear();
    TLxItemProp* item = FUserChanges ? ItemAtCell(ACol, ARow, true) : nullptr;
    if (item) FUserChanges->CellChanging(item, cell.Col);
    SetCellText(ACol, ARow, Value);
    if (item) FUserChanges->CellChanged(item, cell.Col);
}

// --- Validation ---------------------------------------------------------------------

void TLxCustomItemListEditor::ValidateCell() {
    // Enter, leaving the cell, leaving the grid and a choice from the pick
    // list all complete the user's edit of the cell.
    if (FUserChanges) FUserChanges->CellEditEnded();
    if (!FInplaceEdit || !FInplaceEdit->Modified()) return;
    if (TLxItemProp* item = CurrentItem()) item->Validate();
    FInplaceEdit->SetModified(false);
}

void TLxCustomItemListEditor::HandleExit() {
    try {
        ValidateCell();
    } catch (...) {
        // The value is refused: the user stays in the cell.
        setFocus();
        throw;
    }
    TCustomDrawGrid::DoExit();
    HideEditor();
}

bool TLxCustomItemListEditor::CanSelectCell(int ACol, int ARow) {
    bool removed = false;
    if (RemoveBlankRow(ACol, ARow, removed)) return removed;
    ValidateCell();
    if (!TCustomDrawGrid::SelectCell(ACol, ARow)) return false;
    if (Options().Contains(TGridOption::goRowSelect)) return true;
    const bool valueCell = FOrientation == TLxGridOrientation::goVertical ? ACol > 0 : ARow > 0;
    return valueCell || FPropertyOptions.Contains(TILEPropOption::propEdit);
}

// --- Following changes made from outside ----------------------------------------

void TLxCustomItemListEditor::GoToItem(TLxItemProp* Item, int Column) {
    if (!Item || Item->Editor() != this) return;
    for (TLxItemProp* parent = Item->ParentItem(); parent; parent = parent->ParentItem())
        parent->Expand();
    const int row = Item->RowIndex();
    if (row < 0) return; // hidden items have no row
    // The cursor follows a change here; the row it leaves is not one the
    // user is done with, so a blank one stays.
    TFlagScope keepBlankRows(FDeleting, true);
    SetLogical(TLxLogicalValue::lvRow, row + GetLogical(TLxLogicalValue::lvFixedRows));
    if (Column >= 0 && Column < GetLogical(TLxLogicalValue::lvColCount) &&
        Column != GetLogical(TLxLogicalValue::lvCol))
        SetLogical(TLxLogicalValue::lvCol, Column);
}

// --- Grid hooks ---------------------------------------------------------------------

bool TLxCustomItemListEditor::SelectCell(int ACol, int ARow) {
    return CanSelectCell(ACol, ARow);
}

bool TLxCustomItemListEditor::CanEditModify() {
    return CanModifyCell();
}

QString TLxCustomItemListEditor::GetEditText(int ACol, int ARow) {
    return GetCellEditText(ACol, ARow);
}

QString TLxCustomItemListEditor::GetEditMask(int ACol, int ARow) {
    return GetCellEditMask(ACol, ARow);
}

TEditStyle TLxCustomItemListEditor::GetEditStyle(int ACol, int ARow) {
    return GetCellEditStyle(ACol, ARow);
}

void TLxCustomItemListEditor::SetEditText(int ACol, int ARow, const QString& Value) {
    StoreEditText(ACol, ARow, Value);
}

TInplaceEdit* TLxCustomItemListEditor::CreateEditor() {
    return CreateCellEditor();
}

void TLxCustomItemListEditor::DoExit() {
    HandleExit();
}
