// The item list editor as a screen reader reads it, through Qt's
// accessibility API: rows of items with their names and values, the column
// titles as headers and the names as row headers, both orientations, the
// states that follow the editing rules and the tree, focus events as the
// current cell moves, and the in-place editor named after its item.
#include "AccessibleEvents.h"
#include "ComponentTestUtil.h"
#include "EditorTestHost.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

using enum TILEPropOption;

struct AccessibilityTest : ::testing::Test {
    TEditorHost Host;
    TLxItemListEditor& E = *Host.Editor;

    // Rows: Server (collapsed, with Host and Port), Name.
    void SetUp() override {
        lxtest::AddPath(E, "Server.Host", "example.org");
        lxtest::AddPath(E, "Server.Port", "8080");
        lxtest::AddPath(E, "Name", "Brindle");
        QCoreApplication::processEvents();
    }
    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(&E); }
    QAccessibleTableInterface* T() const { return Table()->tableInterface(); }
    QAccessibleInterface* Cell(int Row, int Column) const { return T()->cellAt(Row, Column); }
    QString Name(int Row, int Column) const { return Cell(Row, Column)->text(QAccessible::Name); }
    QString Value(int Row, int Column) const { return Cell(Row, Column)->text(QAccessible::Value); }
    // Data row of Item (the table has no title row among its rows).
    static int RowOf(TLxItemProp* Item) { return Item->RowIndex(); }
    static QStringList Names(const QList<QAccessibleInterface*>& Cells) {
        QStringList names;
        for (QAccessibleInterface* cell : Cells)
            names << cell->text(QAccessible::Name);
        return names;
    }
};

TEST_F(AccessibilityTest, RowsAreItemsWithTheirNamesAndValues) {
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Table()->role(), QAccessible::Table);
    ASSERT_NE(T(), nullptr);
    EXPECT_EQ(T()->rowCount(), E.VisibleItemCount());
    EXPECT_EQ(T()->rowCount(), 2);
    EXPECT_EQ(T()->columnCount(), 2);
    EXPECT_EQ(Name(0, 0), "Server");
    EXPECT_EQ(Name(1, 0), "Name");
    // A name cell's text is its name; it holds no value.
    EXPECT_EQ(Value(1, 0), "");
    // A value cell's text is its name and its value.
    EXPECT_EQ(Name(1, 1), "Brindle");
    EXPECT_EQ(Value(1, 1), "Brindle");
}

