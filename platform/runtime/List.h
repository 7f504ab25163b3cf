#pragma once
// TList: a growable list of untyped pointers. Indexes are checked; a bad
// index raises EListError "List index out of bounds (%d)".

#include "platform/runtime/Object.h"

#include <vector>

using Pointer = void*;

class TList : public TObject {
public:
    QString ClassName() const override { return QStringLiteral("TList"); }

    int Count() const { return static_cast<int>(FList.size()); }
    Pointer Items(int Index) const;
    Pointer operator[](int Index) const { return Items(Index); }
    void Put(int Index, Pointer Item);

    int Add(Pointer Item);
    void Insert(int Index, Pointer Item);
    void Delete(int Index);
    int Remove(Pointer Item);
    Pointer Extract(Pointer Item);
    int IndexOf(Pointer Item) const;
    void Clear();
    void Move(int CurIndex, int NewIndex);
    void Exchange(int Index1, int Index2);
    Pointer First() const { return Items(0); }
    Pointer Last() const { return Items(Count() - 1); }
    void Pack();
    void Assign(const TList& Source);

    int Capacity() const { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int NewCapacity);

    // Direct access for loops that walk the whole list.
    const std::vector<Pointer>& List() const { return FList; }

protected:
    void CheckIndex(int Index) const;

private:
    std::vector<Pointer> FList;
};
