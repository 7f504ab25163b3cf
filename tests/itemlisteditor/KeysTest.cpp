// Keyboard and mouse commands of the item list editor: adding and deleting
// rows, Escape, blank-row removal, glyph clicks and name-cell clicks.
#include "EditorTestHost.h"

#include "platform/runtime/Picture.h"

#include <gtest/gtest.h>

namespace {

using enum TILEPropOption;

// Names of the visible rows in display order, including the children of expanded items.
QStringList Names(const TLxCustomItemListEditor* Editor) {
    QStringList names;
    for (int i = 0; i < Editor->VisibleItemCount(); ++i)
        names << Editor->VisibleItems(i)->Name();
    return names;
}

// Three named items, the cursor in the value column of the first.
struct RowsFixture : ::testing::Test {
    TEditorHost Host;
    void SetUp() override {
        Host.Add("A", "1");
        Host.Add("B", "2");
        Host.Add("C", "3");
        Host.Goto(1, 1);
    }
    TLxItemListEditor* Ed() const { return Host.Editor; }
};

// --- Adding rows ----------------------------------------------------------------------------

TEST_F(RowsFixture, DownPastTheLastRow) {
    struct Case {
        TILEPropOptions Props;
        QString LastName;
        int Items; // after the first Down
        int Row;   // current row after the first Down
    };
    const Case cases[] = {
        {{propAdd}, "C", 4, 4},
        {{propAdd}, "", 3, 3},
        {{propEdit}, "C", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.Props.Contains(propAdd) ? "propAdd" : "no propAdd")
                                          << ", last name \"" << c.LastName.toStdString() << "\"");
        // Blank rows are kept, so the empty-named last row of the second case survives moving the
        // cursor.
        Ed()->SetDeleteBlanks(false);
        Ed()->SetPropertyOptions(c.Props);
        // Each case sets the last name again, so the third case gets "C" back after the second
        // case emptied it.
        Ed()->Items()->Items(2)->SetName(c.LastName);
        Host.Goto(1, 3);
        Host.Key(Qt::Key_Down);
        EXPECT_EQ(Ed()->Items()->Count(), c.Items) << c.LastName.toStdString();
        EXPECT_EQ(Ed()->Row(), c.Row);
        Host.Key(Qt::Key_Down); // the new row's name is empty: nothing more
        EXPECT_EQ(Ed()->Items()->Count(), c.Items);
        if (c.Items == 4) {
            EXPECT_TRUE(Ed()->Items()->Items(3)->Name().isEmpty());
            // Removes the appended row so the next case starts from three items.
            Ed()->Items()->Delete(3);
        }
    }
}

// Insert on B's row pushes B down, leaves the cursor on the new empty row and opens an empty
// editor there.
TEST_F(RowsFixture, InsertPutsAnEmptyItemAtTheCurrentRow) {
    Ed()->SetPropertyOptions({propAdd});
    Host.Goto(1, 2);
    Host.Key(Qt::Key_Insert);
    EXPECT_EQ(Names(Ed()), (QStringList{"A", "", "B", "C"}));
    EXPECT_EQ(Ed()->Row(), 2);
    EXPECT_TRUE(Host.Inplace()->Text().isEmpty());
    Host.Type("new");
    EXPECT_EQ(Ed()->Items()->Items(1)->Value(), "new");
}

