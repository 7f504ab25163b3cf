// Finding items by text through the component, selecting an item's row
// wherever it lies in the tree, and expanding and collapsing from the
// keyboard (Ctrl+Right/Left, with Shift for the whole tree).
#include "ComponentTestUtil.h"
#include "EditorTestHost.h"

#include <gtest/gtest.h>

namespace {

using enum TLxFindDirection;

// The main window's grid options: the in-place editor always shows.
constexpr TGridOptions EditorAlwaysShown{
    TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine,   TGridOption::goVertLine,
    TGridOption::goHorzLine,      TGridOption::goColSizing,       TGridOption::goEditing,
    TGridOption::goTabs,          TGridOption::goAlwaysShowEditor};

// A collapsed tree:
//   A (3 children: A.x, A.y with A.y.deep, A.z)
//   B (B.one, B.two)
//   C
struct FindFixture : ::testing::Test {
    // Host builds the editor and window before SetUp runs.
    TEditorHost Host;
    TLxItemListEditor* Ed() const { return Host.Editor; }
    // Looks an item up by its full dotted path; this does not depend on what is expanded.
    TLxItemProp* At(const char* Path) const {
        return Ed()->Items()->FindByPath(QString::fromUtf8(Path));
    }
    void SetUp() override {
        // FixedCols 1 keeps the name column fixed, so the value column is where the editor sits.
        Ed()->SetOptions(EditorAlwaysShown);
        Ed()->SetFixedCols(1);
        for (const char* line :
             {"A.x=1", "A.y.deep=needle", "A.z=3", "B.one=Ünïcode", "B.two=2", "C=last"})
            Ed()->Strings()->Add(QString::fromUtf8(line));
        // Collapsing leaves only A, B and C showing, so row 1 is A and Goto(1, 1) opens A's value.
        Ed()->FullCollapse();
        Host.Goto(1, 1);
    }
    QString CurrentName() const {
        // Returns an empty string when no item is current.
        TLxItemProp* item = Ed()->CurrentItem();
        return item ? item->FullName() : QString();
    }
};

TEST_F(FindFixture, SelectingAFoundItemExpandsOnlyItsAncestors) {
    // Matching ignores case: "NEEDLE" finds the value "needle" two levels below A.
    const TLxFindResult found = Ed()->FindItemText(QStringLiteral("NEEDLE"), Ed()->CurrentItem());
    ASSERT_EQ(found.Item, At("A.y.deep"));
    EXPECT_FALSE(found.Wrapped);
    EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString("A B C")); // finding changes nothing
    // Selecting expands A and A.y so the row can show, and leaves B collapsed.
    ASSERT_TRUE(Ed()->SelectItem(found.Item));
    EXPECT_EQ(CurrentName(), QString("A.y.deep"));
    EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString("A x y deep z B C"));
    EXPECT_FALSE(At("B")->Expanded());
    // The in-place editor follows to the found row.
    ASSERT_TRUE(Host.Inplace());
    EXPECT_EQ(Host.Inplace()->Text(), QString("needle"));
}

TEST_F(FindFixture, FindsForwardsBackwardsAndWrapsFromTheCurrentRow) {
    struct Case {
        const char* name;
        const char* text;
        TLxFindDirection direction;
        const char* expected;
        bool wrapped;
    };
    // Each step starts from the row the previous one selected.
    const Case steps[] = {
        {"forward into a collapsed subtree", "b.", fdForward, "B.one", false},
        {"forward", "b.", fdForward, "B.two", false},
        {"forward wraps at the end", "b.", fdForward, "B.one", true},
        {"backward", "a", fdBackward, "A.z", false},
        {"backward again", "a", fdBackward, "A.y.deep", false},
        {"backward wraps at the start", "c", fdBackward, "C", true},
        {"non-ASCII value, other case", "üNÏ", fdBackward, "B.one", false},
        {"full name across the delimiter", "y.de", fdBackward, "A.y.deep", false},
    };
    // Each step searches from the row the previous step selected, so the order of the steps
    // matters.
    Ed()->SelectItem(At("A"));
    for (const Case& c : steps) {
        SCOPED_TRACE(c.name);
        // Forward from B.two wraps to B.one. Backward from A.y.deep, none of A.y, A.x or A
        // contains "c", so it wraps to C. "y.de" matches the full name across the dot.
        const TLxFindResult r =
            Ed()->FindItemText(QString::fromUtf8(c.text), Ed()->CurrentItem(), c.direction);
        ASSERT_TRUE(r.Item);
        EXPECT_EQ(r.Item->FullName(), QString::fromUtf8(c.expected));
        EXPECT_EQ(r.Wrapped, c.wrapped);
        ASSERT_TRUE(Ed()->SelectItem(r.Item));
        EXPECT_EQ(CurrentName(), QString::fromUtf8(c.expected));
    }
    EXPECT_FALSE(Ed()->FindItemText(QStringLiteral("absent"), Ed()->CurrentItem()).Item);
}

