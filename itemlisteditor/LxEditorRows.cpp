// The editor's side of the row map (the flat lists of all items and of
// displayed items are TLxRowMap's), the logical (orientation-independent)
// view of the grid, cell texts, the row count, and the categories.
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/LxUserChanges.h"

#include "platform/controls/InplaceEdit.h"
#include "platform/runtime/ScopeGuard.h"

#include <algorithm>

namespace {

bool IsVertical(TLxGridOrientation O) {
    return O == TLxGridOrientation::goVertical;
}

} // namespace

// ---------------------------------------------------------------- lists

// The lists themselves and their steps are the row map's (TLxRowMap); the
// editor asks it for items and positions and tells it what changed.

TLxItemProp* TLxCustomItemListEditor::AllItems(int Index) const {
    if (Index < 0 || Index >= AllItemCount()) throw EListError::IndexError(Index);
    return FRowMap.AllItems(Index);
}

TLxItemProp* TLxCustomItemListEditor::VisibleItems(int Index) const {
    if (Index < 0 || Index >= VisibleItemCount()) throw EListError::IndexError(Index);
    return FRowMap.VisibleItems(Index);
}

int TLxCustomItemListEditor::IndexOfAllItem(const TLxItemProp* Item) const {
    return FRowMap.IndexOfAllItem(Item);
}

int TLxCustomItemListEditor::IndexOfVisibleItem(const TLxItemProp* Item) const {
    return FRowMap.IndexOfVisibleItem(Item);
}

// ---------------------------------------------------------------- logical view

int TLxCustomItemListEditor::GetLogical(TLxLogicalValue Which) const {
    const bool v = IsVertical(FOrientation);
    switch (Which) {
    case TLxLogicalValue::lvColCount:
        return v ? TCustomDrawGrid::ColCount() : RowCount();
    case TLxLogicalValue::lvCol:
        return v ? Col() : Row();
    case TLxLogicalValue::lvFixedCols:
        return v ? FixedCols() : FixedRows();
    case TLxLogicalValue::lvRowCount:
        return v ? RowCount() : TCustomDrawGrid::ColCount();
    case TLxLogicalValue::lvRow:
        return v ? Row() : Col();
    case TLxLogicalValue::lvFixedRows:
        return v ? FixedRows() : FixedCols();
    }
    return 0;
}

void TLxCustomItemListEditor::SetLogical(TLxLogicalValue Which, int Value) {
    const bool v = IsVertical(FOrientation);
    switch (Which) {
    case TLxLogicalValue::lvColCount:
        v ? SetColCount(Value) : SetRowCount(Value);
        break;
    case TLxLogicalValue::lvCol:
        v ? SetCol(Value) : SetRow(Value);
        break;
    case TLxLogicalValue::lvFixedCols:
        v ? SetFixedCols(Value) : SetFixedRows(Value);
        break;
    case TLxLogicalValue::lvRowCount:
        v ? SetRowCount(Value) : SetColCount(Value);
        break;
    case TLxLogicalValue::lvRow:
        v ? SetRow(Value) : SetCol(Value);
        break;
    case TLxLogicalValue::lvFixedRows:
        v ? SetFixedRows(Value) : SetFixedCols(Value);
        break;
    }
}

TLxLogicalCell TLxCustomItemListEditor::LogicalCell(int ACol, int ARow) const {
    TLxLogicalCell c;
    const bool v = IsVertical(FOrientation);
    c.Col = v ? ACol : ARow;
    c.Row = v ? ARow : ACol;
    c.CurCol = GetLogical(TLxLogicalValue::lvCol);
    c.CurRow = GetLogical(TLxLogicalValue::lvRow);
    c.FixedCols = GetLogical(TLxLogicalValue::lvFixedCols);
    c.FixedRows = GetLogical(TLxLogicalValue::lvFixedRows);
    c.ColCount = GetLogical(TLxLogicalValue::lvColCount);
    c.RowCount = GetLogical(TLxLogicalValue::lvRowCount);
    return c;
}

bool TLxCustomItemListEditor::IsValueColumn(int ACol, int ARow) const {
    return (IsVertical(FOrientation) ? ACol : ARow) != 0;
}

// ---------------------------------------------------------------- cells

TLxItemProp* TLxCustomItemListEditor::ItemAtCell(int ACol, int ARow, bool SkipFixed) const {
    const int n = VisibleItemCount();
    if (n == 0) return nullptr;
    int i = IsVertical(FOrientation) ? ARow : ACol;
    if (SkipFixed) i -= GetLogical(TLxLogicalValue::lvFixedRows);
    if (i < 0 || i >= n) return nullptr;
    return FRowMap.VisibleItems(i);
}