// Shift and Ctrl with Insert do nothing while the in-place editor has the focus. The same key sent
// to the grid adds a row. Blank rows are kept so that each added row survives the next Goto.
TEST_F(RowsFixture, InsertWithModifiersCountsOnlyWhenTheGridHasTheFocus) {
    Ed()->SetPropertyOptions({propAdd});
    Ed()->SetDeleteBlanks(false);
    for (Qt::KeyboardModifiers mods : {Qt::ShiftModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(mods == Qt::ShiftModifier ? "Shift" : "Ctrl");
        // RowCount() - 1 is the last grid row, which holds "C" at the start of each pass.
        Host.Goto(1, Ed()->RowCount() - 1); // "C", a named row
        const int before = Ed()->Items()->Count();
        QTest::keyClick(Host.Inplace(), Qt::Key_Insert, mods);
        EXPECT_EQ(Ed()->Items()->Count(), before) << "the editor keeps it";
        QTest::keyClick(Ed(), Qt::Key_Insert, mods);
        EXPECT_EQ(Ed()->Items()->Count(), before + 1);
    }
}

// C gets three children and is expanded, so six rows are visible. Insert on a child row appends a
// new top-level item and makes it current, without adding anything under C.
TEST_F(RowsFixture, InsertBelowShownSubItemsAppendsAndFollows) {
    Ed()->SetPropertyOptions({propAdd});
    TLxItemProp* c = Ed()->Items()->Items(2);
    for (const char* n : {"c1", "c2", "c3"})
        c->Items()->Add()->SetName(n);
    c->SetExpanded(true);
    ASSERT_EQ(Ed()->VisibleItemCount(), 6);
    Host.Goto(1, 6); // "c3": data row 5, beyond the three top-level items
    Host.Key(Qt::Key_Insert);
    EXPECT_TRUE(Host.Errors.empty()) << Host.LastError().toStdString();
    ASSERT_EQ(Ed()->Items()->Count(), 4);
    TLxItemProp* added = Ed()->Items()->Items(3);
    EXPECT_TRUE(added->Name().isEmpty());
    EXPECT_EQ(Ed()->CurrentItem(), added);
    EXPECT_EQ(c->Items()->Count(), 3) << "no stray item";
}

// --- Deleting rows ----------------------------------------------------------------------------

TEST_F(RowsFixture, CtrlDeleteNeedsPropDelete) {
    // The default options here do not include propDelete, so this first Ctrl+Delete is ignored.
    Host.Goto(1, 2);
    Host.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(Ed()), (QStringList{"A", "B", "C"}));

    Ed()->SetPropertyOptions({propDelete});
    // B gets a child, so the delete must take two items while AllItemCount ends at 2.
    Ed()->Items()->Items(1)->Items()->Add()->SetName("child");
    Host.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(Ed()), (QStringList{"A", "C"}));
    EXPECT_EQ(Ed()->AllItemCount(), 2) << "sub-items go with their item";
    EXPECT_EQ(Ed()->Row(), 2);
}

// Deleting C, the last row, leaves the cursor on row 2, now B. Two more deletes empty the editor,
// and a fourth finds nothing to delete and must not raise an error.
TEST_F(RowsFixture, CtrlDeleteOnTheLastRowMovesUpFirst) {
    Ed()->SetPropertyOptions({propDelete});
    Host.Goto(1, 3);
    Host.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(Ed()), (QStringList{"A", "B"}));
    EXPECT_EQ(Ed()->Row(), 2);
    Host.Key(Qt::Key_Delete, Qt::ControlModifier);
    Host.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Ed()->VisibleItemCount(), 0);
    EXPECT_EQ(Ed()->RowCount(), 2) << "the blank row of an empty editor";
    Host.Key(Qt::Key_Delete, Qt::ControlModifier); // nothing to delete
    EXPECT_TRUE(Host.Errors.empty()) << Host.LastError().toStdString();
    EXPECT_EQ(Ed()->Items()->Count(), 0);
}

