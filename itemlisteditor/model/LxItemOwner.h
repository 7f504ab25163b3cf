#pragma once
// What the item model requires of the editor that owns its top collection.
// The grid component implements it; TLxItemTree is a headless owner for
// tests and tools. Items never reach the widget any other way.

#include "itemlisteditor/model/LxTypes.h"
#include "platform/runtime/Collection.h"
#include "platform/runtime/Font.h"

#include <vector>

class TLxItemProp;
class TLxItemProps;

// Where a change of the tree starts. Every report carries the origin of
// the change it belongs to, set once where the change starts by a
// TLxChangeOriginScope on the owner:
//   Program  the program's own code (a load, a value set from code); the
//            origin of anything outside a bracket;
//   User     what the user does through the grid component (typing in a
//            cell, a pick-list choice, rows added, deleted or dragged);
//   Replay   an undo history undoing or redoing a step.
enum class TLxChangeOrigin : quint8 { Program, User, Replay };

// Hears the tree's notifications and change reports after the owner: a
// document that keeps a file's layout learns from it which items came,
// went or changed; an undo history learns that the program reshaped the
// tree; an edit session keeps its modified state. An owner has any number
// of listeners, told in the order they were added.
class TLxItemListener {
public:
    virtual ~TLxItemListener() = default;
    // cnAdded, cnExtracting (also for every item destroyed) and cnDeleting.
    virtual void ItemNotified(TLxItemProp* Item, TCollectionNotification Action,
                              TLxChangeOrigin Origin) = 0;
    // Item changed; nullptr: a collection changed as a whole.
    virtual void ItemUpdated(TLxItemProp* Item, TLxChangeOrigin Origin) = 0;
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

    // The listeners. A listener added twice is told once; one removed
    // while a report is on its way hears no more of it. The model reports
    // through ReportNotify and ReportUpdate, which tell the owner, then
    // each listener, with the current origin.
    void AddItemListener(TLxItemListener* Listener);
    void RemoveItemListener(TLxItemListener* Listener);
    bool HasItemListener(const TLxItemListener* Listener) const;
    void ReportNotify(TLxItemProp* Item, TCollectionNotification Action) {
        ItemNotify(Item, Action);
        if (!FItemListeners.empty()) TellListeners(Item, &Action);
    }
    void ReportUpdate(TLxItemProp* Item) {
        ItemsUpdate(Item);
        if (!FItemListeners.empty()) TellListeners(Item, nullptr);
    }

    // The origin of the change under way (see TLxChangeOrigin).
    TLxChangeOrigin ChangeOrigin() const { return FOrigin; }

private:
    friend class TLxChangeOriginScope;
    // Action nullptr: an update.
    void TellListeners(TLxItemProp* Item, const TCollectionNotification* Action);

    std::vector<TLxItemListener*> FItemListeners;
    // Reports on their way: removed listeners are blanked, not erased,
    // until the last one is done.
    int FTelling = 0;
    TLxChangeOrigin FOrigin = TLxChangeOrigin::Program;
};

// Sets the origin of the changes made while it lives; nested brackets
// restore the outer origin when they end.
class TLxChangeOriginScope {
public:
    TLxChangeOriginScope(TLxItemOwner* Owner, TLxChangeOrigin Origin)
        : FOwner(Owner), FSaved(Owner ? Owner->FOrigin : TLxChangeOrigin::Program) {
        if (FOwner) FOwner->FOrigin = Origin;
    }
    ~TLxChangeOriginScope() {
        if (FOwner) FOwner->FOrigin = FSaved;
    }
    TLxChangeOriginScope(const TLxChangeOriginScope&) = delete;
    TLxChangeOriginScope& operator=(const TLxChangeOriginScope&) = delete;

private:
    TLxItemOwner* FOwner;
    TLxChangeOrigin FSaved;
};
