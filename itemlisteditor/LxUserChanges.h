#pragma once
// What the grid component tells of the changes a user makes to the item
// tree through it: edited cells, rows added and rows deleted. An undo
// history (TLxItemUndo) listens to it; set one listener on the component
// with SetUserChangeListener.
//
// Every report of a user change comes inside a bracket BeginUserChange /
// EndUserChange, the same bracket that gives the tree's reports their
// origin TLxChangeOrigin::User (TLxUserChangeScope). Brackets may nest; the
// end comes also when the change raised. Items that join or leave the tree
// reach a listener that is also one of the tree's item listeners, with
// their origin: a listener learns there that the program itself reshaped
// the tree (a file was loaded).

#include "itemlisteditor/model/LxItemOwner.h"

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
};

// Brackets a user change: the tree's reports meanwhile have the origin
// User, and Listener (which may be nullptr) hears the bracket.
class TLxUserChangeScope {
public:
    TLxUserChangeScope(TLxItemOwner* Owner, TLxUserChangeListener* Listener)
        : FOrigin(Owner, TLxChangeOrigin::User), FListener(Listener) {
        if (FListener) FListener->BeginUserChange();
    }
    ~TLxUserChangeScope() {
        if (FListener) FListener->EndUserChange();
    }
    TLxUserChangeScope(const TLxUserChangeScope&) = delete;
    TLxUserChangeScope& operator=(const TLxUserChangeScope&) = delete;

private:
    TLxChangeOriginScope FOrigin;
    TLxUserChangeListener* FListener;
};
