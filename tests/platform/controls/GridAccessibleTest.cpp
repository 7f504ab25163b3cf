// The draw grid as assistive technology reads it, through Qt's
// accessibility API: the table, its cells' texts, headers and states, the
// current cell as the focused one with focus events when it moves, the
// in-place editor among the children, and the model reset of a count
// change.
#include "AccessibleEvents.h"
#include "GridTestSupport.h"

#include "platform/controls/TextStart.h"

#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
using enum TGridOption;

// A 5 x 5 grid with one fixed row and column (the titles) and a text in
// every cell: "C<col>" in the title row, "R<row>" in the title column and
// "<col>,<row>" in the others.
struct GridAccessibleTest : ::testing::Test {
    // Checks what Qt's accessibility layer reports for the draw grid. The fixture fills a
    // TTestGrid hosted in a window. Each test reads the table interface from QAccessible and the
    // cells from its tableInterface, and reads focus and model events through a TAccessibleEvents
    // recorder made before the action it watches. Table coordinates leave out the fixed title row
    // and column, so table cell (row, column) is grid cell (column + 1, row + 1). The children
    // count every grid cell row by row. Cells is keyed {column, row}, and FocusCell, Col and Row
    // use grid coordinates, which the tests translate by hand.
    TGridHost Host;
    TTestGrid& G = *Host.Grid;

    void SetUp() override {
        // The loops run over the grid's counts as they are now, so rows a test adds later have
        // empty texts.
        for (int c = 0; c < G.ColCount(); ++c)
            for (int r = 0; r < G.RowCount(); ++r)
                G.Cells[{c, r}] = r == 0   ? QStringLiteral("C%1").arg(c)
                                  : c == 0 ? QStringLiteral("R%1").arg(r)
                                           : QStringLiteral("%1,%2").arg(c).arg(r);
    }
    // Not cached, so tests can call it again after changes and compare it with an interface taken
    // earlier.
    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(&G); }
    QAccessibleInterface* Cell(int Row, int Column) const {
        // Takes row first, in table coordinates: Cell(0, 0) is grid cell (1, 1), whose text is
        // "1,1".
        return Table()->tableInterface()->cellAt(Row, Column);
    }
    // Collects the Name texts in the order the interfaces come, so header and selection checks
    // compare plain string lists.
    static QStringList Names(const QList<QAccessibleInterface*>& Cells) {
        QStringList names;
        for (QAccessibleInterface* cell : Cells)
            names << cell->text(QAccessible::Name);
        return names;
    }
};

TEST_F(GridAccessibleTest, GridIsATableOfItsCellsWithoutTheFixedLines) {
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    ASSERT_NE(table->tableInterface(), nullptr);
    // Five grid rows and five grid columns, less the one fixed line of each.
    EXPECT_EQ(table->tableInterface()->rowCount(), 4);
    EXPECT_EQ(table->tableInterface()->columnCount(), 4);
    // Every grid cell is a child, row by row, the fixed ones included.
    EXPECT_EQ(table->childCount(), 25);
    // The interface is the grid's own, and stays the same.
    EXPECT_EQ(table->object(), &G);
    EXPECT_EQ(Table(), table);
}

TEST_F(GridAccessibleTest, CellsAreNamedByTheirTexts) {
    QAccessibleInterface* cell = Cell(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "1,1");
    // Table row 3, column 2 is grid row 4, column 3, so the name is "3,4" with the column first.
    EXPECT_EQ(Cell(3, 2)->text(QAccessible::Name), "3,4");
    EXPECT_EQ(cell->parent(), Table());
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 0);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 0);
    EXPECT_EQ(cell->tableCellInterface()->table(), Table());
    // Asked again, the same interface.
    EXPECT_EQ(Cell(0, 0), cell);
    // Row 4 is one past the four table rows, and column -1 is before the first. Both give no
    // interface rather than a clamped cell.
    EXPECT_EQ(Cell(4, 0), nullptr);
    EXPECT_EQ(Cell(0, -1), nullptr);
}

