// The draw grid as a user drives it: counts, navigation, selection refusal,
// scrolling, mouse mapping, border dragging and painting only what is seen.
#include "GridTestSupport.h"

#include "platform/runtime/Exceptions.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
using enum TGridOption;

struct DrawGridTest : ::testing::Test {
    TGridHost Host;
    TTestGrid& G = *Host.Grid;
};

// A new grid is 5 x 5 with one fixed row and one fixed column, and its current cell is (1, 1), the
// first cell outside them.
TEST_F(DrawGridTest, NewGridHasPlatformDefaults) {
    EXPECT_EQ(G.ColCount(), 5);
    EXPECT_EQ(G.RowCount(), 5);
    EXPECT_EQ(G.FixedCols(), 1);
    EXPECT_EQ(G.FixedRows(), 1);
    EXPECT_EQ(G.Col(), 1);
    EXPECT_EQ(G.Row(), 1);
    EXPECT_EQ(G.GridLineWidth(), 1);
    EXPECT_TRUE(G.DefaultDrawing());
    EXPECT_TRUE(G.Options().Contains(goFixedVertLine));
    EXPECT_FALSE(G.Options().Contains(goEditing));
}

TEST_F(DrawGridTest, CountsKeepFixedCellsBelowTheCountAndClampTheCurrentCell) {
    // Trace: making two columns fixed pushes the current column from 1 to 2; shrinking to 10 rows
    // then clamps row 15 to 9, the last row.
    G.SetColCount(8);
    G.SetRowCount(20);
    G.SetFixedCols(2);
    G.SetRow(15);
    EXPECT_EQ(G.Col(), 2) << "the current cell leaves the cells that became fixed";

    G.SetRowCount(10);
    EXPECT_EQ(G.Row(), 9);
    // The fixed count must stay below the column count, so 2 fixed columns become 1 when the count
    // drops to 2, and the current column follows to 1.
    G.SetColCount(2);
    EXPECT_EQ(G.FixedCols(), 1) << "fixed columns drop below the new count";
    EXPECT_EQ(G.Col(), 1);

    // Ten fixed rows out of ten, or a negative count, is refused with EInvalidOperation and leaves
    // the fixed count at 1.
    EXPECT_THROW(G.SetFixedRows(10), EInvalidOperation);
    EXPECT_THROW(G.SetFixedCols(-1), EInvalidOperation);
    EXPECT_EQ(G.FixedRows(), 1);
}

TEST_F(DrawGridTest, FixedCellsCannotBecomeCurrent) {
    // Column 0 is fixed: that move is declined by returning false, while a row beyond the count
    // throws instead.
    EXPECT_FALSE(G.FocusCell(0, 2, true));
    EXPECT_EQ(G.Col(), 1);
    EXPECT_THROW(G.FocusCell(1, 99, true), EInvalidOperation);
}

struct TNavCase {
    const char* Name;
    // Options added for this case only and taken off again after it.
    TGridOptions Extra;
    int StartCol, StartRow;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    int Col, Row; // expected; -2 = one page down/up from the start
};

