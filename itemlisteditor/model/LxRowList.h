#pragma once
// TLxRowList: a flat list of items (the component's rows, or all items in
// pre-order) with a map from item to position, so that finding an item's
// row takes constant time however long the list is.
//
// The map is made on the first question after the list was rebuilt, so a
// rebuild that nobody asks about costs no more than filling the vector. Once
// made, it follows span insertions and removals: the items that come or go
// are entered or dropped, and the shift of the items behind them is written
// to a short log that lookups apply, instead of renumbering every item
// behind the change. When the log grows long, or a change touches a large
// part of the list, the map is dropped and made again on the next question.
// The list never owns its items.

#include <QHash>
#include <vector>

class TLxItemProp;

class TLxRowList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    TLxItemProp* operator[](int Index) const { return FItems[Index]; }
    const std::vector<TLxItemProp*>& Items() const { return FItems; }

    // Whole-list changes; the map is dropped.
    void Clear();
    void Reserve(int Count) { FItems.reserve(Count); }
    // Appends during a rebuild (after Clear).
    void Append(TLxItemProp* Item) { FItems.push_back(Item); }

    // Position of Item, -1 when it is not in the list.
    int IndexOf(const TLxItemProp* Item) const;
    bool Contains(const TLxItemProp* Item) const { return IndexOf(Item) >= 0; }

    // Inserts Count items at At (clamped to 0..Count()).
    void Insert(int At, TLxItemProp* const* First, int Count);
    void Insert(int At, TLxItemProp* Item) { Insert(At, &Item, 1); }
    // Removes Count items from At on.
    void Erase(int At, int Count);
    // Replaces the Count items from At on by the items of Span, changing only
    // the part that differs (the common head and tail stay in place).
    void Replace(int At, int Count, const std::vector<TLxItemProp*>& Span);

private:
    // Items at or after At (in the positions of the time the shift was
    // logged) moved by Delta.
    struct TShift {
        int At;
        int Delta;
    };
    // A mapped item: its position when entered, and the number of shifts
    // logged before that, which do not apply to it.
    struct TEntry {
        int Pos;
        int Stamp;
    };
    static constexpr int MaxShifts = 64;

    void MakeMap() const;
    void DropMap() const;
    // Logs a shift; drops the map when the log is full.
    void LogShift(int At, int Delta);

    std::vector<TLxItemProp*> FItems;
    mutable QHash<const TLxItemProp*, TEntry> FMap;
    mutable std::vector<TShift> FShifts;
    mutable bool FMapped = false;
};