TEST_F(AccessibilityTest, TitlesAreColumnHeadersAndNamesRowHeaders) {
    QAccessibleTableCellInterface* value = Cell(1, 1)->tableCellInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(Names(value->columnHeaderCells()), QStringList{"Value"});
    EXPECT_EQ(value->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(Names(value->rowHeaderCells()), QStringList{"Name"});
    EXPECT_EQ(value->rowHeaderCells()[0], Cell(1, 0));
    // The row header of a row, as AT-SPI asks for it: the name cell itself.
    EXPECT_EQ(Names(Cell(0, 0)->tableCellInterface()->rowHeaderCells()), QStringList{"Server"});
    EXPECT_EQ(T()->columnDescription(0), "Property");
    EXPECT_EQ(T()->columnDescription(1), "Value");
    // Without titles there are no column headers; every line is a row.
    E.SetDisplayOptions(E.DisplayOptions().Without(TILEDisplayOption::doColumnTitles));
    EXPECT_EQ(T()->rowCount(), 2);
    EXPECT_EQ(Name(0, 0), "Server");
    EXPECT_TRUE(Cell(1, 1)->tableCellInterface()->columnHeaderCells().isEmpty());
}

TEST_F(AccessibilityTest, TransposedTheItemsAreColumns) {
    // Without the in-place editor: transposed with it shown, the editor
    // hands its text to the cell that takes its place (a matter of its own).
    E.SetOptions(E.Options().Without(TGridOption::goAlwaysShowEditor));
    E.HideEditor();
    E.SetOrientation(TLxGridOrientation::goHorizontal);
    EXPECT_EQ(T()->rowCount(), 2);
    EXPECT_EQ(T()->columnCount(), 2);
    EXPECT_EQ(Name(0, 0), "Server");
    EXPECT_EQ(Name(0, 1), "Name");
    EXPECT_EQ(Value(1, 1), "Brindle");
    EXPECT_EQ(Value(0, 1), "");
    // The titles title the rows now, the names the columns.
    QAccessibleTableCellInterface* value = Cell(1, 1)->tableCellInterface();
    EXPECT_EQ(Names(value->rowHeaderCells()), QStringList{"Value"});
    EXPECT_EQ(value->rowHeaderCells()[0]->role(), QAccessible::RowHeader);
    EXPECT_EQ(Names(value->columnHeaderCells()), QStringList{"Name"});
}

TEST_F(AccessibilityTest, ItemsWithSubItemsAreExpandable) {
    TLxItemProp* server = E.Items()->FindByPath("Server");
    ASSERT_NE(server, nullptr);
    QAccessible::State s = Cell(RowOf(server), 0)->state();
    EXPECT_TRUE(s.expandable);
    EXPECT_TRUE(s.collapsed);
    EXPECT_FALSE(s.expanded);
    // The whole row is the item: its value cell says so too.
    EXPECT_TRUE(Cell(RowOf(server), 1)->state().collapsed);
    EXPECT_FALSE(Cell(1, 0)->state().expandable);

    TAccessibleEvents events;
    server->SetExpanded(true);
    EXPECT_FALSE(events.OfType(QAccessible::TableModelChanged).empty());
    EXPECT_EQ(T()->rowCount(), 4);
    s = Cell(RowOf(server), 0)->state();
    EXPECT_TRUE(s.expanded);
    EXPECT_FALSE(s.collapsed);
    EXPECT_EQ(Name(1, 0), "Host");
    EXPECT_EQ(Value(2, 1), "8080");
}

TEST_F(AccessibilityTest, ReadOnlyFollowsTheEditingRules) {
    TLxItemProp* name = E.Items()->FindByPath("Name");
    const int row = RowOf(name);
    // Names are read-only without propEdit; values may be edited.
    E.SetPropertyOptions(E.PropertyOptions().Without(propEdit));
    EXPECT_TRUE(Cell(row, 0)->state().readOnly);
    EXPECT_FALSE(Cell(row, 1)->state().readOnly);
    E.SetPropertyOptions(E.PropertyOptions().With(propEdit));
    EXPECT_FALSE(Cell(row, 0)->state().readOnly);
    // A value the program keeps as it is.
    E.OnGetValueReadOnly = [&](TObject*, TLxItemProp* Item, bool& ReadOnly) {
        ReadOnly = Item == name;
    };
    EXPECT_TRUE(Cell(row, 1)->state().readOnly);
    EXPECT_FALSE(Cell(row, 0)->state().readOnly);
    EXPECT_FALSE(Cell(0, 1)->state().readOnly);
    E.OnGetValueReadOnly = nullptr;
    // A read-only item: both cells.
    name->SetReadOnly(true);
    EXPECT_TRUE(Cell(row, 0)->state().readOnly);
    EXPECT_TRUE(Cell(row, 1)->state().readOnly);
    name->SetReadOnly(false);
    // A grid without editing: everything.
    E.SetOptions(E.Options().Without(TGridOption::goEditing));
    EXPECT_TRUE(Cell(row, 1)->state().readOnly);
    // Titles are never edited.
    EXPECT_TRUE(Table()->child(1)->state().readOnly);
}

TEST_F(AccessibilityTest, DisabledItemsAreDisabled) {
    TLxItemProp* name = E.Items()->FindByPath("Name");
    name->SetEnabled(false);
    EXPECT_TRUE(Cell(RowOf(name), 1)->state().disabled);
    EXPECT_FALSE(Cell(0, 1)->state().disabled);
}

TEST_F(AccessibilityTest, AHintDescribesTheItemsCells) {
    TLxItemProp* name = E.Items()->FindByPath("Name");
    name->SetHint(QStringLiteral("Who is greeted"));
    EXPECT_EQ(Cell(RowOf(name), 1)->text(QAccessible::Description), "Who is greeted");
}

TEST_F(AccessibilityTest, TheCurrentCellIsFocusedAndSelected) {
    TLxItemProp* name = E.Items()->FindByPath("Name");
    Host.Goto(1, RowOf(name) + 1);
    QAccessibleInterface* cell = Cell(RowOf(name), 1);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_TRUE(cell->state().selected);
    EXPECT_FALSE(Cell(0, 1)->state().focused);
    EXPECT_EQ(T()->selectedCellCount(), 1);
    EXPECT_EQ(T()->selectedCells().value(0), cell);
}

TEST_F(AccessibilityTest, MovingTheCurrentCellTellsTheNewCellThenTheEditor) {
    Host.Goto(1, 1);
    ASSERT_NE(Host.Inplace(), nullptr);
    TAccessibleEvents events;
    Host.Key(Qt::Key_Down);
    ASSERT_EQ(E.Row(), 2);
    const auto focus = events.OfType(QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus[0].Object, &E);
    EXPECT_EQ(focus[0].Row, 1);
    EXPECT_EQ(focus[0].Column, 1);
    EXPECT_EQ(focus[0].Name, "Brindle");
    // The keyboard focus is in the in-place editor: a screen reader's
    // focus ends there, on a field named after the item.
    if (Host.Inplace()->hasFocus()) {
        ASSERT_EQ(focus.size(), 2u);
        EXPECT_EQ(focus[1].Object, Host.Inplace());
        EXPECT_EQ(focus[1].Name, "Name");
    }
}

TEST_F(AccessibilityTest, TheEditorIsNamedAfterTheItemAndDescribedByItsHint) {
    TLxItemProp* name = E.Items()->FindByPath("Name");
    name->SetHint(QStringLiteral("Who is greeted"));
    Host.Goto(1, RowOf(name) + 1);
    ASSERT_NE(Host.Inplace(), nullptr);
    ASSERT_TRUE(Host.Inplace()->isVisible());
    EXPECT_EQ(Host.Inplace()->accessibleName(), "Name");
    EXPECT_EQ(Host.Inplace()->accessibleDescription(), "Who is greeted");
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(Host.Inplace());
    EXPECT_EQ(editor->text(QAccessible::Name), "Name");
    EXPECT_EQ(editor->text(QAccessible::Value), "Brindle");
    // Reachable from the table, its last child.
    EXPECT_EQ(Table()->child(Table()->childCount() - 1), editor);
    Host.Key(Qt::Key_Up);
    EXPECT_EQ(Host.Inplace()->accessibleName(), "Server");
    EXPECT_EQ(Host.Inplace()->accessibleDescription(), "");
}

TEST_F(AccessibilityTest, ALoadResetsTheTable) {
    TAccessibleEvents events;
    TStringList lines;
    lines.Add(QStringLiteral("A=1"));
    lines.Add(QStringLiteral("B=2"));
    E.SetStrings(&lines);
    EXPECT_FALSE(events.OfType(QAccessible::TableModelChanged).empty());
    EXPECT_EQ(Name(0, 0), "A");
    EXPECT_EQ(Value(1, 1), "2");
}

TEST_F(AccessibilityTest, AnEmptyEditorIsOneBlankRow) {
    E.Items()->Clear();
    EXPECT_EQ(T()->rowCount(), 1);
    EXPECT_EQ(Name(0, 0), "");
    EXPECT_EQ(Name(0, 1), "");
    EXPECT_FALSE(Cell(0, 1)->state().expandable);
}

TEST_F(AccessibilityTest, NothingIsAskedOfADestroyedEditor) {
    QAccessibleInterface* cell = Cell(0, 1);
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    Host.Window.reset();
    // The grid's interfaces went with it.
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

} // namespace
