#pragma once
// TGridAxis: the cells of one axis of the draw grid (its columns or its
// rows): how many there are, how many of them are fixed, and the size of
// each. Both axes of the grid are one of these, so that counting, sizing,
// moving and deleting work the same way along either.
//
// Sizes are stored only once a cell differs from the default size; until
// then every cell has the default size and nothing is kept per cell, however
// many cells there are (Uniform).

#include <vector>

class TGridAxis {
public:
    TGridAxis(int Count, int Fixed, int DefaultSize);

    int Count() const { return FCount; }
    int Fixed() const { return FFixed; }
    int DefaultSize() const { return FDefaultSize; }
    // Every cell has the default size (walks over the axis may multiply).
    bool Uniform() const { return FSizes.empty(); }
    // The size of a cell; the default size outside the axis.
    int Size(int Index) const;
    // Sum of all sizes, each with the line after it.
    int Extent(int LineWidth) const;

    // The setters return whether anything changed. Callers check indexes
    // and raise their own errors; values are clamped as the comments say.
    bool SetCount(int Value);           // at least 1; lowers Fixed below it
    bool SetFixed(int Value);           // 0 .. Count() - 1, checked by the caller
    bool SetSize(int Index, int Value); // at least 0; Index inside the axis
    bool SetDefaultSize(int Value);     // at least 0; every cell takes it

    // Removes a cell and its size. The only cell of the axis is never
    // removed: it takes the default size instead (the count stays 1).
    void Delete(int Index);
    // Moves a cell's size from one index to another (both inside).
    void Move(int FromIndex, int ToIndex);
    // Where a cell at Index is after Move(FromIndex, ToIndex).
    static int MovedIndex(int Index, int FromIndex, int ToIndex);

private:
    int FCount;
    int FFixed;
    int FDefaultSize;
    std::vector<int> FSizes; // one per cell, or empty while Uniform
};