TEST_F(DrawGridTest, NavigationKeysMoveTheCurrentCell) {
    // Every case runs on 6 columns and 100 rows, so End reaches column 5 and Ctrl+End reaches (5,
    // 99); Tab past column 5 wraps to column 1 of the next row.
    const TNavCase cases[] = {
        {"Down", {}, 2, 2, Qt::Key_Down, Qt::NoModifier, 2, 3},
        {"Up", {}, 2, 2, Qt::Key_Up, Qt::NoModifier, 2, 1},
        {"Up stops at the fixed row", {}, 2, 1, Qt::Key_Up, Qt::NoModifier, 2, 1},
        {"Right", {}, 2, 2, Qt::Key_Right, Qt::NoModifier, 3, 2},
        {"Left stops at the fixed column", {}, 1, 2, Qt::Key_Left, Qt::NoModifier, 1, 2},
        {"Home", {}, 4, 7, Qt::Key_Home, Qt::NoModifier, 1, 7},
        {"End", {}, 2, 7, Qt::Key_End, Qt::NoModifier, 5, 7},
        {"Ctrl+Home", {}, 4, 40, Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {"Ctrl+End", {}, 2, 3, Qt::Key_End, Qt::ControlModifier, 5, 99},
        {"Down stops at the last row", {}, 2, 99, Qt::Key_Down, Qt::NoModifier, 2, 99},
        {"Tab with goTabs", {goTabs}, 2, 2, Qt::Key_Tab, Qt::NoModifier, 3, 2},
        {"Tab wraps to the next row", {goTabs}, 5, 2, Qt::Key_Tab, Qt::NoModifier, 1, 3},
        {"Shift+Tab wraps back", {goTabs}, 1, 3, Qt::Key_Backtab, Qt::ShiftModifier, 5, 2},
        {"Tab without goTabs leaves the cell", {}, 2, 2, Qt::Key_Tab, Qt::NoModifier, 2, 2},
        {"Page Down", {}, 2, 2, Qt::Key_PageDown, Qt::NoModifier, 2, -2},
        {"Page Up", {}, 2, 60, Qt::Key_PageUp, Qt::NoModifier, 2, -2},
    };
    for (const TNavCase& c : cases) {
        SCOPED_TRACE(c.Name);
        G.SetOptions(G.Options() + c.Extra);
        G.SetColCount(6);
        G.SetRowCount(100);
        G.FocusCell(c.StartCol, c.StartRow, true);
        G.setFocus();
        // The page is read before the key is sent; for example, Page Down from row 2 must land on
        // row 2 + page.
        const int page = G.VisibleRowCount();
        Host.Key(c.Key, c.Mods);
        EXPECT_EQ(G.Col(), c.Col);
        const int row = c.Row != -2                 ? c.Row
                        : c.Key == Qt::Key_PageDown ? c.StartRow + page
                                                    : c.StartRow - page;
        EXPECT_EQ(G.Row(), row);
        // Taking the extra options off keeps one case's goTabs from changing the next case.
        G.SetOptions(G.Options() - c.Extra);
    }
}

// Without goTabs, Tab leaves the grid for the next focusable widget and raises OnExit once.
TEST_F(DrawGridTest, TabWithoutGoTabsMovesTheFocusToTheNextControl) {
    auto* next = new QWidget(Host.Window.get());
    next->setFocusPolicy(Qt::StrongFocus);
    Host.Window->layout()->addWidget(next);
    next->show();
    G.setFocus();
    int exits = 0;
    G.OnExit = [&](TObject*) { ++exits; };
    Host.Key(Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(exits, 1);
}

TEST_F(DrawGridTest, SelectCellCanRefuseAMove) {
    G.SetRowCount(10);
    std::vector<std::pair<int, int>> asked;
    // Trace: Down asks (1, 2) and moves; Down asks (1, 3) and is refused; SetRow(3) asks again and
    // is refused; SetRow(4) asks and moves: four questions in all.
    G.OnSelectCell = [&](TObject* Sender, int ACol, int ARow, bool& CanSelect) {
        EXPECT_EQ(Sender, &G);
        asked.emplace_back(ACol, ARow);
        CanSelect = ARow != 3;
    };
    Host.Key(Qt::Key_Down); // to row 2
    Host.Key(Qt::Key_Down); // row 3 refused
    EXPECT_EQ(G.Row(), 2);
    G.SetRow(3);
    EXPECT_EQ(G.Row(), 2);
    G.SetRow(4);
    EXPECT_EQ(G.Row(), 4);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1], std::make_pair(1, 3));

    // An overridden hook refuses as well, without asking the event.
    G.MaySelect = [](int ACol, int) { return ACol != 2; };
    // Right from column 1 would reach column 2, which MaySelect refuses, so the column stays 1 and
    // the count of questions stays at four.
    Host.Key(Qt::Key_Right);
    EXPECT_EQ(G.Col(), 1);
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(DrawGridTest, ScrollingKeepsTheCurrentCellInView) {
    G.SetRowCount(1000);
    G.SetColCount(30);
    int topLeftChanges = 0;
    G.OnTopLeftChanged = [&](TObject*) { ++topLeftChanges; };

    auto inView = [&] {
        // CellRect is invalid for a cell scrolled out of view, so a valid rectangle inside the
        // client area means the cell is shown.
        const QRect r = G.CellRect(G.Col(), G.Row());
        return r.isValid() && r.bottom() < G.ClientHeight() && r.right() < G.ClientWidth();
    };
    Host.Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(G.Row(), 999);
    EXPECT_TRUE(inView());
    // After Ctrl+End the view is scrolled so that row 999 is the last whole row shown.
    EXPECT_EQ(G.TopRow() + G.VisibleRowCount() - 1, 999);
    EXPECT_GT(topLeftChanges, 0);

    Host.Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(G.TopRow(), 1);
    EXPECT_EQ(G.LeftCol(), 1);
    EXPECT_TRUE(inView());

    // Twenty-five Downs from row 1 reach row 26, past the first page, so the top row must have
    // moved.
    for (int i = 0; i < 25; ++i)
        Host.Key(Qt::Key_Down);
    EXPECT_TRUE(inView());
    EXPECT_GT(G.TopRow(), 1);

    // The scroll bar follows the view, and moving it moves the view.
    EXPECT_EQ(G.verticalScrollBar()->value(), G.TopRow());
    // The scroll bar's value is the top row; setting it to 500 scrolls the view but leaves the
    // current row at 26.
    G.verticalScrollBar()->setValue(500);
    EXPECT_EQ(G.TopRow(), 500);
    EXPECT_EQ(G.Row(), 26) << "scrolling does not move the current cell";
    // 5000 is clamped so that the last visible row stays the grid's last row, 999.
    G.SetTopRow(5000);
    EXPECT_EQ(G.TopRow() + G.VisibleRowCount() - 1, 999) << "no scrolling past the last row";
}

TEST_F(DrawGridTest, ThumbTrackingScrollsWhileTheThumbIsDragged) {
    G.SetRowCount(500);
    QScrollBar* bar = G.verticalScrollBar();
    for (bool tracking : {false, true}) {
        SCOPED_TRACE(tracking ? "goThumbTracking" : "no tracking");
        G.SetOptions(tracking ? G.Options() + TGridOptions{goThumbTracking}
                              : G.Options() - TGridOptions{goThumbTracking});
        G.SetTopRow(1);
        // While the thumb is held, a new slider position reaches TopRow only with goThumbTracking;
        // releasing it applies the position in both cases.
        bar->setSliderDown(true);
        bar->setSliderPosition(200);
        EXPECT_EQ(G.TopRow(), tracking ? 200 : 1);
        bar->setSliderDown(false);
        EXPECT_EQ(G.TopRow(), 200);
    }
}

TEST_F(DrawGridTest, SetSelectionPlacesAnchorAndCurrentCellWithoutAsking) {
    G.SetRowCount(20);
    int asked = 0;
    G.OnSelectCell = [&](TObject*, int, int, bool&) { ++asked; };
    // The anchor goes to (2, 3) and the current cell to the far corner (4, 6), without raising
    // OnSelectCell.
    G.SetSelection(TGridRect{2, 3, 4, 6});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(G.Selection(), (TGridRect{2, 3, 4, 6}));
    EXPECT_EQ(G.Col(), 4);
    EXPECT_EQ(G.Row(), 6);
    // The default 5 columns give scrollable columns 1 to 4 and 20 rows give rows 1 to 19, so the
    // oversized rectangle is clamped to (1, 1, 4, 19).
    G.SetSelection(TGridRect{0, 0, 9, 99});
    EXPECT_EQ(G.Selection(), (TGridRect{1, 1, 4, 19})) << "clamped to the scrollable cells";
}

TEST_F(DrawGridTest, MouseMapsPixelsToCells) {
    G.SetColCount(6);
    G.SetRowCount(50);
    G.SetDefaultColWidth(50);
    G.SetDefaultRowHeight(20);
    // Cells are 50 x 20 with a one-pixel line after each.
    struct {
        // A viewport point and the column and row it should map to, with -1 for none.
        int X, Y, Col, Row;
    } cases[] = {
        {0, 0, 0, 0},    {49, 19, 0, 0},
        {50, 20, 0, 0}, // the line belongs to the cell before it
        {51, 21, 1, 1},  {130, 70, 2, 3},
        {305, 10, 5, 0}, {320, 10, -1, -1}, // right of the last column
        {-1, 5, -1, -1},
    };
    // Column k spans x from 51k to 51k + 50 and row k spans y from 21k to 21k + 20: (130, 70)
    // gives 130 / 51 = 2 and 70 / 21 = 3, and x = 320 lies past column 5's end at 305.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.X << "," << c.Y);
        const TGridCoord cell = G.MouseCoord(c.X, c.Y);
        EXPECT_EQ(cell.X, c.Col) << c.X << "," << c.Y;
        EXPECT_EQ(cell.Y, c.Row) << c.X << "," << c.Y;
    }
    G.SetTopRow(10);
    // Row 0 is fixed and stays at y 0 to 20; the first scrolled row under it is now row 10, placed
    // from y = 21.
    EXPECT_EQ(G.MouseCoord(60, 10).Y, 0) << "fixed rows stay in place";
    EXPECT_EQ(G.MouseCoord(60, 30).Y, 10);
    // Column 2 starts at x = 2 * 51 = 102, and row 10, first under the fixed row, starts at y =
    // 21.
    EXPECT_EQ(G.CellRect(2, 10), QRect(102, 21, 50, 20));
    EXPECT_FALSE(G.CellRect(2, 5).isValid()) << "scrolled out of view";

    // y = 50 is 29 pixels into the scrolled area, inside its second row, which is row 11.
    QTest::mouseClick(G.viewport(), Qt::LeftButton, {}, QPoint(130, 50));
    EXPECT_EQ(G.Col(), 2);
    EXPECT_EQ(G.Row(), 11);
    // A click in the fixed column leaves the current column where it was.
    QTest::mouseClick(G.viewport(), Qt::LeftButton, {}, QPoint(20, 50)); // fixed column
    EXPECT_EQ(G.Col(), 2);
}