// The first Escape clears the typed value, the second removes the still-blank new row, and a third
// on a named row changes nothing.
TEST_F(RowsFixture, EscapeRevertsThenRemovesANewBlankRow) {
    Ed()->SetPropertyOptions({propAdd});
    Ed()->SetDeleteBlanks(false);
    Host.Goto(1, 2);
    Host.Key(Qt::Key_Insert);
    Host.Type("typed");
    EXPECT_EQ(Ed()->Items()->Items(1)->Value(), "typed");
    Host.Key(Qt::Key_Escape);
    EXPECT_EQ(Host.Inplace()->Text(), "");
    EXPECT_EQ(Ed()->Items()->Count(), 4) << "the first Escape only undoes the typing";
    EXPECT_TRUE(Ed()->Items()->Items(1)->Value().isEmpty());
    Host.Key(Qt::Key_Escape);
    EXPECT_EQ(Names(Ed()), (QStringList{"A", "B", "C"}));
    Host.Key(Qt::Key_Escape);
    EXPECT_EQ(Names(Ed()), (QStringList{"A", "B", "C"})) << "a named row stays";
}

// --- Blank rows ---------------------------------------------------------------------------------

TEST(KeysBlankRows, LeavingABlankRowRemovesIt) {
    struct Case {
        TLxGridOrientation Orientation;
        bool DeleteBlanks;
        int Target;       // logical row aimed at, blank at logical row 2
        int LandsOn;      // logical row afterwards
        const char* Item; // name of the item there
        int Items;
    };
    using enum TLxGridOrientation;
    const Case cases[] = {
        {goVertical, true, 3, 2, "B", 3},   {goVertical, true, 1, 1, "A", 3},
        {goHorizontal, true, 3, 2, "B", 3}, {goHorizontal, true, 1, 1, "A", 3},
        {goVertical, false, 3, 3, "B", 4},  {goHorizontal, false, 1, 1, "A", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.Orientation == goVertical ? "goVertical" : "goHorizontal")
                     << (c.DeleteBlanks ? ", deleting blanks" : ", keeping blanks") << ", to row "
                     << c.Target);
        TEditorHost host;
        host.Add("A", "1");
        host.Add("B", "2");
        host.Add("C", "3");
        host.Editor->SetDeleteBlanks(c.DeleteBlanks);
        host.Editor->SetOrientation(c.Orientation);
        host.Editor->Items()->Insert(1); // the blank item at logical row 2
        // Logical coordinates stay the same in both orientations, so one table serves both.
        host.Editor->SetLogical(TLxLogicalValue::lvCol, 1);
        host.Editor->SetLogical(TLxLogicalValue::lvRow, 2);
        ASSERT_EQ(host.Editor->GetLogical(TLxLogicalValue::lvRow), 2);
        host.Editor->SetLogical(TLxLogicalValue::lvRow, c.Target);
        const auto where = [&] {
            return ::testing::Message() << int(c.Orientation) << " to " << c.Target;
        };
        EXPECT_EQ(host.Editor->Items()->Count(), c.Items) << where();
        EXPECT_EQ(host.Editor->GetLogical(TLxLogicalValue::lvRow), c.LandsOn) << where();
        ASSERT_NE(host.Editor->CurrentItem(), nullptr) << where();
        EXPECT_EQ(host.Editor->CurrentItem()->Name(), c.Item) << where();
        EXPECT_TRUE(host.Errors.empty()) << where();
    }
}

// Insert on B's row puts a blank at row 2 and moves B to row 3. Down aims at B, the blank is
// removed, and the cursor ends on row 2 showing B's value "2".
TEST(KeysBlankRows, DownFromANewRowLandsOnTheRowAimedAt) {
    TEditorHost host;
    host.Editor->SetPropertyOptions({propAdd});
    host.Add("A", "1");
    host.Add("B", "2");
    host.Goto(1, 2);
    host.Key(Qt::Key_Insert);
    ASSERT_EQ(host.Editor->Items()->Count(), 3);
    host.Key(Qt::Key_Down);
    EXPECT_EQ(Names(host.Editor), (QStringList{"A", "B"}));
    EXPECT_EQ(host.Editor->Row(), 2);
    EXPECT_EQ(host.Inplace()->Text(), "2");
}

// --- Ctrl+Up / Ctrl+Down
// ----------------------------------------------------------------------------

