#include "itemlisteditor/model/LxRowMap.h"

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxTreeWalk.h"

#include <algorithm>

namespace {

bool IsDescendantOf(const TLxItemProp* Item, const TLxItemProp* Ancestor) {
    for (const TLxItemProp* P = Item->ParentItem(); P; P = P->ParentItem())
        if (P == Ancestor) return true;
    return false;
}

// The items of Top's subtree that have rows when Top has one, in row order:
// the subtrees of hidden and of collapsed items are skipped, not searched.
void CollectShownRows(TLxItemProp* Top, std::vector<TLxItemProp*>& Rows) {
    bool First = true;
    LxWalkSubtree(Top, [&](TLxItemProp* Item) {
        // Top's own row was decided by the caller; every later item is
        // reached only below a shown, expanded parent.
        if (!First && !Item->CanShow()) return false;
        First = false;
        Rows.push_back(Item);
        return Item->Expanded();
    });
}

} // namespace

void TLxRowMap::SetRoot(const TLxItemProps* Root) {
    FRoot = Root;
    MarkAllItems(0);
    FVisibleDirty = true;
}

void TLxRowMap::Clear() {
    FRoot = nullptr;
    FAllItems.Clear();
    FAllDirty = false;
    FAllCount = 0;
    FVisibleItems.Clear();
    FVisibleDirty = false;
}

// ---------------------------------------------------------------- all items

int TLxRowMap::IndexOfAllItem(const TLxItemProp* Item) const {
    EnsureAllItems();
    return FAllItems.IndexOf(Item);
}

void TLxRowMap::MarkAllItems(int Delta) {
    // Loading reports every item: once dirty, only the count follows.
    if (FAllDirty) {
        FAllCount = std::max(0, FAllCount + Delta);
        return;
    }
    const int N = AllItemCount() + Delta;
    FAllItems.Clear();
    FAllDirty = true;
    FAllCount = std::max(0, N);
}

void TLxRowMap::WalkAllItems() const {
    const int Expected = FAllDirty ? FAllCount : 0;
    FAllItems.Clear();
    FAllDirty = false;
    if (!FRoot) return;
    FAllItems.Reserve(Expected);
    LxWalkPreOrder(FRoot, [this](TLxItemProp* Item) {
        FAllItems.Append(Item);
        return true;
    });
}

void TLxRowMap::InsertAllItem(TLxItemProp* Item) {
    if (FAllDirty) {
        FAllCount += 1 + Item->DescendantCount();
        return;
    }
    // The item goes directly before the first item that follows it in
    // pre-order: its next sibling, or the next sibling of the nearest
    // ancestor that has one; with none it goes last. Its own subtree (an item
    // moved from elsewhere brings one) follows it.
    int Pos = AllItemCount();
    for (const TLxItemProp* I = Item; I; I = I->ParentItem()) {
        const TLxItemProps* Coll = I->Collection();
        if (Coll && I->Index() + 1 < Coll->Count()) {
            const int Next = FAllItems.IndexOf(Coll->Items(I->Index() + 1));
            if (Next >= 0) {
                Pos = Next;
                break;
            }
        }
    }
    std::vector<TLxItemProp*> Block;
    LxWalkSubtree(Item, [&](TLxItemProp* I) {
        Block.push_back(I);
        return true;
    });
    FAllItems.Insert(Pos, Block.data(), static_cast<int>(Block.size()));
}

// ---------------------------------------------------------------- visible rows

void TLxRowMap::WalkVisibleItems() const {
    FVisibleItems.Clear();
    FVisibleDirty = false;
    if (!FRoot) return;
    // An item is reached only below a shown, expanded parent, so it has a
    // row exactly when it can show.
    LxWalkPreOrder(FRoot, [this](TLxItemProp* Item) {
        if (!Item->CanShow()) return false;
        FVisibleItems.Append(Item);
        return Item->Expanded();
    });
}

void TLxRowMap::CollectVisibleItems() {
    WalkVisibleItems();
}

int TLxRowMap::RowAfterSubtree(const TLxItemProp* Item) const {
    // The rows are the displayed items in pre-order, so the rows of Item's
    // subtree end at the row of the next sibling (of Item or of the nearest
    // ancestor that has one) that has a row.
    for (const TLxItemProp* I = Item; I; I = I->ParentItem()) {
        const TLxItemProps* Coll = I->Collection();
        if (!Coll) break;
        for (int K = I->Index() + 1; K < Coll->Count(); ++K) {
            const int Row = FVisibleItems.IndexOf(Coll->Items(K));
            if (Row >= 0) return Row;
        }
    }
    return FVisibleItems.Count();
}

int TLxRowMap::SubtreeRowsEnd(const TLxItemProp* Item, int Start) const {
    const int N = FVisibleItems.Count();
    auto InSubtree = [&](int Row) {
        return FVisibleItems[Row] == Item || IsDescendantOf(FVisibleItems[Row], Item);
    };
    // A subtree's rows are one block: when the row before End belongs to
    // the subtree and the row at End does not, End is the block's end. The
    // two checks cost the depth of two items, not the length of the block.
    const int End = RowAfterSubtree(Item);
    if (End > Start && InSubtree(End - 1) && (End == N || !InSubtree(End))) return End;
    // Sibling blocks out of tree order (moved under a row-update lock):
    // take what follows Item in its subtree.
    int Last = Start + 1;
    while (Last < N && InSubtree(Last))
        ++Last;
    return Last;
}

void TLxRowMap::InsertVisibleItem(TLxItemProp* Item) {
    if (FVisibleDirty) return;
    // The rows are the displayed items in pre-order: the item's row goes
    // directly before the first row that follows its place in the tree.
    FVisibleItems.Insert(RowAfterSubtree(Item), Item);
}

void TLxRowMap::RemoveSubtreeRows(TLxItemProp* Item) {
    if (FVisibleDirty) return;
    const int Row = FVisibleItems.IndexOf(Item);
    if (Row < 0) return;
    FVisibleItems.Erase(Row, SubtreeRowsEnd(Item, Row) - Row);
}

bool TLxRowMap::SyncSubtreeRows(TLxItemProp* Item, bool Shown, int& TrackedRow) {
    if (FVisibleDirty) return false;
    // Without a row of its own no item of the subtree has one.
    int Start = FVisibleItems.IndexOf(Item);
    if (Start < 0 && !Shown) return false;
    std::vector<TLxItemProp*> Rows;
    if (Shown) CollectShownRows(Item, Rows);
    int End = 0;
    if (Start >= 0)
        End = SubtreeRowsEnd(Item, Start);
    else
        Start = End = RowAfterSubtree(Item);
    const int Delta = static_cast<int>(Rows.size()) - (End - Start);
    if (TrackedRow >= End) {
        TrackedRow += Delta;
    } else if (TrackedRow >= Start) {
        const auto It = std::find(Rows.begin(), Rows.end(), FVisibleItems[TrackedRow]);
        TrackedRow = It == Rows.end() ? -1 : Start + static_cast<int>(It - Rows.begin());
    }
    FVisibleItems.Replace(Start, End - Start, Rows);
    return true;
}

void TLxRowMap::UpdateItemRows(TLxItemProp* Item, bool ParentShown) {
    int Untracked = -1;
    SyncSubtreeRows(Item, ParentShown && Item->IsRowVisible(), Untracked);
}