QString TLxCustomItemListEditor::GetCellText(int ACol, int ARow) const {
    const TLxLogicalCell c = LogicalCell(ACol, ARow);
    if (c.Row == 0 && FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles))
        return c.Col >= 0 && c.Col < FTitleCaptions->Count() ? FTitleCaptions->Get(c.Col)
                                                             : QString();
    const int n = VisibleItemCount();
    const int i = c.Row - c.FixedRows;
    if (n == 0 || i < 0 || i >= n || c.Col < 0) return {};
    const TLxItemProp* item = FRowMap.VisibleItems(i);
    if (c.Col == 0) return item->Name();
    const TLxItemPropValueStrings* values = item->Values();
    if (!values) return {};
    // The list fits itself to the value columns on reading; a column past
    // what it holds (reachable only while the grid is being reshaped) is empty.
    const int v = c.Col - 1;
    if (v >= values->ValueCount() && v >= values->Count()) return {};
    return values->Get(v);
}

void TLxCustomItemListEditor::SetCellText(int ACol, int ARow, const QString& Text) {
    const TLxLogicalCell c = LogicalCell(ACol, ARow);
    const int i = c.Row - c.FixedRows;
    if (i < 0 || c.Col < 0) return; // a title cell holds no item
    TLxItemProp* target = i < VisibleItemCount() ? FRowMap.VisibleItems(i) : FItems->Add();
    if (c.Col == 0)
        target->SetName(Text);
    else
        target->Values()->Put(c.Col - 1, Text);
}

int TLxCustomItemListEditor::CompareNames(const QString& S1, const QString& S2) const {
    return LxCompareNames(S1, S2, FCaseSensitive);
}

// ---------------------------------------------------------------- row count

void TLxCustomItemListEditor::UpdateRowCount() {
    const int fixed = GetLogical(TLxLogicalValue::lvFixedRows);
    const int n = fixed + std::max(1, VisibleItemCount());
    if (n == GetLogical(TLxLogicalValue::lvRowCount)) return;
    if (n < GetLogical(TLxLogicalValue::lvRow)) SetLogical(TLxLogicalValue::lvRow, n - 1);
    SetLogical(TLxLogicalValue::lvRowCount, n);
    if (FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles) &&
        GetLogical(TLxLogicalValue::lvRow) == 0 && GetLogical(TLxLogicalValue::lvRowCount) > 1)
        SetLogical(TLxLogicalValue::lvRow, 1);
}

// ---------------------------------------------------------------- full rebuild

void TLxCustomItemListEditor::RebuildAllItems() {
    // The walk is left to the next read: whole-tree reports come in runs
    // (an update bracket's end, then a rebuild of the rows), and the count
    // is known without it.
    FRowMap.MarkAllItems(0);
}

void TLxCustomItemListEditor::RebuildVisibleItems() {
    const bool wasEditing = EditorMode();
    HideEditor();
    TScopeGuard show([&] { RestoreEditor(wasEditing); });
    FRowMap.CollectVisibleItems();
    UpdateRowCount();
}

void TLxCustomItemListEditor::RestoreEditor(bool WasEditing) {
    if (FDestroying || !HandleAllocated()) return;
    if (WasEditing || Options().Contains(TGridOption::goAlwaysShowEditor)) ShowEditor();
}

// ---------------------------------------------------------------- notifications

void TLxCustomItemListEditor::ItemNotify(TLxItemProp* Item, TCollectionNotification Action) {
    // While the editor is destroyed its lists are empty and stay so.
    if (FDestroying) return;
    switch (Action) {
    case TCollectionNotification::cnAdded:
        // The list of all items is walked afresh when next read: one walk
        // however many items come before that.
        FRowMap.MarkAllItems(1 + Item->DescendantCount());
        // An item moved in from elsewhere is displayed at once; a new one
        // gets its row when its creation ends.
        if (Item->IsRowVisible() && !FRowMap.HasRow(Item)) UpdateItemRows(Item, true);
        break;
    case TCollectionNotification::cnExtracting:
        FRowMap.MarkAllItems(-1 - Item->DescendantCount());
        // An item without a row takes none along (its descendants have none
        // either): nothing shown changes, so the editor need not be hidden
        // and reloaded. This is what makes taking a deep subtree apart, item
        // by item, cost the same per item however deep it goes.
        if (!FRowMap.HasRow(Item)) return;
        ItemsChanging();
        // Rows of a leaving item must not outlive it.
        FRowMap.RemoveSubtreeRows(Item);
        break;
    case TCollectionNotification::cnDeleting:
        break;
    }
    RefreshRows();
}

