#pragma once
// What the grid component tells of the changes a user makes to the item
// tree through it: edited cells, rows added and rows deleted. An undo
// history (TLxItemUndo) listens to it; set one listener on the component
// with SetUserChangeListener.
//
// Every report of a user change comes inside a bracket BeginUserChange /
// EndUserChange. Brackets may nest; the end comes also when the change
// raised. The component reports items that join or leave the tree at all
// times (TreeNotified), so that a listener learns that the program itself
// reshaped the tree (a file was loaded) when that happens outside a bracket.

#include "platform/runtime/Collection.h"

#include <memory>

class TLxItemProp;

class TLxUserChangeListener {
public:
    virtual ~TLxUserChangeListener() = default;

    virtual void BeginUserChange() = 0;
    virtual void EndUserChange() = 0;

    // Edited text is about to reach Item's cell in logical column Column
    // (0: the name), and has reached it. Typing reports every key; the
    // pairs of one cell belong together until CellEditEnded.
    virtual void CellChanging(TLxItemProp* Item, int Column) = 0;
    virtual void CellChanged(TLxItemProp* Item, int Column) = 0;
    // The edit of the current cell is complete (Enter, the cell was left,
    // the editor closed, a pick-list choice, the ellipsis button's result):
    // the next change of a cell is a new one.
    virtual void CellEditEnded() = 0;

    // The user added Item, an empty row.
    virtual void ItemAdded(TLxItemProp* Item) = 0;
    // The user deletes Item with its subtree. A listener that returns true
    // takes the item: it leaves the tree whole, as an item that moves
    // does, and ItemTaken hands it over, to be put back if the deletion is
    // undone. Otherwise the item is destroyed and ItemDeleted follows.
    virtual bool ItemDeleting(TLxItemProp* Item) = 0;
    virtual void ItemTaken(std::unique_ptr<TLxItemProp> Item) = 0;
    virtual void ItemDeleted() = 0;
    // The user dragged a row: the top-level items at FromIndex and ToIndex
    // exchanged places (done again, the exchange puts them back).
    virtual void ItemsExchanged(int FromIndex, int ToIndex) = 0;

    // Item joined (cnAdded) or is leaving (cnExtracting) the tree, whoever
    // made the change.
    virtual void TreeNotified(TLxItemProp* Item, TCollectionNotification Action) = 0;
};

// Brackets a user change for a listener that may be nullptr.
class TLxUserChangeScope {
public:
    explicit TLxUserChangeScope(TLxUserChangeListener* Listener) : FListener(Listener) {
        if (FListener) FListener->BeginUserChange();
    }
    ~TLxUserChangeScope() {
        if (FListener) FListener->EndUserChange();
    }
    TLxUserChangeScope(const TLxUserChangeScope&) = delete;
    TLxUserChangeScope& operator=(const TLxUserChangeScope&) = delete;

private:
    TLxUserChangeListener* FListener;
};
