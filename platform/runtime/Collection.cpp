/*
 * Keeps the item vector and each item's collection pointer, index and ID in step: items join
 * through InsertItem and leave through RemoveItem, both reached from TCollectionItem, so deleting
 * an item is enough to take it out of the vector. A move rotates the vector and renumbers just the
 * span it touched. The update counter holds back Update calls until EndUpdate brings it to zero,
 * while Notify is called at once.
 */
#include "platform/runtime/Collection.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ScopeGuard.h"

#include <algorithm>

// ---------------------------------------------------------- TCollectionItem

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    // Leaving first keeps the item in one collection at a time; joining puts it last with a fresh
    // ID.
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

void TCollectionItem::SetIndex(int Value) {
    if (!FCollection) return;
    const int cur = FIndex;
    // An item outside any collection ignores every index; inside one, the range check comes before
    // any move.
    if (Value < 0 || Value >= FCollection->Count()) throw EListError::IndexError(Value);
    if (cur != Value) {
        FCollection->MoveItem(cur, Value);
        Changed(true);
    }
}

QString TCollectionItem::GetDisplayName() const {
    return ClassName();
}

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(AllItems ? nullptr : this);
}

// -------------------------------------------------------------- TCollection

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
    DestroyItems();
}

void TCollection::DestroyItems() {
    if (FItems.empty()) return;
    ++FUpdateCount;
    // Each delete removes the last element through the destructor, so no other item shifts and
    // Renumber has nothing to do.
    while (!FItems.empty())
        delete FItems.back();
    // Lowered directly, not through EndUpdate, so destroying the items reports no change.
    --FUpdateCount;
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError::IndexError(Index);
    return FItems[Index];
}

TCollectionItem* TCollection::Add() {
    TCollectionItem* item = FItemClass(this);
    if (item->Collection() != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int Index) {
    // Checked before the item is made, so a bad position changes nothing.
    CheckInsertIndex(Index);
    // Made at the end, then moved: with Count 3, Insert(1) makes it at 3 and moves it to 1,
    // shifting old items 1 and 2 to 2 and 3.
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::CheckInsertIndex(int Index) const {
    if (Index < 0 || Index > Count()) throw EListError::IndexError(Index);
}

void TCollection::Delete(int Index) {
    TCollectionItem* item = Items(Index);
    // cnDeleting goes out before the destructor's RemoveItem sends cnExtracting.
    Notify(item, TCollectionNotification::cnDeleting);
    delete item;
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    TUpdateScope update(*this);
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : FItems)
        if (item->FID == ID) return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    // Only the outermost EndUpdate reports, as one change of the whole collection.
    if (--FUpdateCount == 0) Changed();
}

void TCollection::Assign(const TPersistent* Source) {
    if (auto src = dynamic_cast<const TCollection*>(Source)) {
        // Without this, Clear would empty the source before it is copied.
        if (src == this) return;
        TUpdateScope update(*this);
        Clear();
        for (TCollectionItem* s : src->FItems)
            Add()->Assign(s);
        return;
    }
    TPersistent::Assign(Source);
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::SwapItems(int Index1, int Index2) {
    TCollectionItem* a = Items(Index1);
    TCollectionItem* b = Items(Index2);
    FItems[Index1] = b;
    FItems[Index2] = a;
    b->FIndex = Index1;
    a->FIndex = Index2;
}

void TCollection::InsertItem(TCollectionItem* Item) {
    Item->FCollection = this;
    Item->FIndex = Count();
    Item->FID = FNextID++;
    FItems.push_back(Item);
    Notify(Item, TCollectionNotification::cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, TCollectionNotification::cnExtracting);
    const int index = Item->FIndex;
    FItems.erase(FItems.begin() + index);
    // Removing index 1 of four items moves the old items 2 and 3 down; Renumber(1, 2) gives them
    // indexes 1 and 2.
    Renumber(index, Count() - 1);
    Item->FCollection = nullptr;
    Item->FIndex = -1;
    Changed();
}

void TCollection::MoveItem(int CurIndex, int NewIndex) {
    TCollectionItem* item = FItems[CurIndex];
    // Moving up from 1 to 3 turns [A,B,C,D] into [A,C,D,B]; moving down from 3 to 1 turns it into
    // [A,D,B,C].
    if (NewIndex > CurIndex)
        std::rotate(FItems.begin() + CurIndex, FItems.begin() + CurIndex + 1,
                    FItems.begin() + NewIndex + 1);
    else
        std::rotate(FItems.begin() + NewIndex, FItems.begin() + CurIndex,
                    FItems.begin() + CurIndex + 1);
    (void)item;
    Renumber(std::min(CurIndex, NewIndex), std::max(CurIndex, NewIndex));
}

void TCollection::Renumber(int From, int To) {
    for (int i = From; i <= To && i < Count(); ++i)
        FItems[i]->FIndex = i;
}