void TLxCustomItemListEditor::ItemsUpdate(TLxItemProp* Item) {
    const bool updating = FItems && FItems->UpdateCount() > 0;
    if (!updating && FRepaintAtBracketEnd) {
        FRepaintAtBracketEnd = false;
        if (!FDestroying) Invalidate();
    }
    if (!Item && !updating && FRowUpdateLock == 0) {
        {
            BeginRowUpdate();
            TScopeGuard end([&] { EndRowUpdate(); });
            RebuildAllItems();
            RebuildVisibleItems();
        }
        // Other items in the rows (a load), whatever their number.
        AccessibleCellsChanged();
    }
    if (EditorMode() && !updating && FRowUpdateLock == 0 && !FDestroying) InvalidateEditor();
}

void TLxCustomItemListEditor::ItemShowStateChanged(TLxItemProp* Item) {
    if (FDestroying || !Item || (FItems && FItems->UpdateCount() > 0)) return;
    const int fixed = GetLogical(TLxLogicalValue::lvFixedRows);
    TLxItemProp* current = ItemAtCell(Col(), Row(), true);
    int currentRow = current ? GetLogical(TLxLogicalValue::lvRow) - fixed : -1;
    // Only the rows of Item's subtree change: they are replaced in one step
    // by a walk of the subtree that skips hidden and collapsed parts. A
    // subtree with no rows before or after shows nothing that changed.
    if (!FRowMap.SyncSubtreeRows(Item, Item->IsRowVisible(), currentRow)) return;
    // The rows moved under the cursor. The in-place editor lets go of its
    // cell, whose text has reached the item already: handed back now, it
    // would land on whatever row took the cell's place. The cursor then
    // follows its item without the steps of a user's move: no blank row is
    // removed on the way (it may be the item being made).
    TFlagScope following(FDeleting, true);
    if (EditorMode() && FRowUpdateLock == 0) InvalidateEditor();
    RefreshRows();
    if (current) {
        // The row count's update may have moved the current row; the item's
        // row is found again when it is no longer where it was.
        if (currentRow < 0 || currentRow >= VisibleItemCount() ||
            FRowMap.VisibleItems(currentRow) != current)
            currentRow = FRowMap.IndexOfVisibleItem(current);
        const int target = currentRow + GetLogical(TLxLogicalValue::lvFixedRows);
        if (currentRow >= 0 && target != GetLogical(TLxLogicalValue::lvRow))
            SetLogical(TLxLogicalValue::lvRow, target);
    }
}

void TLxCustomItemListEditor::UpdateItemRows(TLxItemProp* Item, bool ParentShown) {
    FRowMap.UpdateItemRows(Item, ParentShown);
}

void TLxCustomItemListEditor::ItemsChanging() {
    if (FRowUpdateLock == 0 && !FDestroying) {
        // The tree changes under the cell being edited: typing on is a new
        // change of the cell.
        if (FUserChanges) FUserChanges->CellEditEnded();
        HideEditor();
    }
}

// ---------------------------------------------------------------- row-update lock

void TLxCustomItemListEditor::BeginRowUpdate() {
    if (FRowUpdateLock == 0) FLockedRowCount = VisibleItemCount();
    ++FRowUpdateLock;
}

void TLxCustomItemListEditor::EndRowUpdate() {
    --FRowUpdateLock;
    if (FRowUpdateLock == 0 && VisibleItemCount() != FLockedRowCount) RefreshRows();
}

void TLxCustomItemListEditor::RefreshRows() {
    if (FRowUpdateLock > 0 || FDestroying) return;
    UpdateRowCount();
    // Inside an update bracket the editor stays hidden, and the repaint is
    // asked for once, when the bracket ends (ItemsUpdate), not once per item.
    if (RepaintAtBracketEnd()) return;
    Invalidate();
    ReloadEditor();
}

void TLxCustomItemListEditor::ReloadEditor() {
    // A step that changed the tree may have hidden the editor; one that is
    // always shown comes back.
    if (EditorMode())
        InvalidateEditor();
    else
        RestoreEditor(false);
}

// ---------------------------------------------------------------- expansion

void TLxCustomItemListEditor::SetExpandedEverywhere(bool Expand) {
    ExpandInOneBatch([&] {
        for (int i = 0; i < FItems->Count(); ++i) {
            if (Expand)
                FItems->Items(i)->ExpandAll();
            else
                FItems->Items(i)->CollapseAll();
        }
    });
}

void TLxCustomItemListEditor::ExpandInOneBatch(const std::function<void()>& Expand) {
    FItems->BeginUpdate();
    {
        TScopeGuard end([&] {
            // The bracket's end reports a whole-tree change; under the
            // row-update lock that report rebuilds nothing, so the rows are
            // walked once, here, and the row count follows when the lock
            // goes.
            BeginRowUpdate();
            TScopeGuard unlock([&] { EndRowUpdate(); });
            FItems->EndUpdate();
            RebuildVisibleItems();
        });
        Expand();
    }
}

void TLxCustomItemListEditor::FullCollapse() {
    SetExpandedEverywhere(false);
}