TEST_F(DrawGridTest, RangeSelectionFollowsShiftAndDrag) {
    G.SetRowCount(20);
    // The anchor stays at (1, 1) while Shift carries the current cell to (2, 2); a plain Down then
    // collapses the selection onto the new current cell (2, 3).
    Host.Key(Qt::Key_Down, Qt::ShiftModifier);
    Host.Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(G.Selection(), (TGridRect{1, 1, 2, 2}));
    Host.Key(Qt::Key_Down);
    EXPECT_EQ(G.Selection(), (TGridRect{2, 3, 2, 3}));

    QTest::mousePress(G.viewport(), Qt::LeftButton, {}, Host.CellCenter(1, 1));
    QTest::mouseMove(G.viewport(), Host.CellCenter(3, 4));
    QTest::mouseRelease(G.viewport(), Qt::LeftButton, {}, Host.CellCenter(3, 4));
    EXPECT_EQ(G.Selection(), (TGridRect{1, 1, 3, 4}));

    // goRowSelect widens the selection to all scrollable columns, 1 to 4 of the default 5.
    G.SetOptions(G.Options() + TGridOptions{goRowSelect});
    EXPECT_EQ(G.Selection().Left, 1);
    EXPECT_EQ(G.Selection().Right, 4);
}

TEST_F(DrawGridTest, DragSelectingPastTheBottomEdgeScrolls) {
    G.SetRowCount(200);
    // The last row shown before the drag; each of the five moves below the client area is expected
    // to scroll one more row.
    const int lastShown = G.TopRow() + G.VisibleRowCount() - 1;
    QTest::mousePress(G.viewport(), Qt::LeftButton, {}, Host.CellCenter(1, 1));
    for (int i = 0; i < 5; ++i)
        QTest::mouseMove(G.viewport(), QPoint(80, G.ClientHeight() + 10 + i));
    QTest::mouseRelease(G.viewport(), Qt::LeftButton, {}, QPoint(80, G.ClientHeight() + 15));
    EXPECT_EQ(G.Row(), lastShown + 5);
    // The anchor row 1 stays the top of the selection while the view scrolls.
    EXPECT_EQ(G.Selection().Top, 1);
    EXPECT_GT(G.TopRow(), 1);
}