TEST_F(FindFixture, AnItemThatCannotShowIsNeitherFoundNorSelected) {
    // Hiding A.y hides its child too, so the search starts from nullptr and still finds nothing.
    At("A.y")->SetVisible(false);
    EXPECT_FALSE(Ed()->FindItemText(QStringLiteral("needle"), nullptr).Item);
    // The failed select leaves A current.
    EXPECT_FALSE(Ed()->SelectItem(At("A.y.deep")));
    EXPECT_EQ(CurrentName(), QString("A"));
}

TEST(FindScroll, AFarRowComesIntoView) {
    TEditorHost host;
    TLxItemListEditor* ed = host.Editor;
    ed->SetOptions(EditorAlwaysShown);
    // 300 groups, each with one child, make a tree far taller than the 420x300 window.
    for (int i = 0; i < 300; ++i)
        ed->Strings()->Add(QStringLiteral("G%1.K%1=v%1").arg(i));
    ed->FullCollapse();
    host.Goto(1, 1);
    for (const char* path : {"G250.K250", "G3.K3", "G299.K299"}) {
        SCOPED_TRACE(path);
        TLxItemProp* item = ed->Items()->FindByPath(QString::fromUtf8(path));
        ASSERT_TRUE(ed->SelectItem(item));
        EXPECT_EQ(ed->CurrentItem(), item);
        // The selected row lies between TopRow and the last fully visible row, so it has been
        // scrolled into view.
        EXPECT_GE(ed->Row(), ed->TopRow());
        EXPECT_LT(ed->Row(), ed->TopRow() + ed->VisibleRowCount());
    }
}

// --- Expanding and collapsing from the keyboard -------------------------------------------

TEST_F(FindFixture, CtrlRightAndCtrlLeftWorkOnTheCurrentRow) {
    // Steps run in order from A, each one starting where the previous one left the current row and
    // the tree.
    struct Step {
        const char* name;
        Qt::Key key;
        const char* current;
        const char* rows;
    };
    const Step steps[] = {
        {"Ctrl+Right opens a collapsed row", Qt::Key_Right, "A", "A x y z B C"},
        {"Ctrl+Right on an open row goes to its first sub-item", Qt::Key_Right, "A.x",
         "A x y z B C"},
        {"Ctrl+Right on a row without sub-items does nothing", Qt::Key_Right, "A.x", "A x y z B C"},
        {"Ctrl+Left goes to the parent", Qt::Key_Left, "A", "A x y z B C"},
        {"Ctrl+Left closes an open row", Qt::Key_Left, "A", "A B C"},
        {"Ctrl+Left on a closed top-level row does nothing", Qt::Key_Left, "A", "A B C"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The keys go to whichever widget has the focus; here that is the always-shown in-place
        // editor.
        Host.Key(s.key, Qt::ControlModifier);
        EXPECT_EQ(CurrentName(), QString::fromUtf8(s.current));
        EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString::fromUtf8(s.rows));
        EXPECT_EQ(Ed()->Col(), 1); // the keys never move across columns
    }
    EXPECT_TRUE(Host.Errors.empty());
}

TEST_F(FindFixture, CtrlShiftRightAndLeftWorkOnTheWholeTree) {
    // Starting from B shows that expanding the whole tree keeps B current.
    ASSERT_TRUE(Ed()->SelectItem(At("B")));
    Host.Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString("A x y deep z B one two C"));
    EXPECT_EQ(CurrentName(), QString("B")); // the current item stays current
    ASSERT_TRUE(Ed()->SelectItem(At("A.y.deep")));
    // Collapsing everything would hide A.y.deep, so the current row moves up to its top-level
    // ancestor, A.
    Host.Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString("A B C"));
    EXPECT_EQ(CurrentName(), QString("A")); // the row it went into
}

TEST_F(FindFixture, WhileTheTextIsEditedCtrlArrowsMoveByWords) {
    Host.Goto(1, 1);
    // The in-place editor owns the focus here, so Ctrl with the arrows acts on the text instead of
    // the tree.
    ASSERT_TRUE(Host.Inplace() && Host.Inplace()->hasFocus());
    Host.Retype(QStringLiteral("one two"));
    // In "one two" the cursor moves from 7 to 4, the start of "two". Ctrl+Shift+Left then selects
    // back to 0, which is "one ".
    Host.Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Host.Inplace()->cursorPosition(), 4);
    Host.Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Host.Inplace()->selectedText(), QString("one "));
    Host.Key(Qt::Key_Right, Qt::ControlModifier);
    // Ctrl+Right only moves the cursor, so the tree stays collapsed and the typed text is stored
    // in A.
    EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString("A B C"));
    EXPECT_EQ(At("A")->Value(), QString("one two"));
}

TEST_F(FindFixture, TheGridItselfTakesTheKeysToo) {
    // Without the always-shown editor the grid has the focus between edits.
    Ed()->SetOptions(TGridOptions{TGridOption::goFixedVertLine, TGridOption::goVertLine,
                                  TGridOption::goEditing});
    // Without goAlwaysShowEditor the grid itself holds the focus and receives the keys.
    Ed()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Ed());
    Host.Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString("A x y z B C"));
    Host.Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString("A x y deep z B one two C"));
    // A is still current and open, so Ctrl+Left closes A alone and B stays expanded.
    Host.Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(lxtest::VisibleNames(*Ed()), QString("A B one two C"));
    EXPECT_EQ(Ed()->Col(), 1);
}

} // namespace