void TLxCustomItemListEditor::FullExpand() {
    SetExpandedEverywhere(true);
}

// ---------------------------------------------------------------- categories

TLxItemProp* TLxCustomItemListEditor::Categorize(TLxItemProp* Item, const QString& PropName) {
    if (FLoading) return Item->ParentItem();
    TLxItemProp* parent = Item->ParentItem();
    TLxItemProps* level =
        (parent && parent->Category()) ? parent->Collection() : Item->Collection();
    if (!level) return nullptr;
    TLxItemProp* fallback = level->DefaultCategoryItem();
    if (!fallback && level == FItems.get()) fallback = level->EnsureDefaultCategory();
    QString category = level->Categories()->Values(PropName);
    if (OnCategorize) OnCategorize(Self(), Item, PropName, category);
    if (!category.isEmpty()) return FindOrAddCategory(level, category);
    return fallback;
}

TLxItemProp* TLxCustomItemListEditor::FindOrAddCategory(TLxItemProps* Collection,
                                                        const QString& Name) {
    const int i = Collection->IndexOfCategory(Name);
    if (i >= 0) return Collection->Items(i);
    return Collection->AddCategory(Name);
}

int TLxCustomItemListEditor::IndexOfNameFrom(const TStrings* Lines, int Start,
                                             const QString& Name) const {
    if (!Lines || Start < 0) return -1;
    for (int i = Start; i < Lines->Count(); ++i) {
        const QString line = Lines->Get(i);
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && CompareNames(line.left(eq), Name) == 0) return i;
    }
    return -1;
}

void TLxCustomItemListEditor::CategorizeItem(TLxItemProp* Item, const TStrings* Lines, bool Copy) {
    if (!Item || !Item->ParentItem()) return;
    if (FLoading) Copy = false;
    const int a = Lines ? Lines->IndexOfName(Item->Name()) : -1;
    TLxItemProp* k = Categorize(Item, Item->Name());
    if (!k) return;
    TLxItemProp* parent = Item->ParentItem();
    auto levelOf = [&]() -> TLxItemProps* {
        TLxItemProp* p = Item->ParentItem();
        return (p && p->Category()) ? p->Collection() : Item->Collection();
    };
    // The level at which further categories are looked up, taken before the
    // first move so that both branches file the item at the same level.
    TLxItemProps* level = levelOf();
    if (!Copy) {
        if (k->Items() != Item->Collection()) Item->SetCollection(k->Items());
    } else if (k != parent) {
        TLxItemProp* dup = Item->Collection()->Add();
        dup->Assign(Item);
        dup->SetCollection(k->Items());
    }
    if (a < 0 || !level) return;
    for (int i = IndexOfNameFrom(Lines, a + 1, Item->Name()); i >= 0 && i < Lines->Count();
         i = IndexOfNameFrom(Lines, i + 1, Item->Name())) {
        const QString line = Lines->Get(i);
        const QString name = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        if (Copy) {
            TLxItemProp* p = Item->ParentItem();
            if (p && p->Category() && CompareNames(p->Name(), name) == 0) continue;
            TLxItemProp* cat = FindOrAddCategory(level, name);
            TLxItemProp* dup = Item->Collection()->Add();
            dup->Assign(Item);
            dup->SetCollection(cat->Items());
        } else {
            TLxItemProp* cat = FindOrAddCategory(level, name);
            if (cat->Items() != Item->Collection()) Item->SetCollection(cat->Items());
        }
    }
}

void TLxCustomItemListEditor::CategorizeItems(TLxItemProps* Collection, const TStrings* Lines,
                                              bool Copy) {
    if (!Collection) return;
    std::vector<TLxItemProp*> snapshot;
    snapshot.reserve(Collection->Count());
    for (int i = 0; i < Collection->Count(); ++i)
        snapshot.push_back(Collection->Items(i));
    for (TLxItemProp* item : snapshot)
        CategorizeItem(item, Lines, Copy);
}

// ---------------------------------------------------------------- names and order

bool TLxCustomItemListEditor::Sorted() const {
    return FItems && FItems->Sorted();
}

void TLxCustomItemListEditor::SetSorted(bool Value) {
    if (FItems) FItems->SetSorted(Value);
}

void TLxCustomItemListEditor::SetCaseSensitive(bool Value) {
    if (Value == FCaseSensitive) return;
    FCaseSensitive = Value;
    TLxItemProps::NameRuleChanged();
    // A sorted tree keeps its order: names set from now on are placed by
    // the new rule.
    if (Sorted()) FItems->Sort();
}

TLxItemProps* TLxCustomItemListEditor::CreateItems(TPersistent* Owner) {
    return new TLxItemProps(Owner, &TLxItemProp::CreateItem);
}