TEST_F(GridAccessibleTest, CellsFollowTheirTextsLive) {
    QAccessibleInterface* cell = Cell(1, 1);
    // Grid cell (2, 2) is the one behind table cell (1, 1). The interface taken before the change
    // reads the new text.
    G.Cells[{2, 2}] = QStringLiteral("changed");
    EXPECT_EQ(cell->text(QAccessible::Name), "changed");
}

TEST_F(GridAccessibleTest, ChildrenAreTheGridCellsRowByRow) {
    QAccessibleInterface* table = Table();
    QAccessibleInterface* corner = table->child(0);
    ASSERT_NE(corner, nullptr);
    // The child index is grid row * 5 + grid column. Child 0 is the corner, and it counts as a
    // column header because it lies in the fixed row.
    EXPECT_EQ(corner->text(QAccessible::Name), "C0");
    EXPECT_EQ(corner->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(table->child(2)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(table->child(2)->text(QAccessible::Name), "C2");
    // Child 10 is grid row 2, column 0, in the fixed column, so it is a row header named "R2".
    EXPECT_EQ(table->child(10)->role(), QAccessible::RowHeader);
    EXPECT_EQ(table->child(10)->text(QAccessible::Name), "R2");
    // Grid cell (1, 1) is child 6, the table's first cell.
    EXPECT_EQ(table->child(6), Cell(0, 0));
    // indexOfChild must give back the index for the corner, the first cell, a middle cell and the
    // last child.
    for (int i : {0, 6, 13, 24})
        EXPECT_EQ(table->indexOfChild(table->child(i)), i);
    // Index 25 is one past the last of the 25 children.
    EXPECT_EQ(table->child(25), nullptr);
    EXPECT_EQ(table->child(-1), nullptr);
}

TEST_F(GridAccessibleTest, TheFixedLinesAreTheHeaders) {
    // Table cell (2, 1) is grid cell (2, 3), so its headers are the titles of column 2 and row 3.
    QAccessibleTableCellInterface* cell = Cell(2, 1)->tableCellInterface();
    EXPECT_EQ(Names(cell->columnHeaderCells()), QStringList{"C2"});
    EXPECT_EQ(Names(cell->rowHeaderCells()), QStringList{"R3"});
    QAccessibleTableInterface* table = Table()->tableInterface();
    // Descriptions also take table indexes: table column 1 is grid column 2.
    EXPECT_EQ(table->columnDescription(1), "C2");
    EXPECT_EQ(table->rowDescription(2), "R3");
    // A header offers no table cell of its own.
    EXPECT_EQ(Table()->child(1)->tableCellInterface(), nullptr);
}

TEST_F(GridAccessibleTest, WithoutFixedLinesThereAreNoHeaders) {
    // With no fixed lines, the titles become ordinary cells, and table and grid coordinates are
    // the same.
    G.SetFixedRows(0);
    G.SetFixedCols(0);
    QAccessibleTableInterface* table = Table()->tableInterface();
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->columnCount(), 5);
    // SetUp wrote "C0" into grid cell (0, 0), which is now an ordinary cell.
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "C0");
    EXPECT_TRUE(table->cellAt(1, 1)->tableCellInterface()->columnHeaderCells().isEmpty());
    EXPECT_TRUE(table->cellAt(1, 1)->tableCellInterface()->rowHeaderCells().isEmpty());
}

