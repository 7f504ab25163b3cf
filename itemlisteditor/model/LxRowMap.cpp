#include "itemlisteditor/model/LxRowMap.h"

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxTreeWalk.h"

#include <algorithm>

namespace {

bool IsDescendantOf(const TLxItemProp* Item, const TLxItemProp* Ancestor) {
    for (const TLxItemProp* p = Item->ParentItem(); p; p = p->ParentItem())
        if (p == Ancestor) return true;
    return false;
}

// The items of Top's subtree that have rows when Top has one, in row order:
// the subtrees of hidden and of collapsed items are skipped, not searched.
void CollectShownRows(TLxItemProp* Top, std::vector<TLxItemProp*>& Rows) {
    bool first = true;
    LxWalkSubtree(Top, [&](TLxItemProp* Item) {
        // Top's own row was decided by the caller; every later item is
        // reached only below a shown, expanded parent.
        if (!first && !Item->CanShow()) return false;
        first = false;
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
    const int n = AllItemCount() + Delta;
    FAllItems.Clear();
    FAllDirty = true;
    FAllCount = std::max(0, n);
}

void TLxRowMap::WalkAllItems() const {
    const int expected = FAllDirty ? FAllCount : 0;
    FAllItems.Clear();
    FAllDirty = false;
    if (!FRoot) return;
    FAllItems.Reserve(expected);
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
    int pos = AllItemCount();
    for (const TLxItemProp* i = Item; i; i = i->ParentItem()) {
        const TLxItemProps* coll = i->Collection();
        if (coll && i->Index() + 1 < coll->Count()) {
            const int next = FAllItems.IndexOf(coll->Items(i->Index() + 1));
            if (next >= 0) {
                pos = next;
                break;
            }
        }
    }
    std::vector<TLxItemProp*> block;
    LxWalkSubtree(Item, [&](TLxItemProp* I) {
        block.push_back(I);
        return true;
    });
    FAllItems.Insert(pos, block.data(), static_cast<int>(block.size()));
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
    for (const TLxItemProp* i = Item; i; i = i->ParentItem()) {
        const TLxItemProps* coll = i->Collection();
        if (!coll) break;
        for (int k = i->Index() + 1; k < coll->Count(); ++k) {
            const int row = FVisibleItems.IndexOf(coll->Items(k));
            if (row >= 0) return row;
        }
    }
    return FVisibleItems.Count();
}

int TLxRowMap::SubtreeRowsEnd(const TLxItemProp* Item, int Start) const {
    const int n = FVisibleItems.Count();
    auto inSubtree = [&](int Row) {
        return FVisibleItems[Row] == Item || IsDescendantOf(FVisibleItems[Row], Item);
    };
    // A subtree's rows are one block: when the row before End belongs to
    // the subtree and the row at End does not, End is the block's end. The
    // two checks cost the depth of two items, not the length of the block.
    const int end = RowAfterSubtree(Item);
    if (end > Start && inSubtree(end - 1) && (end == n || !inSubtree(end))) return end;
    // Sibling blocks out of tree order (moved under a row-update lock):
    // take what follows Item in its subtree.
    int last = Start + 1;
    while (last < n && inSubtree(last))
        ++last;
    return last;
}

void TLxRowMap::InsertVisibleItem(TLxItemProp* Item) {
    if (FVisibleDirty) return;
    // The rows are the displayed items in pre-order: the item's row goes
    // directly before the first row that follows its place in the tree.
    FVisibleItems.Insert(RowAfterSubtree(Item), Item);
}

void TLxRowMap::RemoveSubtreeRows(TLxItemProp* Item) {
    if (FVisibleDirty) return;
    const int row = FVisibleItems.IndexOf(Item);
    if (row < 0) return;
    FVisibleItems.Erase(row, SubtreeRowsEnd(Item, row) - row);
}

bool TLxRowMap::SyncSubtreeRows(TLxItemProp* Item, bool Shown, int& TrackedRow) {
    if (FVisibleDirty) return false;
    // Without a row of its own no item of the subtree has one.
    int start = FVisibleItems.IndexOf(Item);
    if (start < 0 && !Shown) return false;
    std::vector<TLxItemProp*> rows;
    if (Shown) CollectShownRows(Item, rows);
    int end = 0;
    if (start >= 0)
        end = SubtreeRowsEnd(Item, start);
    else
        start = end = RowAfterSubtree(Item);
    const int delta = static_cast<int>(rows.size()) - (end - start);
    if (TrackedRow >= end) {
        TrackedRow += delta;
    } else if (TrackedRow >= start) {
        const auto it = std::find(rows.begin(), rows.end(), FVisibleItems[TrackedRow]);
        TrackedRow = it == rows.end() ? -1 : start + static_cast<int>(it - rows.begin());
    }
    FVisibleItems.Replace(start, end - start, rows);
    return true;
}

void TLxRowMap::UpdateItemRows(TLxItemProp* Item, bool ParentShown) {
    int untracked = -1;
    SyncSubtreeRows(Item, ParentShown && Item->IsRowVisible(), untracked);
}
