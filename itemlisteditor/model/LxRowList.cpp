/*
 * Keeps a vector of item pointers and, once asked, a hash from item to position, so finding a row
 * needs no scan. MakeMap enters every item with stamp 0 and empties the shift log. Span edits then
 * update only the entries that come or go, and log how the items behind them move. IndexOf adds
 * each shift logged from an entry's stamp onward to its stored position.
 */
#include "itemlisteditor/model/LxRowList.h"

#include <algorithm>

void TLxRowList::Clear() {
    FItems.clear();
    DropMap();
}

void TLxRowList::MakeMap() const {
    FMap.clear();
    FMap.reserve(static_cast<qsizetype>(FItems.size()));
    for (int i = 0; i < Count(); ++i)
        FMap.insert(FItems[i], TEntry{i, 0});
    FShifts.clear();
    FMapped = true;
}

void TLxRowList::DropMap() const {
    if (!FMapped) return;
    FMap = {};
    FShifts.clear();
    FMapped = false;
}

void TLxRowList::LogShift(int At, int Delta) {
    if (static_cast<int>(FShifts.size()) >= MaxShifts) {
        DropMap();
        return;
    }
    FShifts.push_back(TShift{At, Delta});
}

int TLxRowList::IndexOf(const TLxItemProp* Item) const {
    if (FItems.empty()) return -1;
    if (!FMapped) MakeMap();
    const auto it = FMap.constFind(Item);
    if (it == FMap.cend()) return -1;
    int pos = it->Pos;
    // For example, an item entered at 10 with stamp 0 reads 13 after 3 items are inserted at 5;
    // shifts logged before its entry are skipped.
    for (size_t k = it->Stamp; k < FShifts.size(); ++k)
        if (pos >= FShifts[k].At) pos += FShifts[k].Delta;
    return pos;
}

void TLxRowList::Insert(int At, TLxItemProp* const* First, int Count) {
    if (Count <= 0) return;
    At = std::clamp(At, 0, this->Count());
    const bool atEnd = At == this->Count();
    FItems.insert(FItems.begin() + At, First, First + Count);
    if (!FMapped) return;
    // Entering a large part of the list item by item costs more than
    // mapping the whole list afresh when it is next asked.
    if (Count * 4 > this->Count()) {
        DropMap();
        return;
    }
    // Appending moves no item, so no shift is logged; LogShift may drop the map, hence the second
    // check.
    if (!atEnd) {
        LogShift(At, Count);
        if (!FMapped) return;
    }
    // The stamp is taken after the shift, so the new items' positions are not moved by their own
    // insertion.
    const int stamp = static_cast<int>(FShifts.size());
    for (int i = 0; i < Count; ++i)
        FMap.insert(First[i], TEntry{At + i, stamp});
}

void TLxRowList::Erase(int At, int Count) {
    Count = std::min(Count, this->Count() - At);
    if (At < 0 || Count <= 0) return;
    const bool atEnd = At + Count == this->Count();
    // Entries are removed before the vector shrinks, because their pointers are read from it.
    if (FMapped) {
        if (Count * 4 > this->Count())
            DropMap();
        else
            for (int i = At; i < At + Count; ++i)
                FMap.remove(FItems[i]);
    }
    FItems.erase(FItems.begin() + At, FItems.begin() + At + Count);
    // The shift uses positions from before the erase: erasing 2 items at 3 moves every item from 5
    // on by -2.
    if (FMapped && !atEnd) LogShift(At + Count, -Count);
}

void TLxRowList::Replace(int At, int Count, const std::vector<TLxItemProp*>& Span) {
    At = std::clamp(At, 0, this->Count());
    Count = std::clamp(Count, 0, this->Count() - At);
    const int spanCount = static_cast<int>(Span.size());
    int head = 0;
    while (head < Count && head < spanCount && FItems[At + head] == Span[head])
        ++head;
    int tail = 0;
    while (tail < Count - head && tail < spanCount - head &&
           FItems[At + Count - 1 - tail] == Span[spanCount - 1 - tail])
        ++tail;
    const int old = Count - head - tail;
    const int fresh = spanCount - head - tail;
    const int from = At + head;
    if (old == fresh) {
        // Same length: the items change in place and nothing moves.
        if (FMapped && old * 4 > this->Count()) DropMap();
        const int stamp = static_cast<int>(FShifts.size());
        // All old entries go before any new one is entered; for a span that swaps B and C,
        // removing C after entering it would lose C's new entry.
        for (int i = 0; i < old; ++i) {
            if (FMapped) FMap.remove(FItems[from + i]);
            FItems[from + i] = Span[head + i];
        }
        if (FMapped)
            for (int i = 0; i < old; ++i)
                FMap.insert(Span[head + i], TEntry{from + i, stamp});
        return;
    }
    Erase(from, old);
    Insert(from, Span.data() + head, fresh);
}