TEST_F(GridAccessibleTest, StatesTellCurrentSelectedAndReadOnly) {
    // Grid column 2, row 3 is table cell (2, 1).
    ASSERT_TRUE(G.FocusCell(2, 3, true));
    QAccessibleInterface* current = Cell(2, 1);
    QAccessible::State s = current->state();
    EXPECT_TRUE(s.focusable);
    EXPECT_TRUE(s.focused);
    EXPECT_TRUE(s.selectable);
    EXPECT_TRUE(s.selected);
    // Without goEditing nothing can be changed.
    EXPECT_TRUE(s.readOnly);
    // Table cell (0, 0) is a cell one can move to, but it is not the current one.
    QAccessible::State other = Cell(0, 0)->state();
    EXPECT_FALSE(other.focused);
    EXPECT_FALSE(other.selected);
    EXPECT_TRUE(other.focusable);
    // Headers are not cells one moves to.
    QAccessible::State header = Table()->child(2)->state();
    EXPECT_FALSE(header.focusable);
    EXPECT_TRUE(header.readOnly);

    // Only the movable cells lose readOnly; header child 2 stays read-only.
    G.SetOptions(G.Options().With(goEditing));
    EXPECT_FALSE(Cell(2, 1)->state().readOnly);
    EXPECT_TRUE(Table()->child(2)->state().readOnly);

    // The focus elsewhere: the current cell is still selected, not focused.
    auto* other_control = new QLineEdit(Host.Window.get());
    other_control->show();
    other_control->setFocus();
    QCoreApplication::processEvents();
    // These checks are made only if the focus really moved to the line edit.
    if (QApplication::focusWidget() == other_control) {
        EXPECT_FALSE(Cell(2, 1)->state().focused);
        EXPECT_TRUE(Cell(2, 1)->state().selected);
    }
}

TEST_F(GridAccessibleTest, TheSelectionIsTheSelectedCellsAndRows) {
    G.SetOptions(G.Options().With(goRangeSelect));
    // The rectangle covers columns 1 to 2 and rows 2 to 3, which gives four cells, listed row by
    // row below.
    G.SetSelection({1, 2, 2, 3});
    QAccessibleTableInterface* table = Table()->tableInterface();
    EXPECT_EQ(table->selectedCellCount(), 4);
    EXPECT_EQ(Names(table->selectedCells()), (QStringList{"1,2", "2,2", "1,3", "2,3"}));
    // A block of cells selects no whole row while goRowSelect is off.
    EXPECT_TRUE(table->selectedRows().isEmpty());
    G.SetOptions(G.Options().With(goRowSelect));
    // Grid rows 2 and 3 are table rows 1 and 2. The row list is read again after the option
    // change, with no new selection made.
    EXPECT_EQ(table->selectedRows(), (QList<int>{1, 2}));
    EXPECT_TRUE(table->isRowSelected(2));
    EXPECT_FALSE(table->isRowSelected(0));
}

TEST_F(GridAccessibleTest, SelectingARowMovesTheCurrentCell) {
    ASSERT_TRUE(G.FocusCell(2, 1, true));
    // Table row 3 is grid row 4, and the current column stays at 2.
    EXPECT_TRUE(Table()->tableInterface()->selectRow(3));
    EXPECT_EQ(G.Row(), 4);
    EXPECT_EQ(G.Col(), 2);
}

TEST_F(GridAccessibleTest, TheCurrentCellIsTheFocusedChild) {
    ASSERT_TRUE(G.FocusCell(3, 2, true));
    QAccessibleInterface* focused = Table()->focusChild();
    ASSERT_NE(focused, nullptr);
    // Grid cell (3, 2) is table row 1, column 2.
    EXPECT_EQ(focused, Cell(1, 2));
}

TEST_F(GridAccessibleTest, MovingTheCurrentCellSendsAFocusEvent) {
    // Made before the move, so the recorder sees the focus event the move sends.
    TAccessibleEvents events;
    ASSERT_TRUE(G.FocusCell(3, 2, true));
    TSeenAccessEvent focus = events.LastFocus();
    EXPECT_EQ(focus.Object, &G);
    EXPECT_EQ(focus.Role, QAccessible::Cell);
    // Row and Column in the event are table coordinates, and Name is the cell's text.
    EXPECT_EQ(focus.Row, 1);
    EXPECT_EQ(focus.Column, 2);
    EXPECT_EQ(focus.Name, "3,2");

    // By the keyboard, too.
    events.Clear();
    // Down moves from grid row 2 to row 3 and must send exactly one focus event.
    Host.Key(Qt::Key_Down);
    ASSERT_EQ(G.Row(), 3);
    ASSERT_EQ(events.OfType(QAccessible::Focus).size(), 1u);
    EXPECT_EQ(events.LastFocus().Row, 2);
    EXPECT_EQ(events.LastFocus().Name, "3,3");

    // A move to where it is already tells nothing.
    events.Clear();
    // After the key press the current cell is already (3, 3).
    G.FocusCell(3, 3, true);
    EXPECT_TRUE(events.OfType(QAccessible::Focus).empty());
}