TEST_F(DrawGridTest, ResizeIsReportedWhenTheClientAreaChanges) {
    int resizes = 0;
    G.OnResize = [&](TObject*) { ++resizes; };
    // Resizing the window changes the grid's client area, which raises OnResize exactly once.
    Host.Window->resize(500, 380);
    QCoreApplication::processEvents();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(G.ClientWidth(), G.viewport()->width());
}

TEST_F(DrawGridTest, DraggingAColumnBorderResizesTheColumn) {
    G.SetOptions(G.Options() + TGridOptions{goColSizing});
    G.SetDefaultColWidth(60);
    const int changesBefore = G.WidthChanges;
    // The border after column 1 is at x = 61 + 60 = 121 (one-pixel lines).
    const QPoint border(121, 10);
    TGridState state;
    int index, pos, ofs;
    TGridDrawInfo info;
    // The hit test finds column sizing for column 1 at the border in the fixed row, and nothing in
    // a cell's middle or in a data row at y = 40.
    G.CalcSizingState(border.x(), border.y(), state, index, pos, ofs, info);
    EXPECT_EQ(state, TGridState::gsColSizing);
    EXPECT_EQ(index, 1);
    G.CalcSizingState(90, 10, state, index, pos, ofs, info);
    EXPECT_EQ(state, TGridState::gsNormal) << "the middle of a cell is no border";
    G.CalcSizingState(border.x(), 40, state, index, pos, ofs, info);
    EXPECT_EQ(state, TGridState::gsNormal) << "borders are grabbed in the fixed row";

    QTest::mousePress(G.viewport(), Qt::LeftButton, {}, border);
    EXPECT_EQ(G.GridState(), TGridState::gsColSizing);
    QTest::mouseMove(G.viewport(), border + QPoint(40, 0));
    QTest::mouseRelease(G.viewport(), Qt::LeftButton, {}, border + QPoint(40, 0));
    // Dragging the border 40 pixels right makes column 1 60 + 40 = 100 wide, leaves column 2 alone
    // and counts one width change.
    EXPECT_EQ(G.ColWidths(1), 100);
    EXPECT_EQ(G.ColWidths(2), 60);
    EXPECT_EQ(G.WidthChanges, changesBefore + 1);
    EXPECT_EQ(G.GridState(), TGridState::gsNormal);
}