TEST_F(RowsFixture, CtrlUpAndCtrlDownJumpToTheEnds) {
    // Ctrl+Down goes to the last row and Ctrl+Up to the first, and neither changes the column.
    Host.Goto(1, 2);
    Host.Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Ed()->Row(), 3);
    Host.Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Ed()->Row(), 1);
    EXPECT_EQ(Ed()->Col(), 1);
}

// --- Mouse
// --------------------------------------------------------------------------------------------

struct GlyphFixture : ::testing::Test {
    TEditorHost Host;
    TLxItemProp* Parent = nullptr;
    void SetUp() override {
        Host.Add("Top", "0");
        Parent = Host.Add("Parent", "p");
        Parent->Items()->Add()->SetName("Child");
        Host.Goto(1, 1);
    }
    TLxItemListEditor* Ed() const { return Host.Editor; }
    // Half the glyph's width in from the cell's left edge, and vertically the middle of the glyph
    // centred in the default row height.
    QPoint GlyphCenter(int Row) const {
        const QRect cell = Ed()->CellRect(0, Row);
        const TPicture* glyph = Ed()->MinusGlyph();
        return QPoint(cell.left() + glyph->Width() / 2,
                      cell.top() + (Ed()->DefaultRowHeight() - glyph->Height()) / 2 +
                          glyph->Height() / 2);
    }
    QWidget* Surface() const { return Ed()->viewport(); }
};

// Clicking Parent's glyph expands it to three visible rows and moves to its value cell. A second
// click collapses it again and the cursor stays on row 2.
TEST_F(GlyphFixture, ClickOnTheGlyphTogglesAndMovesToTheValueCell) {
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, GlyphCenter(2));
    EXPECT_TRUE(Parent->Expanded());
    EXPECT_EQ(Ed()->VisibleItemCount(), 3);
    EXPECT_EQ(Ed()->Row(), 2);
    EXPECT_EQ(Ed()->Col(), 1);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, GlyphCenter(2));
    EXPECT_FALSE(Parent->Expanded());
    EXPECT_EQ(Ed()->Row(), 2) << "on the current row the cursor stays";
}

// The helper's double click must toggle only once. A double-click event without a preceding press
// toggles nothing.
TEST_F(GlyphFixture, DoubleClickTogglesOnlyOnce) {
    TEditorHost::DoubleClick(Surface(), GlyphCenter(2));
    EXPECT_TRUE(Parent->Expanded()) << "the first press toggles, the double click does not";
    QTest::mouseDClick(Surface(), Qt::LeftButton, {}, GlyphCenter(2));
    EXPECT_TRUE(Parent->Expanded()) << "the double click alone does not toggle";
}

// A click near the right edge of the name cell misses the glyph. It selects the row and moves to
// the value column without expanding.
TEST_F(GlyphFixture, ClickBesideTheGlyphSelectsWithoutToggling) {
    const QRect cell = Ed()->CellRect(0, 2);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_FALSE(Parent->Expanded());
    EXPECT_EQ(Ed()->Row(), 2);
    EXPECT_EQ(Ed()->Col(), 1) << "a name-cell click edits the row's value";
}

// Child on row 3 has no children, so a click where a glyph would be only selects the row.
TEST_F(GlyphFixture, LeafRowsHaveNoGlyph) {
    Parent->SetExpanded(true);
    const QPoint leafGlyph = GlyphCenter(3);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, leafGlyph);
    EXPECT_TRUE(Parent->Expanded());
    EXPECT_EQ(Ed()->Row(), 3);
}

