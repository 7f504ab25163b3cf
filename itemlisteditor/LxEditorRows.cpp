// The row map: the flat lists of all items and of displayed items beside the
// tree, the logical (orientation-independent) view of the grid, cell texts,
// the row count, and the categories.
#include "itemlisteditor/LxItemListEditor.h"

#include "itemlisteditor/LxFinally.h"
#include "platform/controls/InplaceEdit.h"

#include <algorithm>
#include <iterator>

namespace {

bool IsDescendantOf(const TLxItemProp* Item, const TLxItemProp* Ancestor) {
    for (const TLxItemProp* P = Item->ParentItem(); P; P = P->ParentItem())
        if (P == Ancestor) return true;
    return false;
}

// Position of Item in List, -1 when absent. The search runs from both ends
// at once: the items looked up most (the current row's near the top, new
// and leaving items near the end) are found quickly.
int FindFromBothEnds(const std::vector<TLxItemProp*>& List, const TLxItemProp* Item) {
    int Lo = 0;
    int Hi = static_cast<int>(List.size()) - 1;
    while (Lo <= Hi) {
        if (List[Lo] == Item) return Lo;
        if (List[Hi] == Item) return Hi;
        ++Lo;
        --Hi;
    }
    return -1;
}

// Number of items in Item's subtree, Item included.
int SubtreeSize(const TLxItemProp* Item) {
    int N = 0;
    std::vector<const TLxItemProp*> Stack{Item};
    while (!Stack.empty()) {
        const TLxItemProp* I = Stack.back();
        Stack.pop_back();
        ++N;
        if (const TLxItemProps* C = I->Items())
            for (int K = 0; K < C->Count(); ++K)
                Stack.push_back(C->Items(K));
    }
    return N;
}

bool IsVertical(TLxGridOrientation O) {
    return O == TLxGridOrientation::goVertical;
}

} // namespace

// ---------------------------------------------------------------- lists

TLxItemProp* TLxCustomItemListEditor::AllItems(int Index) const {
    EnsureAllItems();
    if (Index < 0 || Index >= AllItemCount()) throw EListError::IndexError(Index);
    return FAllItems[Index];
}

void TLxCustomItemListEditor::EnsureAllItems() const {
    if (FAllDirty) WalkAllItems();
}

TLxItemProp* TLxCustomItemListEditor::VisibleItems(int Index) const {
    if (Index < 0 || Index >= VisibleItemCount()) throw EListError::IndexError(Index);
    return FVisibleItems[Index];
}

int TLxCustomItemListEditor::IndexOfAllItem(const TLxItemProp* Item) const {
    EnsureAllItems();
    return FindFromBothEnds(FAllItems, Item);
}

int TLxCustomItemListEditor::IndexOfVisibleItem(const TLxItemProp* Item) const {
    if (!FVisibleSet.contains(Item)) return -1;
    return FindFromBothEnds(FVisibleItems, Item);
}

void TLxCustomItemListEditor::InsertVisibleAt(int Row, TLxItemProp* Item) {
    Row = std::clamp(Row, 0, VisibleItemCount());
    FVisibleItems.insert(FVisibleItems.begin() + Row, Item);
    FVisibleSet.insert(Item);
}

void TLxCustomItemListEditor::RemoveVisible(TLxItemProp* Item) {
    const int Row = IndexOfVisibleItem(Item);
    if (Row < 0) return;
    FVisibleItems.erase(FVisibleItems.begin() + Row);
    FVisibleSet.remove(Item);
}

void TLxCustomItemListEditor::RemoveWithSubtree(std::vector<TLxItemProp*>& List,
                                                TLxItemProp* Item) {
    if (&List == &FVisibleItems && !FVisibleSet.contains(Item)) return;
    // A collection is cleared from its last item on, so the leaving item is
    // near the end of the list.
    const int At = FindFromBothEnds(List, Item);
    if (At < 0) return;
    auto It = List.begin() + At;
    auto End = It + 1;
    while (End != List.end() && IsDescendantOf(*End, Item))
        ++End;
    if (&List == &FVisibleItems)
        for (auto I = It; I != End; ++I)
            FVisibleSet.remove(*I);
    List.erase(It, End);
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
    return FVisibleItems[I];
}

QString TLxCustomItemListEditor::GetCellText(int ACol, int ARow) const {
    const TLxLogicalCell C = LogicalCell(ACol, ARow);
    if (C.Row == 0 && FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles))
        return C.Col >= 0 && C.Col < FTitleCaptions->Count() ? FTitleCaptions->Get(C.Col)
                                                             : QString();
    const int N = VisibleItemCount();
    const int I = C.Row - C.FixedRows;
    if (N == 0 || I < 0 || I >= N || C.Col < 0) return {};
    const TLxItemProp* Item = FVisibleItems[I];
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
    TLxItemProp* Target = I < VisibleItemCount() ? FVisibleItems[I] : FItems->Add();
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
    WalkAllItems();
}

