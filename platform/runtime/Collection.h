#pragma once
// Owned collections: an ordered list of items of one item class. The
// collection owns its items; an item knows its collection and its index.
//
// Notifications (Notify) tell the collection about items added, extracting
// (before an item leaves, also when it is destroyed) and deleting (before the
// collection destroys an item by index). Change reports (Update) tell it that
// an item (or, with nullptr, the whole collection) changed; they are held
// back while the update counter is above zero, notifications never are.
//
// C++ note: virtual calls do not reach a derived class from a base
// destructor. A derived item class whose collection must see it whole when
// it leaves calls SetCollection(nullptr) in its own destructor; a derived
// collection whose Notify must run for destroyed items calls DestroyItems()
// in its own destructor.

#include "platform/runtime/Object.h"

#include <vector>

class TCollection;

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
public:
    TCollectionItem() = default;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;
    ~TCollectionItem() override;
    QString ClassName() const override { return QStringLiteral("TCollectionItem"); }

    TCollection* Collection() const { return FCollection; }
    // Leaves the current collection (if any) and joins Value at its end.
    virtual void SetCollection(TCollection* Value);
    int Index() const { return FIndex; }
    // Moves the item to another position in its collection (0 to Count - 1;
    // any other position raises EListError and moves nothing).
    virtual void SetIndex(int Value);
    int ID() const { return FID; }
    virtual QString GetDisplayName() const;
    QString DisplayName() const { return GetDisplayName(); }

protected:
    // Reports a change of this item (or the whole collection) unless the
    // collection's update counter is held.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FIndex = -1;
    int FID = 0;
};

// Factory of the item class of a collection.
using TCollectionItemClass = TCollectionItem* (*)(TCollection* Collection);

class TCollection : public TPersistent {
public:
    explicit TCollection(TCollectionItemClass ItemClass);
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;
    ~TCollection() override;
    QString ClassName() const override { return QStringLiteral("TCollection"); }

    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const;
    TCollectionItemClass ItemClass() const { return FItemClass; }
    virtual TPersistent* Owner() const { return nullptr; }

    virtual TCollectionItem* Add();
    // A new item at Index, 0 to Count; any other position raises EListError
    // before an item is made.
    virtual TCollectionItem* Insert(int Index);
    void Delete(int Index);
    virtual void Clear();
    TCollectionItem* FindItemID(int ID) const;

    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Copies the items of another collection: Clear, then for every source
    // item Add and Assign, inside BeginUpdate/EndUpdate.
    void Assign(const TPersistent* Source) override;

protected:
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    virtual void Update(TCollectionItem* Item);
    // A change of the whole collection, unless the update counter is held.
    void Changed();
    // Raises EListError unless Index is a position for a new item (0 to Count).
    void CheckInsertIndex(int Index) const;
    // Swaps two items in place, without notifications or reports.
    void SwapItems(int Index1, int Index2);
    // Destroys all items with the update counter held: notifications only.
    void DestroyItems();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void MoveItem(int CurIndex, int NewIndex);
    void Renumber(int From, int To);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
};

// A collection with an owner object.
class TOwnedCollection : public TCollection {
public:
    TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass)
        : TCollection(ItemClass), FOwner(AOwner) {}
    TPersistent* Owner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};
