#pragma once
// What the item model requires of the editor that owns its top collection.
// The grid component implements it; TLxItemTree is a headless owner for
// tests and tools. Items never reach the widget any other way.

#include "itemlisteditor/model/LxTypes.h"
#include "platform/runtime/Collection.h"
#include "platform/runtime/Font.h"

class TLxItemProp;
class TLxItemProps;

// Hears the tree's notifications and change reports after the owner: a
// document that keeps a file's layout learns from it which items came,
// went or changed. An owner has one listener at most.
class TLxItemListener {
public:
    virtual ~TLxItemListener() = default;
    // cnAdded, cnExtracting (also for every item destroyed) and cnDeleting.
    virtual void ItemNotified(TLxItemProp* Item, TCollectionNotification Action) = 0;
    // Item changed; nullptr: a collection changed as a whole.
    virtual void ItemUpdated(TLxItemProp* Item) = 0;
};

// A pure interface: the grid component is already a TPersistent through the
// draw grid, so the owner interface adds no second object base. The model
// reaches it from a collection's owner with a cross-cast, and reaches the
// owner as an object (the Sender of events) through Object().
class TLxItemOwner {
public:
    virtual ~TLxItemOwner() = default;

    // The owner as an object: the Sender of the events the model raises.
    virtual TObject* Object() = 0;

    // The top collection of the tree.
    virtual TLxItemProps* Items() const = 0;

    // Settings.
    virtual QString PathDelimiter() const = 0;
    virtual TILEPropOptions PropertyOptions() const = 0;
    virtual TILEDisplayOptions DisplayOptions() const = 0;
    virtual bool ArrangeByCategory() const = 0;
    // Name comparison of the whole tree (see LxCompareNames).
    virtual int CompareNames(const QString& S1, const QString& S2) const = 0;
    // True while CompareNames is LxCompareNames (with or without case): the
    // collections then find names through an index. An owner that compares
    // names by another rule returns False, and lookups scan the siblings.
    virtual bool CompareNamesByLocale() const { return true; }
    // Fonts new items take and inherited fonts come from.
    virtual TFont* Font() const = 0;
    virtual TFont* CategoryFont() const = 0;
    virtual TFont* ValueFont() const = 0;

    // The flat lists: all items in pre-order, and the items on visible rows.
    virtual int AllItemCount() const = 0;
    virtual TLxItemProp* AllItems(int Index) const = 0;
    virtual int VisibleItemCount() const = 0;
    virtual TLxItemProp* VisibleItems(int Index) const = 0;
    // Positions of an item in those lists, -1 when absent. The defaults
    // scan the lists; an owner with an index answers faster.
    virtual int IndexOfAllItem(const TLxItemProp* Item) const;
    virtual int IndexOfVisibleItem(const TLxItemProp* Item) const;

    // The item at the current cell, and the grid quantities of the
    // logical view (lvCol: current logical column; lvColCount: 1 + values).
    virtual TLxItemProp* CurrentItem() const = 0;
    virtual int GetLogical(TLxLogicalValue Which) const = 0;

    // Factory of every item collection of the tree: a TLxItemProps owned by
    // Owner (this owner or an item) with item class TLxItemProp.
    virtual TLxItemProps* CreateItems(TPersistent* Owner) = 0;

    // Reports from the tree.
    virtual void ItemNotify(TLxItemProp* Item, TCollectionNotification Action) = 0;
    // Item changed; nullptr: a collection of the tree changed as a whole.
    virtual void ItemsUpdate(TLxItemProp* Item) = 0;
    // Item is the top-level item whose subtree's rows may have changed.
    virtual void ItemShowStateChanged(TLxItemProp* Item) = 0;
    // The tree is about to change: hide the in-place editor.
    virtual void ItemsChanging() = 0;
    // True while the editor holds its row-update lock.
    virtual bool RowUpdateLocked() const = 0;

    // Repaint requests.
    virtual void InvalidateAll() = 0;
    virtual void InvalidateItem(TLxItemProp* Item) = 0;

    // Categories: the category item under which Item (about to be named
    // NewName) belongs, or nullptr.
    virtual TLxItemProp* Categorize(TLxItemProp* Item, const QString& NewName) = 0;

    // The editor's own validate handler (empty when not assigned).
    virtual const TLxOnValidateEvent& OnValidateHandler() const = 0;

    // The listener, nullptr when none. The model reports through
    // ReportNotify and ReportUpdate, which tell the owner, then the listener.
    TLxItemListener* ItemListener() const { return FItemListener; }
    void SetItemListener(TLxItemListener* Listener) { FItemListener = Listener; }
    void ReportNotify(TLxItemProp* Item, TCollectionNotification Action) {
        ItemNotify(Item, Action);
        if (FItemListener) FItemListener->ItemNotified(Item, Action);
    }
    void ReportUpdate(TLxItemProp* Item) {
        ItemsUpdate(Item);
        if (FItemListener) FItemListener->ItemUpdated(Item);
    }

private:
    TLxItemListener* FItemListener = nullptr;
};