TEST_F(DrawGridTest, DraggingARowBorderInTheFixedColumnResizesTheRow) {
    G.SetOptions(G.Options() + TGridOptions{goRowSizing});
    G.SetRowCount(1000);
    G.SetDefaultRowHeight(20);
    // The border after row 2 lies at y = 3 * 20 + 2 lines = 62.
    const QPoint border(10, 62);
    // The press is at x = 10, in the fixed column, where row borders can be grabbed.
    QTest::mousePress(G.viewport(), Qt::LeftButton, {}, border);
    EXPECT_EQ(G.GridState(), TGridState::gsRowSizing);
    QTest::mouseMove(G.viewport(), border + QPoint(0, 15));
    QTest::mouseRelease(G.viewport(), Qt::LeftButton, {}, border + QPoint(0, 15));
    // Dragging 15 pixels down makes row 2 20 + 15 = 35 high; row 3 then starts at 3 * 21 + 15 =
    // 78, so y = 79 maps to row 3.
    EXPECT_EQ(G.RowHeights(2), 35);
    EXPECT_EQ(G.RowHeights(3), 20);
    EXPECT_EQ(G.CellRect(1, 3).top(), 3 * 21 + 15);
    EXPECT_EQ(G.MouseCoord(80, 3 * 21 + 16).Y, 3);
}