TEST(KeysMouse, NameCellClickEditsTheValueInBothOrientations) {
    using enum TLxGridOrientation;
    for (TLxGridOrientation o : {goVertical, goHorizontal}) {
        SCOPED_TRACE(o == goVertical ? "goVertical" : "goHorizontal");
        // A wider host keeps the cells on screen, which the non-empty rectangle assert checks.
        TEditorHost host(QSize(700, 300));
        host.Add("A", "1");
        host.Add("B", "2");
        host.Editor->SetOrientation(o);
        host.Editor->SetLogical(TLxLogicalValue::lvCol, 1);
        host.Editor->SetLogical(TLxLogicalValue::lvRow, 1);
        // The name cell of logical row 2 is at column 0, row 2 when vertical and at column 2, row
        // 0 when horizontal.
        const QRect name =
            o == goVertical ? host.Editor->CellRect(0, 2) : host.Editor->CellRect(2, 0);
        ASSERT_FALSE(name.isEmpty()) << int(o);
        QTest::mouseClick(host.Editor->viewport(), Qt::LeftButton, {}, name.center());
        EXPECT_EQ(host.Editor->GetLogical(TLxLogicalValue::lvRow), 2) << int(o);
        EXPECT_EQ(host.Editor->GetLogical(TLxLogicalValue::lvCol), 1) << int(o);
        EXPECT_EQ(host.Inplace()->Text(), "2") << int(o);
    }
}

TEST(KeysMouse, HomeAndEndAfterAClickMoveTheCaretNotTheCell) {
    TEditorHost host(QSize(700, 300));
    host.Add("A", "first");
    host.Add("B", "second");
    // A third column gives Ctrl+End a cell to move to, column 2.
    host.Editor->SetColCount(3);
    struct Case {
        int Key;
        Qt::KeyboardModifiers Mods;
        int Col;   // current column afterwards
        int Caret; // caret position in the editor, -1: not checked
    };
    // End and Home only move the caret inside "first": 5 is its length and 0 its start, with no
    // selection left. Ctrl+End moves to the next cell.
    const Case cases[] = {
        {Qt::Key_End, Qt::NoModifier, 1, 5},
        {Qt::Key_Home, Qt::NoModifier, 1, 0},
        {Qt::Key_End, Qt::ControlModifier, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QKeySequence(QKeyCombination(c.Mods, Qt::Key(c.Key))).toString().toStdString());
        const QRect value = host.Editor->CellRect(1, 1);
        ASSERT_FALSE(value.isEmpty());
        QTest::mouseClick(host.Editor->viewport(), Qt::LeftButton, {}, value.center());
        ASSERT_EQ(host.Editor->Col(), 1) << c.Key;
        ASSERT_EQ(host.Inplace()->Text(), "first");
        host.Inplace()->selectAll(); // as the editor shows a cell's text
        host.Key(c.Key, c.Mods);
        EXPECT_EQ(host.Editor->Col(), c.Col) << c.Key;
        if (c.Caret >= 0) {
            EXPECT_EQ(host.Inplace()->cursorPosition(), c.Caret) << c.Key;
            EXPECT_FALSE(host.Inplace()->hasSelectedText()) << c.Key;
        }
    }
}

// --- Rows moved by the grid
// ------------------------------------------------------------------------------

TEST(KeysRowMoved, ItemsExchangePlacesAndTheEventFires) {
    // Exposes the protected RowMoved and inherits the constructors.
    struct Probe : TLxItemListEditor {
        // The grid's hook, as the platform grid calls it after a row drag.
        using TLxItemListEditor::RowMoved;
        using TLxItemListEditor::TLxItemListEditor;
    };
    Probe editor;
    for (const char* n : {"a", "b", "c", "d"})
        editor.Items()->Add()->SetName(n);
    std::vector<std::pair<int, int>> moves;
    editor.OnRowMoved = [&](TObject*, int From, int To) { moves.push_back({From, To}); };
    // Moving row 0 to 2 swaps a and c, and the event fires once with those two indices.
    editor.RowMoved(0, 2);
    EXPECT_EQ(Names(&editor), (QStringList{"c", "b", "a", "d"}));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}}));
}

} // namespace