TEST_F(GridAccessibleTest, NoFocusEventWhileTheFocusIsElsewhereUntilItComesBack) {
    auto* other = new QLineEdit(Host.Window.get());
    other->show();
    other->setFocus();
    QCoreApplication::processEvents();
    // The test is skipped, not failed, when the focus could not be taken away from the grid.
    if (QApplication::focusWidget() != other) GTEST_SKIP() << "the focus did not move";
    TAccessibleEvents events;
    // The current cell moves while the grid lacks the focus, so no focus event is sent yet.
    ASSERT_TRUE(G.FocusCell(4, 4, true));
    EXPECT_TRUE(events.OfType(QAccessible::Focus).empty());
    // When the grid gets the focus back, a focus event is sent for the cell that is current now.
    G.setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(events.OfType(QAccessible::Focus).empty());
    EXPECT_EQ(events.LastFocus().Name, "4,4");
}

TEST_F(GridAccessibleTest, ACountChangeResetsTheTable) {
    QAccessibleInterface* before = Cell(3, 3);
    ASSERT_NE(before, nullptr);
    // The id is kept after the interface itself, so it can show after the reset that the old
    // interface was removed.
    const QAccessible::Id id = QAccessible::uniqueId(before);
    TAccessibleEvents events;
    // Eight grid rows less the fixed one give seven table rows, with one TableModelChanged event
    // for the change.
    G.SetRowCount(8);
    ASSERT_EQ(events.OfType(QAccessible::TableModelChanged).size(), 1u);
    EXPECT_EQ(Table()->tableInterface()->rowCount(), 7);
    // The cells made before are gone; asked for, they come anew.
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    ASSERT_NE(Cell(6, 3), nullptr);
    // Table cell (6, 3) is grid cell (4, 7), in a new row that SetUp never filled.
    EXPECT_EQ(Cell(6, 3)->text(QAccessible::Name), "");
    // Fewer rows: the current cell goes with them, and says where it went.
    ASSERT_TRUE(G.FocusCell(2, 7, true));
    events.Clear();
    // Only rows 0 to 2 remain. The focus event puts the current cell on table row 1, which is grid
    // row 2, the last row left.
    G.SetRowCount(3);
    EXPECT_EQ(events.OfType(QAccessible::TableModelChanged).size(), 1u);
    EXPECT_EQ(events.LastFocus().Row, 1);
}

TEST_F(GridAccessibleTest, TheInPlaceEditorIsAChildNamedAfterItsCell) {
    // goAlwaysShowEditor shows the editor as soon as a cell is current, with no key press.
    G.SetOptions(G.Options().With(goEditing).With(goAlwaysShowEditor));
    ASSERT_TRUE(G.FocusCell(2, 3, true));
    QCoreApplication::processEvents();
    TInplaceEdit* editor = G.InplaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    QAccessibleInterface* table = Table();
    // The visible editor is one more child after the 25 cells, at index 25.
    ASSERT_EQ(table->childCount(), 26);
    QAccessibleInterface* child = table->child(25);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->object(), editor);
    EXPECT_EQ(child->role(), QAccessible::EditableText);
    EXPECT_EQ(table->indexOfChild(child), 25);
    // Named by the cell's headers, as a labelled field.
    EXPECT_EQ(child->text(QAccessible::Name), "R3, C2");
    // The value is the text of grid cell (2, 3), which the editor shows.
    EXPECT_EQ(child->text(QAccessible::Value), "2,3");
    // focusChild is checked only when the editor really holds the focus.
    if (editor->hasFocus()) {
        EXPECT_EQ(table->focusChild(), child);
    }

    // It follows the current cell.
    Host.Key(Qt::Key_Down);
    // Down moves the current cell to grid row 4, and the editor's accessible name changes with it.
    EXPECT_EQ(editor->accessibleName(), "R4, C2");
}