// A derived grid offers borders from anywhere by replacing the hit test.
class TAnyRowSizingGrid : public TTestGrid {
public:
    using TTestGrid::TTestGrid;

protected:
    // Y is ignored and only the horizontal axis is tested, so a column border is found in any row,
    // not only the fixed one.
    void CalcSizingState(int X, int, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         TGridDrawInfo& FixedInfo) override {
        State = TGridState::gsNormal;
        Index = -1;
        // FixedInfo must be filled before its Horz part is handed to the axis test.
        CalcDrawInfo(FixedInfo);
        CalcAxisSizingState(FixedInfo.Horz, X, TGridState::gsColSizing, State, Index, SizingPos,
                            SizingOfs);
    }
};

TEST(DrawGridSizingTest, OverriddenHitTestDrivesTheDrag) {
    QWidget window;
    auto* grid = new TAnyRowSizingGrid(&window);
    grid->resize(400, 300);
    window.resize(400, 300);
    window.show();
    grid->SetDefaultColWidth(60);
    const QPoint border(121, 100); // a data row, not the fixed one
    // Dragging 20 pixels left from the border after column 1 makes it 60 - 20 = 40 wide, from a
    // row where the base hit test finds no border.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(grid->viewport(), border - QPoint(20, 0));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, border - QPoint(20, 0));
    EXPECT_EQ(grid->ColWidths(1), 40);
}

TEST_F(DrawGridTest, PaintsOnlyTheCellsInView) {
    // A million rows in three columns with no fixed column: one grab paints, and the drawn cells
    // must stay within the rows shown times three.
    G.SetRowCount(1000000);
    G.SetColCount(3);
    G.SetFixedCols(0);
    G.DrawCount = 0;
    G.DrawnRows.clear();
    (void)G.grab();
    const int rowsShown = 1 + G.VisibleRowCount() + 1; // fixed, whole, one partial
    EXPECT_GT(G.DrawCount, 0);
    EXPECT_LE(G.DrawCount, rowsShown * 3);
    // No row drawn lies beyond the rows that fit on screen.
    EXPECT_LE(*G.DrawnRows.rbegin(), rowsShown);

    G.DrawnRows.clear();
    // After jumping to the last row, the rows drawn are the fixed row 0 and rows near 999999,
    // never the ones in between.
    Host.Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(G.Row(), 999999);
    (void)G.grab();
    EXPECT_EQ(*G.DrawnRows.begin(), 0);
    EXPECT_GE(*std::next(G.DrawnRows.begin()), 999999 - rowsShown);
    EXPECT_LE(G.DrawnRows.size(), static_cast<size_t>(rowsShown));
}

TEST_F(DrawGridTest, DrawStateMarksFixedSelectedAndFocusedCells) {
    std::map<std::pair<int, int>, TGridDrawState> states;
    // Each drawn cell's state is recorded by column and row.
    G.OnDrawCell = [&](TObject*, int ACol, int ARow, const QRect&, TGridDrawState S) {
        states[{ACol, ARow}] = S;
    };
    G.FocusCell(2, 2, true);
    (void)G.grab();
    using enum TGridDrawStateMember;
    auto state = [&](int ACol, int ARow) { return states[std::make_pair(ACol, ARow)]; };
    // (0, 3) lies in the fixed column, (2, 2) is the current cell and (3, 3) is an ordinary cell.
    EXPECT_TRUE(state(0, 3).Contains(gdFixed));
    EXPECT_TRUE(state(2, 2).Contains(gdSelected));
    EXPECT_TRUE(state(2, 2).Contains(gdFocused));
    EXPECT_TRUE(state(3, 3).Empty());
}