void TLxCustomItemListEditor::WalkAllItems() const {
    FAllItems.clear();
    FAllDirty = false;
    if (!FItems) return;
    // Pre-order walk with an explicit stack, so deep trees cannot overflow.
    std::vector<std::pair<const TLxItemProps*, int>> Stack{{FItems.get(), 0}};
    while (!Stack.empty()) {
        auto& [Coll, Next] = Stack.back();
        if (Next >= Coll->Count()) {
            Stack.pop_back();
            continue;
        }
        TLxItemProp* Item = Coll->Items(Next++);
        FAllItems.push_back(Item);
        if (Item->Items() && Item->Items()->Count() > 0) Stack.emplace_back(Item->Items(), 0);
    }
}

void TLxCustomItemListEditor::CollectVisibleItems() {
    FVisibleItems.clear();
    FVisibleSet.clear();
    if (!FItems) return;
    std::vector<std::pair<const TLxItemProps*, int>> Stack{{FItems.get(), 0}};
    while (!Stack.empty()) {
        auto& [Coll, Next] = Stack.back();
        if (Next >= Coll->Count()) {
            Stack.pop_back();
            continue;
        }
        TLxItemProp* Item = Coll->Items(Next++);
        if (!Item->IsRowVisible()) continue;
        FVisibleItems.push_back(Item);
        FVisibleSet.insert(Item);
        if (Item->Expanded()) Stack.emplace_back(Item->Items(), 0);
    }
}

void TLxCustomItemListEditor::RebuildVisibleItems() {
    const bool WasEditing = EditorMode();
    HideEditor();
    TLxFinally Show([&] { RestoreEditor(WasEditing); });
    CollectVisibleItems();
    UpdateRowCount();
}

void TLxCustomItemListEditor::RestoreEditor(bool WasEditing) {
    if (FDestroying || !HandleAllocated()) return;
    if (WasEditing || Options().Contains(TGridOption::goAlwaysShowEditor)) ShowEditor();
}

// ---------------------------------------------------------------- incremental

void TLxCustomItemListEditor::InsertAllItem(TLxItemProp* Item) {
    // The item goes directly before the first item that follows it in
    // pre-order: its next sibling, or the next sibling of the nearest
    // ancestor that has one; with none it goes last. Its own subtree (an item
    // moved from elsewhere brings one) follows it.
    int Pos = AllItemCount();
    for (const TLxItemProp* I = Item; I; I = I->ParentItem()) {
        const TLxItemProps* Coll = I->Collection();
        if (Coll && I->Index() + 1 < Coll->Count()) {
            const int Next = IndexOfAllItem(Coll->Items(I->Index() + 1));
            if (Next >= 0) {
                Pos = Next;
                break;
            }
        }
    }
    std::vector<TLxItemProp*> Block{Item};
    if (Item->Items() && Item->Items()->Count() > 0) {
        std::vector<std::pair<const TLxItemProps*, int>> Stack{{Item->Items(), 0}};
        while (!Stack.empty()) {
            auto& [Coll, Next] = Stack.back();
            if (Next >= Coll->Count()) {
                Stack.pop_back();
                continue;
            }
            TLxItemProp* Child = Coll->Items(Next++);
            Block.push_back(Child);
            if (Child->Items() && Child->Items()->Count() > 0)
                Stack.emplace_back(Child->Items(), 0);
        }
    }
    FAllItems.insert(FAllItems.begin() + std::min(Pos, AllItemCount()), Block.begin(), Block.end());
}

int TLxCustomItemListEditor::RowAfterSubtree(const TLxItemProp* Item) const {
    int R = IndexOfVisibleItem(Item);
    if (R < 0) return -1;
    const int N = VisibleItemCount();
    while (R + 1 < N && IsDescendantOf(FVisibleItems[R + 1], Item))
        ++R;
    return R + 1;
}

void TLxCustomItemListEditor::InsertVisibleItem(TLxItemProp* Item) {
    // Directly after the rows of the nearest earlier sibling that has a row,
    // else directly below the parent (at the top: row 0).
    const TLxItemProps* Coll = Item->Collection();
    int Row = -1;
    if (Coll) {
        for (int I = Item->Index() - 1; I >= 0 && Row < 0; --I) {
            const TLxItemProp* S = Coll->Items(I);
            if (S->CanShow()) Row = RowAfterSubtree(S);
        }
    }
    if (Row < 0) {
        const TLxItemProp* P = Item->ParentItem();
        Row = P ? IndexOfVisibleItem(P) + 1 : 0;
    }
    InsertVisibleAt(Row, Item);
}

