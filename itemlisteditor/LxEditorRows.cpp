// The editor's side of the row map (the flat lists of all items and of
// displayed items are TLxRowMap's), the logical (orientation-independent)
// view of the grid, cell texts, the row count, and the categories.
#include "itemlisteditor/LxItemListEditor.h"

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
    const bool V = IsVertical(FOrientation);
    switch (Which) {
    case TLxLogicalValue::lvColCount:
        return V ? TCustomDrawGrid::ColCount() : RowCount();
    case TLxLogicalValue::lvCol:
        return V ? Col() : Row();
    case TLxLogicalValue::lvFixedCols:
        return V ? FixedCols() : FixedRows();
    case TLxLogicalValue::lvRowCount:
        return V ? RowCount() : TCustomDrawGrid::ColCount();
    case TLxLogicalValue::lvRow:
        return V ? Row() : Col();
    case TLxLogicalValue::lvFixedRows:
        return V ? FixedRows() : FixedCols();
    }
    return 0;
}

void TLxCustomItemListEditor::SetLogical(TLxLogicalValue Which, int Value) {
    const bool V = IsVertical(FOrientation);
    switch (Which) {
    case TLxLogicalValue::lvColCount:
        V ? SetColCount(Value) : SetRowCount(Value);
        break;
    case TLxLogicalValue::lvCol:
        V ? SetCol(Value) : SetRow(Value);
        break;
    case TLxLogicalValue::lvFixedCols:
        V ? SetFixedCols(Value) : SetFixedRows(Value);
        break;
    case TLxLogicalValue::lvRowCount:
        V ? SetRowCount(Value) : SetColCount(Value);
        break;
    case TLxLogicalValue::lvRow:
        V ? SetRow(Value) : SetCol(Value);
        break;
    case TLxLogicalValue::lvFixedRows:
        V ? SetFixedRows(Value) : SetFixedCols(Value);
        break;
    }
}

TLxLogicalCell TLxCustomItemListEditor::LogicalCell(int ACol, int ARow) const {
    TLxLogicalCell C;
    const bool V = IsVertical(FOrientation);
    C.Col = V ? ACol : ARow;
    C.Row = V ? ARow : ACol;
    C.CurCol = GetLogical(TLxLogicalValue::lvCol);
    C.CurRow = GetLogical(TLxLogicalValue::lvRow);
    C.FixedCols = GetLogical(TLxLogicalValue::lvFixedCols);
    C.FixedRows = GetLogical(TLxLogicalValue::lvFixedRows);
    C.ColCount = GetLogical(TLxLogicalValue::lvColCount);
    C.RowCount = GetLogical(TLxLogicalValue::lvRowCount);
    return C;
}

bool TLxCustomItemListEditor::IsValueColumn(int ACol, int ARow) const {
    return (IsVertical(FOrientation) ? ACol : ARow) != 0;
}

// ---------------------------------------------------------------- cells

TLxItemProp* TLxCustomItemListEditor::ItemAtCell(int ACol, int ARow, bool SkipFixed) const {
    const int N = VisibleItemCount();
    if (N == 0) return nullptr;
    int I = IsVertical(FOrientation) ? ARow : ACol;
    if (SkipFixed) I -= GetLogical(TLxLogicalValue::lvFixedRows);
    if (I < 0 || I >= N) return nullptr;
    return FRowMap.VisibleItems(I);
}

QString TLxCustomItemListEditor::GetCellText(int ACol, int ARow) const {
    const TLxLogicalCell C = LogicalCell(ACol, ARow);
    if (C.Row == 0 && FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles))
        return C.Col >= 0 && C.Col < FTitleCaptions->Count() ? FTitleCaptions->Get(C.Col)
                                                             : QString();
    const int N = VisibleItemCount();
    const int I = C.Row - C.FixedRows;
    if (N == 0 || I < 0 || I >= N || C.Col < 0) return {};
    const TLxItemProp* Item = FRowMap.VisibleItems(I);
    if (C.Col == 0) return Item->Name();
    const TLxItemPropValueStrings* Values = Item->Values();
    if (!Values) return {};
    // The list fits itself to the value columns on reading; a column past
    // what it holds (reachable only while the grid is being reshaped) is empty.
    const int V = C.Col - 1;
    if (V >= Values->ValueCount() && V >= Values->Count()) return {};
    return Values->Get(V);
}

