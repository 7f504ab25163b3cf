// Columns and rows of the draw grid are one kind of axis: counting, sizing,
// moving and deleting behave the same along either.
#include "platform/controls/GridAxis.h"
#include "platform/controls/Grids.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A grid whose row and column operations are reachable, counting the size
// change reports of each axis.
class TAxisGrid : public TDrawGrid {
public:
    using TDrawGrid::DeleteColumn;
    using TDrawGrid::DeleteRow;
    using TDrawGrid::MoveColumn;
    using TDrawGrid::MoveRow;
    // Runs the same size, move and delete checks along both the columns and the rows of TDrawGrid,
    // reached through member pointers. It then tests TGridAxis on its own: its uniform state that
    // keeps no per-cell sizes, its extent, how the fixed count follows the count, and MovedIndex.
    // TAxisGrid makes the protected moves and deletes callable and counts each axis's size-change
    // reports in WidthReports and HeightReports. TAxisCase picks the right counter by member
    // pointer.
    int WidthReports = 0;
    int HeightReports = 0;

protected:
    // Each report adds one, so tests compare counts before and after a call.
    void ColWidthsChanged() override { ++WidthReports; }
    void RowHeightsChanged() override { ++HeightReports; }
};

// One axis of the grid seen through its public names.
struct TAxisCase {
    const char* Name;
    void (TDrawGrid::*SetCount)(int);
    int (TDrawGrid::*Count)() const;
    void (TDrawGrid::*SetFixed)(int);
    int (TDrawGrid::*Size)(int) const;
    void (TDrawGrid::*SetSize)(int, int);
    void (TDrawGrid::*SetDefault)(int);
    void (TAxisGrid::*Move)(int, int);
    void (TAxisGrid::*Delete)(int);
    int TAxisGrid::*Reports;
};

// One entry per axis. Each test body loops over both and names the axis in SCOPED_TRACE.
const TAxisCase AxisCases[] = {
    {"columns", &TDrawGrid::SetColCount, &TDrawGrid::ColCount, &TDrawGrid::SetFixedCols,
     &TDrawGrid::ColWidths, &TDrawGrid::SetColWidths, &TDrawGrid::SetDefaultColWidth,
     &TAxisGrid::MoveColumn, &TAxisGrid::DeleteColumn, &TAxisGrid::WidthReports},
    {"rows", &TDrawGrid::SetRowCount, &TDrawGrid::RowCount, &TDrawGrid::SetFixedRows,
     &TDrawGrid::RowHeights, &TDrawGrid::SetRowHeights, &TDrawGrid::SetDefaultRowHeight,
     &TAxisGrid::MoveRow, &TAxisGrid::DeleteRow, &TAxisGrid::HeightReports},
};

// Reads every size in index order through the case's member pointers.
std::vector<int> Sizes(const TAxisGrid& G, const TAxisCase& C) {
    std::vector<int> Result;
    for (int I = 0; I < (G.*C.Count)(); ++I)
        Result.push_back((G.*C.Size)(I));
    return Result;
}

TEST(GridAxisTest, SizesFollowTheirCellsWhenMovedAndGoWithThemWhenDeleted) {
    for (const TAxisCase& C : AxisCases) {
        SCOPED_TRACE(C.Name);
        TAxisGrid G;
        (G.*C.SetFixed)(0);
        (G.*C.SetDefault)(5);
        (G.*C.SetCount)(4);
        for (int I = 0; I < 4; ++I)
            (G.*C.SetSize)(I, 10 * (I + 1));
        (G.*C.Move)(0, 2);
        EXPECT_EQ(Sizes(G, C), (std::vector<int>{20, 30, 10, 40}));
        (G.*C.Move)(3, 0);
        EXPECT_EQ(Sizes(G, C), (std::vector<int>{40, 20, 30, 10}));
        (G.*C.Delete)(1);
        EXPECT_EQ(Sizes(G, C), (std::vector<int>{40, 30, 10}));
        (G.*C.SetCount)(5);
        EXPECT_EQ(Sizes(G, C), (std::vector<int>{40, 30, 10, 5, 5})) << "new cells: default";
        // The loop stops at one cell, which is left with the default size 5.
        while ((G.*C.Count)() > 1)
            (G.*C.Delete)(0);
        EXPECT_EQ(Sizes(G, C), (std::vector<int>{5}));
        // The last cell stays; its own size went with the deleted one.
        (G.*C.SetSize)(0, 77);
        (G.*C.Delete)(0);
        EXPECT_EQ((G.*C.Count)(), 1);
        EXPECT_EQ(Sizes(G, C), (std::vector<int>{5}));
    }
}