// ---------------------------------------------------------------- notifications

void TLxCustomItemListEditor::ItemNotify(TLxItemProp* Item, TCollectionNotification Action) {
    switch (Action) {
    case TCollectionNotification::cnAdded:
        if (FItems && FItems->UpdateCount() > 0 && !FAllDirty) {
            // A batch: count now, walk once when the list is next read.
            FAllCount = AllItemCount();
            FAllDirty = true;
        }
        if (FAllDirty)
            FAllCount += SubtreeSize(Item);
        else
            InsertAllItem(Item);
        // An item moved in from elsewhere is displayed at once; a new one
        // gets its row when its creation ends.
        if (Item->IsRowVisible() && !FVisibleSet.contains(Item)) UpdateItemRows(Item, true);
        break;
    case TCollectionNotification::cnExtracting:
        ItemsChanging();
        if (FAllDirty)
            FAllCount -= SubtreeSize(Item);
        else
            RemoveWithSubtree(FAllItems, Item);
        // Rows of a leaving item must not outlive it.
        RemoveWithSubtree(FVisibleItems, Item);
        break;
    case TCollectionNotification::cnDeleting:
        break;
    }
    RefreshRows();
}

void TLxCustomItemListEditor::ItemsUpdate(TLxItemProp* Item) {
    const bool Updating = FItems && FItems->UpdateCount() > 0;
    if (!Item && !Updating && FRowUpdateLock == 0) {
        BeginRowUpdate();
        TLxFinally End([&] { EndRowUpdate(); });
        RebuildAllItems();
        RebuildVisibleItems();
    }
    if (EditorMode() && !Updating && FRowUpdateLock == 0 && !FDestroying) InvalidateEditor();
}

void TLxCustomItemListEditor::ItemShowStateChanged(TLxItemProp* Item) {
    if (FDestroying || !Item || (FItems && FItems->UpdateCount() > 0)) return;
    TLxItemProp* Current = ItemAtCell(Col(), Row(), true);
    const bool Shown = Item->IsRowVisible();
    const bool Listed = FVisibleSet.contains(Item);
    if (Shown && !Listed)
        InsertVisibleItem(Item);
    else if (!Shown && Listed)
        RemoveVisible(Item);
    const bool ChildrenShown = Shown && Item->Expanded();
    if (TLxItemProps* Children = Item->Items())
        for (int I = 0; I < Children->Count(); ++I)
            UpdateItemRows(Children->Items(I), ChildrenShown);
    RefreshRows();
    if (Current) {
        const int K = IndexOfVisibleItem(Current);
        const int Target = K + GetLogical(TLxLogicalValue::lvFixedRows);
        if (K >= 0 && Target != GetLogical(TLxLogicalValue::lvRow))
            SetLogical(TLxLogicalValue::lvRow, Target);
    }
}

void TLxCustomItemListEditor::UpdateItemRows(TLxItemProp* Item, bool ParentShown) {
    // Depth-first over Item's subtree with an explicit stack.
    std::vector<std::pair<TLxItemProp*, bool>> Stack{{Item, ParentShown}};
    while (!Stack.empty()) {
        auto [I, Shown] = Stack.back();
        Stack.pop_back();
        const bool Visible = I->IsRowVisible();
        const bool Listed = FVisibleSet.contains(I);
        if (Shown && Visible && !Listed)
            InsertVisibleItem(I);
        else if (Listed && (!Shown || !Visible))
            RemoveVisible(I);
        const bool ChildShown = Shown && Visible && I->Expanded();
        if (TLxItemProps* Children = I->Items())
            for (int C = Children->Count() - 1; C >= 0; --C)
                Stack.emplace_back(Children->Items(C), ChildShown);
    }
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
    Invalidate();
    // Inside an update bracket the editor stays hidden; the bracket's end
    // rebuilds and shows it again.
    if (FItems && FItems->UpdateCount() > 0) return;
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

void TLxCustomItemListEditor::FullCollapse() {
    FItems->BeginUpdate();
    {
        TLxFinally End([&] {
            FItems->EndUpdate();
            RebuildVisibleItems();
        });
        for (int I = 0; I < FItems->Count(); ++I)
            FItems->Items(I)->CollapseAll();
    }
}

void TLxCustomItemListEditor::FullExpand() {
    FItems->BeginUpdate();
    {
        TLxFinally End([&] {
            FItems->EndUpdate();
            RebuildVisibleItems();
        });
        for (int I = 0; I < FItems->Count(); ++I)
            FItems->Items(I)->ExpandAll();
    }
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
