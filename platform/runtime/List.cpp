/*
 * Keeps untyped pointers in a std::vector. Every method that takes an index checks it with
 * CheckIndex and raises EListError when it is out of range. Insert alone also accepts Count as an
 * index, which appends. Remove and Extract search with IndexOf, so each acts only on the first
 * matching pointer.
 */
#include "platform/runtime/List.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

#include <algorithm>

void TList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError::IndexError(Index);
}

Pointer TList::Items(int Index) const {
    CheckIndex(Index);
    return FList[Index];
}

void TList::Put(int Index, Pointer Item) {
    CheckIndex(Index);
    FList[Index] = Item;
}

int TList::Add(Pointer Item) {
    FList.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, Pointer Item) {
    // Index may equal Count here, unlike CheckIndex.
    if (Index < 0 || Index > Count()) throw EListError::IndexError(Index);
    FList.insert(FList.begin() + Index, Item);
}

void TList::Delete(int Index) {
    CheckIndex(Index);
    FList.erase(FList.begin() + Index);
}

int TList::Remove(Pointer Item) {
    const int i = IndexOf(Item);
    // Returns -1 when the item is absent, otherwise the index it had.
    if (i >= 0) Delete(i);
    return i;
}

Pointer TList::Extract(Pointer Item) {
    const int i = IndexOf(Item);
    // An absent item gives nullptr.
    if (i < 0) return nullptr;
    Delete(i);
    return Item;
}

int TList::IndexOf(Pointer Item) const {
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TList::Clear() {
    FList.clear();
    // Releases the vector's storage as well, so Capacity drops after a Clear.
    FList.shrink_to_fit();
}

void TList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    Pointer item = FList[CurIndex];
    // The item is erased before it is reinserted, so it ends at NewIndex in the final list: A B C
    // with Move(0, 2) gives B C A.
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

void TList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[Index1], FList[Index2]);
}

void TList::Pack() {
    // Drops every nullptr entry and keeps the rest in order.
    FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end());
}

void TList::Assign(const TList& Source) {
    FList = Source.FList;
}

void TList::SetCapacity(int NewCapacity) {
    if (NewCapacity < Count())
        throw EListError(Format(RtlConsts::Tr(RtlConsts::SListCapacityError), NewCapacity));
    // reserve only grows storage, so a request below the current capacity but at least Count
    // leaves the capacity unchanged.
    FList.reserve(NewCapacity);
}
