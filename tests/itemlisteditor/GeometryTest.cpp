// Grid geometry: column fitting, titles, display options, transposition and
// the draggable borders.
#include "ComponentTestUtil.h"

#include <gtest/gtest.h>

using namespace lxtest;
using enum TILEDisplayOption;
using enum TGridOption;

namespace {

// Collects the width of every column from left to right, so a whole row of widths can be compared
// with one expected vector.
std::vector<int> Widths(const TLxCustomItemListEditor& E) {
    std::vector<int> W;
    for (int I = 0; I < E.ColCount(); ++I)
        W.push_back(E.ColWidths(I));
    return W;
}

// Each case sets up a hidden editor and only then shows it, so the expected widths come from the
// fitting done at show time. The numbers match two pixels taken off the client width before
// sharing. 445-150-2 leaves 293 for the value column. Halved, 443 gives 221 and 222, and a lone
// column gets 221. 303-100-2 = 201 gives two columns of 100 and drops one pixel. 100-150-2 is
// negative and ends at 0.
TEST(GeometryTest, ColumnsFitTheClientWidth) {
    struct Case {
        const char* Name;
        int ClientWidth;
        bool KeyColFixed;
        int Cols;
        int NameWidth;
        std::vector<int> Expected;
    } Cases[] = {
        {"name column kept", 445, true, 2, 150, {150, 293}},
        {"halves", 445, false, 2, 150, {221, 222}},
        {"three columns drop the remainder", 303, true, 3, 100, {100, 100, 100}},
        {"one column halves W", 445, false, 1, 150, {221}},
        {"one column kept", 445, true, 1, 150, {150}},
        {"too narrow gives zero", 100, true, 2, 150, {150, 0}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Set up hidden (nothing is fitted yet), then show at the width.
        TLxItemListEditor E;
        const TILEDisplayOptions O = E.DisplayOptions();
        // Options are changed from the current set, so every other default stays as it was.
        E.SetDisplayOptions(C.KeyColFixed ? O.With(doKeyColFixed) : O.Without(doKeyColFixed));
        E.SetColCount(C.Cols);
        E.SetColWidths(0, C.NameWidth);
        ShowSized(E, C.ClientWidth);
        // Every expected width depends on the client width, so a window that did not get the asked
        // size stops the case here.
        ASSERT_EQ(E.ClientWidth(), C.ClientWidth);
        EXPECT_EQ(Widths(E), C.Expected);
    }
}

// With automatic fitting on, the value column takes what the name column leaves. Setting it to 50
// is undone back to 293, and widening by 100 pixels gives it all 100 (393).
TEST(GeometryTest, WidthsFollowResizingAndDraggedValueColumnsSnapBack) {
    auto E = ShownEditor(445);
    E->SetColWidths(0, 150);
    EXPECT_EQ(Widths(*E), (std::vector<int>{150, 293}));
    E->SetColWidths(1, 50); // a drag of the value column
    EXPECT_EQ(Widths(*E), (std::vector<int>{150, 293}));
    E->resize(E->width() + 100, E->height());
    // Delivers the resize event that refits the columns before the widths are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Widths(*E), (std::vector<int>{150, 393}));
    // Without automatic fitting a width stays as set.
    E->SetDisplayOptions(E->DisplayOptions().Without(doAutoColResize));
    E->SetColWidths(1, 50);
    EXPECT_EQ(E->ColWidths(1), 50);
}

// A fresh editor that was never shown has not been fitted, so both columns still carry the default
// width of 150.
TEST(GeometryTest, NewEditorHasTwoColumnsOfItsDefaultWidth) {
    TLxItemListEditor E;
    EXPECT_EQ(Widths(E), (std::vector<int>{150, 150}));
}

// Turning doMultiColValues off trims four columns to the name and one value column. Turning it on
// again does not bring the dropped columns back.
TEST(GeometryTest, MultiColumnValuesOffLeavesOneValueColumn) {
    TLxItemListEditor E;
    E.SetDisplayOptions(E.DisplayOptions().With(doMultiColValues));
    E.SetColCount(4);
    E.SetDisplayOptions(E.DisplayOptions().Without(doMultiColValues));
    EXPECT_EQ(E.ColCount(), 2);
    E.SetDisplayOptions(E.DisplayOptions().With(doMultiColValues));
    EXPECT_EQ(E.ColCount(), 2);
    // A column count above two can be set with the option off.
    E.SetDisplayOptions(E.DisplayOptions().Without(doMultiColValues));
    E.SetColCount(3);
    EXPECT_EQ(E.ColCount(), 3);
}

// Titles occupy row 0 when vertical and column 0 when horizontal, which puts the value title at
// (1,0) or (0,1). With titles off there is no fixed row or column, and the first item's name moves
// to (0,0).
TEST(GeometryTest, TitleRowComesAndGoesInBothOrientations) {
    struct Case {
        TLxGridOrientation Orientation;
        int TitleCol, TitleRow;         // a title cell
        int FirstNameCol, FirstNameRow; // the first item's name without titles
    } Cases[] = {
        {TLxGridOrientation::goVertical, 1, 0, 0, 0},
        {TLxGridOrientation::goHorizontal, 0, 1, 0, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Orientation == TLxGridOrientation::goVertical ? "goVertical"
                                                                     : "goHorizontal");
        TLxItemListEditor E;
        AddPath(E, QStringLiteral("A"), QStringLiteral("1"));
        E.SetOrientation(C.Orientation);
        EXPECT_EQ(E.GetCellText(C.TitleCol, C.TitleRow), QStringLiteral("Value"));
        E.SetDisplayOptions(E.DisplayOptions().Without(doColumnTitles));
        EXPECT_EQ(E.FixedRows() + E.FixedCols(), 0);
        EXPECT_EQ(E.GetCellText(C.FirstNameCol, C.FirstNameRow), QStringLiteral("A"));
        E.SetDisplayOptions(E.DisplayOptions().With(doColumnTitles));
        // Reads 1 in both orientations, even though in the horizontal one the titles lie in column
        // 0.
        EXPECT_EQ(E.GetLogical(TLxLogicalValue::lvFixedRows), 1);
        EXPECT_EQ(E.GetCellText(C.TitleCol, C.TitleRow), QStringLiteral("Value"));
        // Title captions are copied and repaint the grid.
        TStringList Captions;
        // The first line is the name title and the second the value title, so "Setting" takes the
        // place of "Value" in the title cell.
        Captions.SetText(QStringLiteral("Key\nSetting\n"));
        E.SetTitleCaptions(&Captions);
        EXPECT_EQ(E.GetCellText(C.TitleCol, C.TitleRow), QStringLiteral("Setting"));
    }
}

// Transposing swaps the column and row counts, and a second switch swaps them back.
TEST(GeometryTest, SwitchingOrientationTwiceRestoresTheCounts) {
    TLxItemListEditor E;
    for (int I = 0; I < 4; ++I)
        AddPath(E, QStringLiteral("n%1").arg(I));
    E.SetFixedCols(1); // a fixed name column
    const int Cols = E.ColCount(), Rows = E.RowCount();
    E.SetOrientation(TLxGridOrientation::goHorizontal);
    EXPECT_EQ(E.ColCount(), Rows);
    EXPECT_EQ(E.RowCount(), Cols);
    // The fixed column survives into the horizontal layout. After switching back, the fixed count
    // shows as one fixed row and no fixed column, so the fixed name column is not restored.
    EXPECT_EQ(E.FixedCols(), 1);
    EXPECT_EQ(E.FixedRows(), 0);
    E.SetOrientation(TLxGridOrientation::goVertical);
    EXPECT_EQ(E.ColCount(), Cols);
    EXPECT_EQ(E.RowCount(), Rows);
    EXPECT_EQ(E.FixedRows(), 1);
    EXPECT_EQ(E.FixedCols(), 0); // the name column is not fixed any more
}

// Exposes the sizing hit test.
struct TProbe : TLxItemListEditor {
    using TLxCustomItemListEditor::CalcSizingState;
    // Pos, Ofs and Info are outputs of the hit test that this probe discards; only the state and
    // the index are checked.
    TGridState Hit(int X, int Y, int& Index) {
        TGridState State;
        int Pos = 0, Ofs = 0;
        TGridDrawInfo Info;
        CalcSizingState(X, Y, State, Index, Pos, Ofs, Info);
        return State;
    }
};

TEST(GeometryTest, BordersCanBeDraggedFromAnyRowOrColumn) {
    TProbe E;
    for (int I = 0; I < 5; ++I)
        AddPath(E, QStringLiteral("n%1").arg(I));
    E.resize(400, 300);
    E.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&E));
    // Points come from cell (0,3), a data row, so sizing must work away from the title row. The
    // borders are the first pixel past the cell's right and bottom edges, on the grid line.
    const QRect Data = E.CellRect(0, 3);    // a data row, well below the titles
    const int ColBorder = Data.right() + 1; // the line after column 0
    const int RowBorder = Data.bottom() + 1;
    const int MidX = Data.center().x(), MidY = Data.center().y();
    // Both sizing options are cleared here, so each case switches on exactly the ones it names.
    const TGridOptions Base = E.Options().Without(goColSizing).Without(goRowSizing);
    struct Case {
        const char* Name;
        TGridOptions Options;
        int X, Y;
        TGridState Expected;
        int Index;
    } Cases[] = {
        {"column border in a data row", Base.With(goColSizing), ColBorder, MidY,
         TGridState::gsColSizing, 0},
        {"inside a cell", Base.With(goColSizing), MidX, MidY, TGridState::gsNormal, -1},
        {"row border with column sizing on", Base.With(goColSizing).With(goRowSizing), MidX,
         RowBorder, TGridState::gsNormal, -1},
        {"row border in a value column", Base.With(goRowSizing), E.CellRect(1, 3).center().x(),
         RowBorder, TGridState::gsRowSizing, 3},
        {"no sizing options", Base, ColBorder, MidY, TGridState::gsNormal, -1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        E.SetOptions(C.Options);
        // Starts at -2, which no case expects, so a -1 result shows the hit test wrote the index.
        int Index = -2;
        EXPECT_EQ(E.Hit(C.X, C.Y, Index), C.Expected);
        EXPECT_EQ(Index, C.Index);
    }
}

} // namespace

namespace {

// Horizontal with items A and B, the title column keeps 150. The two item columns share 500-150-2
// = 348 as 174 each, and back in vertical the value column gets all 348.
TEST(GeometryTest, TransposedColumnsAreFittedToo) {
    auto E = ShownEditor(500, 280);
    AddPath(*E, QStringLiteral("A"));
    AddPath(*E, QStringLiteral("B"));
    E->SetOrientation(TLxGridOrientation::goHorizontal);
    // The title column keeps its width, the item columns share the rest.
    EXPECT_EQ(Widths(*E), (std::vector<int>{150, 174, 174}));
    // A non-empty rectangle for column 2 shows the last item column is laid out within the view.
    EXPECT_FALSE(E->CellRect(2, 0).isEmpty());
    E->SetOrientation(TLxGridOrientation::goVertical);
    EXPECT_EQ(Widths(*E), (std::vector<int>{150, 348}));
}

} // namespace