TEST(GridAxisTest, SizeChangesAreReportedOnlyWhenSomethingChanged) {
    for (const TAxisCase& C : AxisCases) {
        SCOPED_TRACE(C.Name);
        TAxisGrid G;
        (G.*C.SetDefault)(30);
        // Counting starts here, after the first default has been set.
        const int Start = G.*C.Reports;
        (G.*C.SetDefault)(30);
        EXPECT_EQ(G.*C.Reports, Start) << "the same default again";
        (G.*C.SetSize)(2, 30);
        EXPECT_EQ(G.*C.Reports, Start) << "a cell set to the size it has";
        (G.*C.SetSize)(2, 44);
        EXPECT_EQ(G.*C.Reports, Start + 1);
        (G.*C.SetSize)(2, 30);
        EXPECT_EQ(G.*C.Reports, Start + 2);
        (G.*C.SetDefault)(30);
        EXPECT_EQ(G.*C.Reports, Start + 2) << "every cell has that size already";
        (G.*C.SetSize)(2, 44);
        (G.*C.SetDefault)(30);
        EXPECT_EQ(G.*C.Reports, Start + 4) << "the odd cell takes the default";
        EXPECT_EQ((G.*C.Size)(2), 30);
    }
}

TEST(GridAxisTest, AnAxisKeepsNoSizesUntilACellDiffers) {
    // 100000 cells, one fixed, with default size 18, all held as one size.
    TGridAxis A(100000, 1, 18);
    EXPECT_TRUE(A.Uniform());
    // Extent(1) counts each cell as its size plus 1: 100000 * (18 + 1).
    EXPECT_EQ(A.Extent(1), 100000 * 19);
    EXPECT_FALSE(A.SetSize(5, 18));
    EXPECT_TRUE(A.Uniform());
    EXPECT_TRUE(A.SetSize(5, 40));
    EXPECT_FALSE(A.Uniform());
    // One cell is 40 instead of 18: 99999 * 19 + 41.
    EXPECT_EQ(A.Extent(1), 99999 * 19 + 41);
    // Indexes outside the axis read the default size.
    EXPECT_EQ(A.Size(-1), 18);
    EXPECT_EQ(A.Size(100000), 18);
    // Setting the default, even to its present value, drops the odd size and returns true, and the
    // axis is uniform again.
    EXPECT_TRUE(A.SetDefaultSize(18));
    EXPECT_TRUE(A.Uniform());
}

TEST(GridAxisTest, LoweringTheCountLowersTheFixedCells) {
    // 5 cells with 3 fixed. The fixed count stays below the count, so 2 cells leave 1 fixed.
    TGridAxis A(5, 3, 10);
    A.SetCount(2);
    EXPECT_EQ(A.Fixed(), 1);
    // The count never goes below 1, and a single cell leaves no room for a fixed one.
    A.SetCount(0);
    EXPECT_EQ(A.Count(), 1);
    EXPECT_EQ(A.Fixed(), 0);
    TGridAxis B(3, 2, 10);
    // Deleting cells lowers the fixed count in the same way.
    B.Delete(0);
    B.Delete(0);
    EXPECT_EQ(B.Count(), 1);
    EXPECT_EQ(B.Fixed(), 0);
}

TEST(GridAxisTest, MovedIndexFollowsEveryCell) {
    struct TCase {
        int From, To;
        std::vector<int> After; // where cells 0..4 are after the move
    };
    const TCase Cases[] = {
        {1, 3, {0, 3, 1, 2, 4}},
        {3, 1, {0, 2, 3, 1, 4}},
        {2, 2, {0, 1, 2, 3, 4}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.From << " to " << C.To);
        std::vector<int> After;
        for (int I = 0; I < 5; ++I)
            After.push_back(TGridAxis::MovedIndex(I, C.From, C.To));
        EXPECT_EQ(After, C.After);
    }
}

} // namespace