TEST_F(GridAccessibleTest, AMoveWithTheEditorFocusedEndsTheFocusInTheEditor) {
    G.SetOptions(G.Options().With(goEditing).With(goAlwaysShowEditor));
    ASSERT_TRUE(G.FocusCell(2, 1, true));
    QCoreApplication::processEvents();
    TInplaceEdit* editor = G.InplaceEditor();
    ASSERT_NE(editor, nullptr);
    // Skipped when the editor did not get the focus, because the two events checked below depend
    // on it.
    if (!editor->hasFocus()) GTEST_SKIP() << "the editor did not take the focus";
    TAccessibleEvents events;
    Host.Key(Qt::Key_Down);
    const auto focus = events.OfType(QAccessible::Focus);
    // The grid sends one event for the new current cell, then one comes for the editor, in that
    // order, so the last focus is the editor's.
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].Object, &G);
    EXPECT_EQ(focus[0].Name, "2,2");
    EXPECT_EQ(focus[0].Row, 1);
    EXPECT_EQ(focus[1].Object, editor);
    EXPECT_EQ(focus[1].Name, "R2, C2");
}

TEST_F(GridAccessibleTest, ACellOffersItsWholeTextAndItsStartAsName) {
    // The text is 100 characters longer than ShownTextLength, so the Name must be cut while the
    // text interface keeps all of it.
    const QString longText(ShownTextLength + 100, QLatin1Char('x'));
    G.Cells[{1, 1}] = longText;
    QAccessibleInterface* cell = Cell(0, 0);
    EXPECT_EQ(cell->text(QAccessible::Name).size(), ShownTextLength);
    QAccessibleTextInterface* text = cell->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), longText.size());
    // An end offset of -1 reads to the end of the text.
    EXPECT_EQ(text->text(0, -1), longText);
    EXPECT_EQ(Cell(1, 1)->textInterface()->text(0, 3), "2,2");
    // An end offset past the text is cut to its length: from offset 2 of "2,2" only "2" is left.
    EXPECT_EQ(Cell(1, 1)->textInterface()->text(2, 99), "2");
    EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(GridAccessibleTest, TheSetFocusActionMakesACellCurrent) {
    // Table cell (3, 1) is grid column 2, row 4, which is where the action must put the current
    // cell.
    QAccessibleInterface* cell = Cell(3, 1);
    ASSERT_NE(cell->actionInterface(), nullptr);
    EXPECT_TRUE(cell->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::setFocusAction()));
    cell->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(G.Col(), 2);
    EXPECT_EQ(G.Row(), 4);
    // Headers offer none.
    EXPECT_TRUE(Table()->child(1)->actionInterface()->actionNames().isEmpty());
}

TEST_F(GridAccessibleTest, CellsHaveTheirPlaceOnTheScreen) {
    // Table cell (1, 1) is grid cell (2, 2).
    const QRect r = Cell(1, 1)->rect();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.size(), G.CellRect(2, 2).size());
    // rect() is in global coordinates: the cell's viewport rectangle mapped to the screen.
    EXPECT_EQ(r.topLeft(), G.viewport()->mapToGlobal(G.CellRect(2, 2).topLeft()));
    // childAt also takes global coordinates and finds the cell from its centre.
    EXPECT_EQ(Table()->childAt(r.center().x(), r.center().y()), Cell(1, 1));
    EXPECT_FALSE(Cell(1, 1)->state().offscreen);
    // A cell scrolled out of view is off the screen.
    G.SetRowCount(200);
    EXPECT_TRUE(Cell(150, 1)->state().offscreen);
    EXPECT_TRUE(Cell(150, 1)->rect().isEmpty());
}

} // namespace
