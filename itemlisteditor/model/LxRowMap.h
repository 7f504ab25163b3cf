#pragma once
// TLxRowMap: the flat lists beside an item tree, and how they follow its
// changes. The grid component and the headless item tree (TLxItemTree) both
// keep theirs in one of these; neither touches the lists directly.
//
// What the lists hold:
//   - The all-items list holds every item of the tree in pre-order, hidden,
//     collapsed-away and read-only ones included. Entry i is the item whose
//     AbsoluteIndex is i.
//   - The visible list holds the items that have a row, in pre-order: an
//     item has a row when it can show (CanShow) and every ancestor can show
//     and is expanded (IsRowVisible). Entry i is on logical data row i.
//   - Each list has a map from item to position (TLxRowList); a position
//     asked for is the item's index in the list, -1 when it is not there.
//
// When the all-items list is dirty: after items came or went (MarkAllItems)
// the list is not edited but dropped, and only its length is kept
// (AllItemCount stays right). The next read of an item or a position walks
// the tree once, however many items came or went before it. A whole-tree
// change marks it dirty the same way.
//
// When the visible list is dirty: only after MarkVisibleItems (a change that
// was not followed step by step, e.g. inside an update bracket of the
// headless tree). Any read walks the rows afresh first; the steps below
// leave a dirty list alone, since the walk will see their change anyway.
// The grid component walks at once instead (CollectVisibleItems), so its
// visible list is never dirty.
//
// How positions follow changes: the steps below change only the rows of
// one subtree, which form one block of the visible list (the rows of the
// subtree's items are consecutive, starting at the subtree's top). The
// block is replaced by a walk of the subtree that skips hidden and
// collapsed parts, so a change costs the rows it changes plus the depth of
// the tree, not the length of the list; the rows behind the block keep
// their order and their positions shift by the change of the block's
// length (TLxRowList logs the shift instead of renumbering them).
//
// Inside an update bracket of the top collection the tree reports a move
// within a collection (SetIndex, sorting) only when the bracket ends: until
// then the order of the lists may lag behind the tree; their length and
// the items they hold stay right.
//
// The map never owns items. An item that leaves the tree must leave the
// visible list before it goes (RemoveSubtreeRows on its extraction), and
// marks the all-items list dirty.

#include "itemlisteditor/model/LxRowList.h"

#include <vector>

class TLxItemProp;
class TLxItemProps;

class TLxRowMap {
public:
    // The top collection of the tree the lists follow; null while there is
    // none. Setting it leaves both lists to be walked afresh.
    void SetRoot(const TLxItemProps* Root);
    // Both lists empty and up to date, the root forgotten: for teardown,
    // where items go one by one and need not be looked up.
    void Clear();

    // --- All items, in pre-order ------------------------------------------
    int AllItemCount() const { return FAllDirty ? FAllCount : FAllItems.Count(); }
    // Index must be in 0..AllItemCount()-1.
    TLxItemProp* AllItems(int Index) const {
        EnsureAllItems();
        return FAllItems[Index];
    }
    int IndexOfAllItem(const TLxItemProp* Item) const;
    bool AllItemsDirty() const { return FAllDirty; }
    // Items came (Delta > 0) or went (Delta < 0), or the tree changed as a
    // whole (Delta 0): the list is left to be walked when next read.
    void MarkAllItems(int Delta);
    // Enters Item and its subtree at their pre-order place (Item is in the
    // tree already). A dirty list only counts them.
    void InsertAllItem(TLxItemProp* Item);

    // --- Visible rows, in pre-order -----------------------------------------
    int VisibleItemCount() const {
        EnsureVisibleItems();
        return FVisibleItems.Count();
    }
    // Index must be in 0..VisibleItemCount()-1.
    TLxItemProp* VisibleItems(int Index) const {
        EnsureVisibleItems();
        return FVisibleItems[Index];
    }
    int IndexOfVisibleItem(const TLxItemProp* Item) const {
        EnsureVisibleItems();
        return FVisibleItems.IndexOf(Item);
    }
    bool HasRow(const TLxItemProp* Item) const { return IndexOfVisibleItem(Item) >= 0; }
    bool VisibleItemsDirty() const { return FVisibleDirty; }
    // The rows changed in a way not followed step by step: they are walked
    // when next read.
    void MarkVisibleItems() { FVisibleDirty = true; }
    // Walks the rows afresh now.
    void CollectVisibleItems();
    // Gives Item (whose descendants have no rows) its row.
    void InsertVisibleItem(TLxItemProp* Item);
    // Removes the rows of Item's subtree (none when Item has no row).
    void RemoveSubtreeRows(TLxItemProp* Item);
    // Brings the rows of Item's subtree in step with the tree: Shown tells
    // whether Item itself has a row. TrackedRow, a data row, follows its
    // item (-1 when that item loses its row). False when the subtree had no
    // rows and has none, or the list is dirty (nothing to follow).
    bool SyncSubtreeRows(TLxItemProp* Item, bool Shown, int& TrackedRow);
    // The same without a tracked row; Item has a row when ParentShown and
    // it can show below expanded parents.
    void UpdateItemRows(TLxItemProp* Item, bool ParentShown);

private:
    void EnsureAllItems() const {
        if (FAllDirty) WalkAllItems();
    }
    void EnsureVisibleItems() const {
        if (FVisibleDirty) WalkVisibleItems();
    }
    void WalkAllItems() const;
    void WalkVisibleItems() const;
    // The row of the first item after Item's subtree (in pre-order) that has
    // a row: where rows of Item's subtree end, or would be inserted.
    int RowAfterSubtree(const TLxItemProp* Item) const;
    // End of the rows of Item's subtree, Item being on row Start.
    int SubtreeRowsEnd(const TLxItemProp* Item, int Start) const;

    const TLxItemProps* FRoot = nullptr;
    mutable TLxRowList FAllItems;
    // FAllItems is to be walked; FAllCount is its length meanwhile.
    mutable bool FAllDirty = false;
    int FAllCount = 0;
    mutable TLxRowList FVisibleItems;
    mutable bool FVisibleDirty = false;
};