void TLxCustomItemListEditor::SetCellText(int ACol, int ARow, const QString& Text) {
    const TLxLogicalCell C = LogicalCell(ACol, ARow);
    const int I = C.Row - C.FixedRows;
    if (I < 0 || C.Col < 0) return; // a title cell holds no item
    TLxItemProp* Target = I < VisibleItemCount() ? FRowMap.VisibleItems(I) : FItems->Add();
    if (C.Col == 0)
        Target->SetName(Text);
    else
        Target->Values()->Put(C.Col - 1, Text);
}

int TLxCustomItemListEditor::CompareNames(const QString& S1, const QString& S2) const {
    return LxCompareNames(S1, S2, FCaseSensitive);
}

// ---------------------------------------------------------------- row count

void TLxCustomItemListEditor::UpdateRowCount() {
    const int Fixed = GetLogical(TLxLogicalValue::lvFixedRows);
    const int N = Fixed + std::max(1, VisibleItemCount());
    if (N == GetLogical(TLxLogicalValue::lvRowCount)) return;
    if (N < GetLogical(TLxLogicalValue::lvRow)) SetLogical(TLxLogicalValue::lvRow, N - 1);
    SetLogical(TLxLogicalValue::lvRowCount, N);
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
    const bool WasEditing = EditorMode();
    HideEditor();
    TScopeGuard Show([&] { RestoreEditor(WasEditing); });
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
    const bool Updating = FItems && FItems->UpdateCount() > 0;
    if (!Updating && FRepaintAtBracketEnd) {
        FRepaintAtBracketEnd = false;
        if (!FDestroying) Invalidate();
    }
    if (!Item && !Updating && FRowUpdateLock == 0) {
        BeginRowUpdate();
        TScopeGuard End([&] { EndRowUpdate(); });
        RebuildAllItems();
        RebuildVisibleItems();
    }
    if (EditorMode() && !Updating && FRowUpdateLock == 0 && !FDestroying) InvalidateEditor();
}

void TLxCustomItemListEditor::ItemShowStateChanged(TLxItemProp* Item) {
    if (FDestroying || !Item || (FItems && FItems->UpdateCount() > 0)) return;
    const int Fixed = GetLogical(TLxLogicalValue::lvFixedRows);
    TLxItemProp* Current = ItemAtCell(Col(), Row(), true);
    int CurrentRow = Current ? GetLogical(TLxLogicalValue::lvRow) - Fixed : -1;
    // Only the rows of Item's subtree change: they are replaced in one step
    // by a walk of the subtree that skips hidden and collapsed parts. A
    // subtree with no rows before or after shows nothing that changed.
    if (!FRowMap.SyncSubtreeRows(Item, Item->IsRowVisible(), CurrentRow)) return;
    RefreshRows();
    if (Current) {
        // The row count's update may have moved the current row; the item's
        // row is found again when it is no longer where it was.
        if (CurrentRow < 0 || CurrentRow >= VisibleItemCount() ||
            FRowMap.VisibleItems(CurrentRow) != Current)
            CurrentRow = FRowMap.IndexOfVisibleItem(Current);
        const int Target = CurrentRow + GetLogical(TLxLogicalValue::lvFixedRows);
        if (CurrentRow >= 0 && Target != GetLogical(TLxLogicalValue::lvRow))
            SetLogical(TLxLogicalValue::lvRow, Target);
    }
}

void TLxCustomItemListEditor::UpdateItemRows(TLxItemProp* Item, bool ParentShown) {
    FRowMap.UpdateItemRows(Item, ParentShown);
}

