#include "itemlisteditor/model/LxRowList.h"

#include <algorithm>

void TLxRowList::Clear() {
    FItems.clear();
    DropMap();
}

void TLxRowList::MakeMap() const {
    FMap.clear();
    FMap.reserve(static_cast<qsizetype>(FItems.size()));
    for (int I = 0; I < Count(); ++I)
        FMap.insert(FItems[I], TEntry{I, 0});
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
    const auto It = FMap.constFind(Item);
    if (It == FMap.cend()) return -1;
    int Pos = It->Pos;
    for (size_t K = It->Stamp; K < FShifts.size(); ++K)
        if (Pos >= FShifts[K].At) Pos += FShifts[K].Delta;
    return Pos;
}

void TLxRowList::Insert(int At, TLxItemProp* const* First, int Count) {
    if (Count <= 0) return;
    At = std::clamp(At, 0, this->Count());
    const bool AtEnd = At == this->Count();
    FItems.insert(FItems.begin() + At, First, First + Count);
    if (!FMapped) return;
    // Entering a large part of the list item by item costs more than
    // mapping the whole list afresh when it is next asked.
    if (Count * 4 > this->Count()) {
        DropMap();
        return;
    }
    if (!AtEnd) {
        LogShift(At, Count);
        if (!FMapped) return;
    }
    const int Stamp = static_cast<int>(FShifts.size());
    for (int I = 0; I < Count; ++I)
        FMap.insert(First[I], TEntry{At + I, Stamp});
}

void TLxRowList::Erase(int At, int Count) {
    Count = std::min(Count, this->Count() - At);
    if (At < 0 || Count <= 0) return;
    const bool AtEnd = At + Count == this->Count();
    if (FMapped) {
        if (Count * 4 > this->Count())
            DropMap();
        else
            for (int I = At; I < At + Count; ++I)
                FMap.remove(FItems[I]);
    }
    FItems.erase(FItems.begin() + At, FItems.begin() + At + Count);
    if (FMapped && !AtEnd) LogShift(At + Count, -Count);
}

void TLxRowList::Replace(int At, int Count, const std::vector<TLxItemProp*>& Span) {
    At = std::clamp(At, 0, this->Count());
    Count = std::clamp(Count, 0, this->Count() - At);
    const int New = static_cast<int>(Span.size());
    int Head = 0;
    while (Head < Count && Head < New && FItems[At + Head] == Span[Head])
        ++Head;
    int Tail = 0;
    while (Tail < Count - Head && Tail < New - Head &&
           FItems[At + Count - 1 - Tail] == Span[New - 1 - Tail])
        ++Tail;
    const int Old = Count - Head - Tail;
    const int Fresh = New - Head - Tail;
    const int From = At + Head;
    if (Old == Fresh) {
        // Same length: the items change in place and nothing moves.
        if (FMapped && Old * 4 > this->Count()) DropMap();
        const int Stamp = static_cast<int>(FShifts.size());
        for (int I = 0; I < Old; ++I) {
            if (FMapped) FMap.remove(FItems[From + I]);
            FItems[From + I] = Span[Head + I];
        }
        if (FMapped)
            for (int I = 0; I < Old; ++I)
                FMap.insert(Span[Head + I], TEntry{From + I, Stamp});
        return;
    }
    Erase(From, Old);
    Insert(From, Span.data() + Head, Fresh);
}