TEST_F(DrawGridTest, DeleteAndMoveRowsKeepTheCurrentRowOnItsRow) {
    G.SetRowCount(10);
    G.SetRow(5);
    std::vector<std::pair<int, int>> moves;
    G.OnRowMoved = [&](TObject*, int From, int To) { moves.emplace_back(From, To); };
    // Using-declarations in a derived type make the protected row operations callable on G.
    struct TRowOps : TTestGrid {
        using TTestGrid::DeleteRow;
        using TTestGrid::MoveRow;
    };
    auto& ops = static_cast<TRowOps&>(G);
    // Deleting row 2 shifts the current row 5 up to 4; moving row 4 to 7 takes the current row
    // with it, and only the move raises OnRowMoved.
    ops.DeleteRow(2);
    EXPECT_EQ(G.RowCount(), 9);
    EXPECT_EQ(G.Row(), 4);
    ops.MoveRow(4, 7);
    EXPECT_EQ(G.Row(), 7);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(4, 7));
}
} // namespace

namespace {
TEST_F(DrawGridTest, DraggingAFixedRowCellMovesTheRow) {
    G.SetOptions(G.Options() + TGridOptions{goRowMoving});
    G.SetRowCount(10);
    std::vector<std::pair<int, int>> moves;
    G.OnRowMoved = [&](TObject*, int From, int To) { moves.emplace_back(From, To); };
    // With goRowMoving, dragging the fixed-column cell of row 2 down to row 5 moves that row and
    // reports (2, 5) once.
    const QPoint from = Host.CellCenter(0, 2);
    const QPoint to = Host.CellCenter(0, 5);
    QTest::mousePress(G.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(G.viewport(), to);
    QTest::mouseRelease(G.viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(2, 5));
}

TEST_F(DrawGridTest, DoubleClickRaisesOnDblClickAndStartsEditing) {
    G.SetOptions(G.Options() + TGridOptions{goEditing});
    int clicks = 0, doubles = 0;
    G.OnClick = [&](TObject*) { ++clicks; };
    G.OnDblClick = [&](TObject*) { ++doubles; };
    // A real double click: a press and release, then the second press.
    QTest::mouseClick(G.viewport(), Qt::LeftButton, {}, Host.CellCenter(2, 3));
    QTest::mouseDClick(G.viewport(), Qt::LeftButton, {}, Host.CellCenter(2, 3));
    // The second press gives one double click and opens the in-place editor on the cell (2, 3)
    // that the first press chose.
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 1) << "the first press moved the current cell";
    EXPECT_EQ(G.Col(), 2);
    EXPECT_EQ(G.Row(), 3);
    ASSERT_NE(G.InplaceEditor(), nullptr);
    EXPECT_TRUE(G.InplaceEditor()->isVisible());
}
} // namespace

namespace {
// Keys the grid does not use reach its parent (a dialog's Escape and Enter
// handling, shortcuts); the ones it uses do not.
struct TKeySink : QWidget {
    std::vector<int> Keys;
    // Records every key that reaches it, then ignores it so that Qt may pass it further up.
    void keyPressEvent(QKeyEvent* Event) override {
        Keys.push_back(Event->key());
        Event->ignore();
    }
};

TEST(DrawGridKeyRoutingTest, UnusedKeysGoToTheParent) {
    TKeySink sink;
    auto* grid = new TTestGrid(&sink);
    grid->resize(300, 200);
    sink.show();
    sink.activateWindow();
    (void)QTest::qWaitForWindowActive(&sink);
    grid->setFocus();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    // Keys go to whichever widget has focus, which is the in-place editor once editing starts.
    auto press = [](Qt::Key K) { QTest::keyClick(QApplication::focusWidget(), K); };

    press(Qt::Key_Escape); // nothing being edited
    press(Qt::Key_F5);
    press(Qt::Key_Return); // starts editing
    ASSERT_TRUE(grid->EditorMode());
    press(Qt::Key_Return); // ends it
    EXPECT_FALSE(grid->EditorMode());
    press(Qt::Key_Down);
    // Only Escape, with nothing being edited, and F5 reach the parent; the grid uses Return and
    // Down itself.
    EXPECT_EQ(sink.Keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_F5}));
}
} // namespace
