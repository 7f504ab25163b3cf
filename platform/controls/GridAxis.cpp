/*
 * Implements the axis: a count kept at least 1, a fixed count that the constructor, SetCount and
 * Delete keep below it, a default size, and a size vector that stays empty until SetSize first
 * gives a cell its own size and then holds one entry per cell. Size, Extent, Move and Delete
 * branch on whether that vector is empty; SetDefaultSize empties it again.
 */
#include "platform/controls/GridAxis.h"

#include <algorithm>

TGridAxis::TGridAxis(int Count, int Fixed, int DefaultSize)
    : FCount(std::max(1, Count)), FFixed(std::clamp(Fixed, 0, FCount - 1)),
      FDefaultSize(std::max(0, DefaultSize)) {}

int TGridAxis::Size(int Index) const {
    if (FSizes.empty() || Index < 0 || Index >= FCount) return FDefaultSize;
    return FSizes[Index];
}

int TGridAxis::Extent(int LineWidth) const {
    // Uniform: 10 cells of 24 with line width 1 give 10 * 25 = 250.
    if (FSizes.empty()) return FCount * (FDefaultSize + LineWidth);
    int total = 0;
    for (int size : FSizes)
        total += size + LineWidth;
    return total;
}

bool TGridAxis::SetCount(int Value) {
    Value = std::max(1, Value);
    if (Value == FCount) return false;
    if (Value <= FFixed) FFixed = Value - 1;
    if (!FSizes.empty()) FSizes.resize(Value, FDefaultSize);
    FCount = Value;
    return true;
}

bool TGridAxis::SetFixed(int Value) {
    if (Value == FFixed) return false;
    FFixed = Value;
    return true;
}

bool TGridAxis::SetSize(int Index, int Value) {
    Value = std::max(0, Value);
    if (Size(Index) == Value) return false;
    // The first cell to differ makes the vector, every other cell at the default.
    if (FSizes.empty()) FSizes.assign(FCount, FDefaultSize);
    FSizes[Index] = Value;
    return true;
}

bool TGridAxis::SetDefaultSize(int Value) {
    Value = std::max(0, Value);
    // Unchanged only when the default stays and no cell had its own size.
    const bool same = FDefaultSize == Value && std::all_of(FSizes.begin(), FSizes.end(),
                                                           [Value](int S) { return S == Value; });
    FDefaultSize = Value;
    FSizes.clear();
    return !same;
}

void TGridAxis::Delete(int Index) {
    if (!FSizes.empty()) FSizes.erase(FSizes.begin() + Index);
    // The only cell stays; with its size gone it has the default size (an
    // axis of one cell keeps no sizes).
    if (FCount > 1) {
        --FCount;
        if (FCount <= FFixed) FFixed = FCount - 1;
    }
}

void TGridAxis::Move(int FromIndex, int ToIndex) {
    if (FSizes.empty() || FromIndex == ToIndex) return;
    const int size = FSizes[FromIndex];
    FSizes.erase(FSizes.begin() + FromIndex);
    FSizes.insert(FSizes.begin() + ToIndex, size);
}

// Move(1, 4): index 1 goes to 4, indexes 2..4 shift down by one (3 becomes 2), index 5 stays.
int TGridAxis::MovedIndex(int Index, int FromIndex, int ToIndex) {
    if (Index == FromIndex) return ToIndex;
    if (FromIndex < ToIndex && Index > FromIndex && Index <= ToIndex) return Index - 1;
    if (FromIndex > ToIndex && Index >= ToIndex && Index < FromIndex) return Index + 1;
    return Index;
}