void TLxCustomItemListEditor::ItemsChanging() {
    if (FRowUpdateLock == 0 && !FDestroying) HideEditor();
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
    FItems->BeginUpdate();
    {
        TScopeGuard End([&] {
            // The bracket's end reports a whole-tree change; under the
            // row-update lock that report rebuilds nothing, so the rows are
            // walked once, here, and the row count follows when the lock
            // goes.
            BeginRowUpdate();
            TScopeGuard Unlock([&] { EndRowUpdate(); });
            FItems->EndUpdate();
            RebuildVisibleItems();
        });
        for (int I = 0; I < FItems->Count(); ++I) {
            if (Expand)
                FItems->Items(I)->ExpandAll();
            else
                FItems->Items(I)->CollapseAll();
        }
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
    TLxItemProp* Parent = Item->ParentItem();
    TLxItemProps* Level =
        (Parent && Parent->Category()) ? Parent->Collection() : Item->Collection();
    if (!Level) return nullptr;
    TLxItemProp* Fallback = Level->DefaultCategoryItem();
    if (!Fallback && Level == FItems.get()) Fallback = Level->EnsureDefaultCategory();
    QString Category = Level->Categories()->Values(PropName);
    if (OnCategorize) OnCategorize(Self(), Item, PropName, Category);
    if (!Category.isEmpty()) return FindOrAddCategory(Level, Category);
    return Fallback;
}

TLxItemProp* TLxCustomItemListEditor::FindOrAddCategory(TLxItemProps* Collection,
                                                        const QString& Name) {
    const int I = Collection->IndexOfCategory(Name);
    if (I >= 0) return Collection->Items(I);
    return Collection->AddCategory(Name);
}

int TLxCustomItemListEditor::IndexOfNameFrom(const TStrings* Lines, int Start,
                                             const QString& Name) const {
    if (!Lines || Start < 0) return -1;
    for (int I = Start; I < Lines->Count(); ++I) {
        const QString Line = Lines->Get(I);
        const int Eq = Line.indexOf(QLatin1Char('='));
        if (Eq >= 0 && CompareNames(Line.left(Eq), Name) == 0) return I;
    }
    return -1;
}

void TLxCustomItemListEditor::CategorizeItem(TLxItemProp* Item, const TStrings* Lines, bool Copy) {
    if (!Item || !Item->ParentItem()) return;
    if (FLoading) Copy = false;
    const int A = Lines ? Lines->IndexOfName(Item->Name()) : -1;
    TLxItemProp* K = Categorize(Item, Item->Name());
    if (!K) return;
    TLxItemProp* Parent = Item->ParentItem();
    auto LevelOf = [&]() -> TLxItemProps* {
        TLxItemProp* P = Item->ParentItem();
        return (P && P->Category()) ? P->Collection() : Item->Collection();
    };
    // The level at which further categories are looked up, taken before the
    // first move so that both branches file the item at the same level.
    TLxItemProps* Level = LevelOf();
    if (!Copy) {
        if (K->Items() != Item->Collection()) Item->SetCollection(K->Items());
    } else if (K != Parent) {
        TLxItemProp* Dup = Item->Collection()->Add();
        Dup->Assign(Item);
        Dup->SetCollection(K->Items());
    }
    if (A < 0 || !Level) return;
    for (int I = IndexOfNameFrom(Lines, A + 1, Item->Name()); I >= 0 && I < Lines->Count();
         I = IndexOfNameFrom(Lines, I + 1, Item->Name())) {
        const QString Line = Lines->Get(I);
        const QString Name = Line.mid(Line.indexOf(QLatin1Char('=')) + 1);
        if (Copy) {
            TLxItemProp* P = Item->ParentItem();
            if (P && P->Category() && CompareNames(P->Name(), Name) == 0) continue;
            TLxItemProp* Cat = FindOrAddCategory(Level, Name);
            TLxItemProp* Dup = Item->Collection()->Add();
            Dup->Assign(Item);
            Dup->SetCollection(Cat->Items());
        } else {
            TLxItemProp* Cat = FindOrAddCategory(Level, Name);
            if (Cat->Items() != Item->Collection()) Item->SetCollection(Cat->Items());
        }
    }
}

void TLxCustomItemListEditor::CategorizeItems(TLxItemProps* Collection, const TStrings* Lines,
                                              bool Copy) {
    if (!Collection) return;
    std::vector<TLxItemProp*> Snapshot;
    Snapshot.reserve(Collection->Count());
    for (int I = 0; I < Collection->Count(); ++I)
        Snapshot.push_back(Collection->Items(I));
    for (TLxItemProp* Item : Snapshot)
        CategorizeItem(Item, Lines, Copy);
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
    // A sorted tree keeps its order: names set from now on are placed by
    // the new rule.
    if (Sorted()) FItems->Sort();
}

TLxItemProps* TLxCustomItemListEditor::CreateItems(TPersistent* Owner) {
    return new TLxItemProps(Owner, &TLxItemProp::CreateItem);
}
