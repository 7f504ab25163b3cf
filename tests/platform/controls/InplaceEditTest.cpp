// The in-place editor's life cycle on a live grid: shown where editing is
// allowed, text stored on every change and when it hides, masks, undo,
// reset, and keys that belong to the grid.
#include "GridTestSupport.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
using enum TGridOption;

// A grid of 50 rows and 4 columns. Only cells from column 1 and row 1 onward get text, in the form
// "v<col>.<row>", for example "v2.4". Column 0 and row 0 read as empty, and the current cell
// starts at (1, 1).
struct InplaceEditTest : ::testing::Test {
    TGridHost Host;
    TTestGrid& G = *Host.Grid;

    void SetUp() override {
        G.SetRowCount(50);
        G.SetColCount(4);
        for (int r = 1; r < 50; ++r)
            for (int c = 1; c < 4; ++c)
                G.Cells[{c, r}] = QStringLiteral("v%1.%2").arg(c).arg(r);
    }
    // Null until the grid first creates its editor.
    TInplaceEdit* Edit() const { return G.InplaceEditor(); }
    // TGridOptions addition adds both options to the current set. As the first test shows, adding
    // goAlwaysShowEditor creates and shows the editor at once.
    void AlwaysEdit() { G.SetOptions(G.Options() + TGridOptions{goEditing, goAlwaysShowEditor}); }
    std::vector<QString> StoredValues() const {
        std::vector<QString> v;
        for (const auto& s : G.Stored)
            v.push_back(s.Value);
        return v;
    }
    // Keys go to whichever widget has the focus, so they reach the editor once it is shown and the
    // grid before that.
    void Type(const char* Text) { QTest::keyClicks(Host.KeyTarget(), QString::fromUtf8(Text)); }
};

TEST_F(InplaceEditTest, AlwaysShownEditorSitsOnTheCurrentCellWithItsText) {
    EXPECT_EQ(Edit(), nullptr) << "created only when first needed";
    AlwaysEdit();
    ASSERT_NE(Edit(), nullptr);
    EXPECT_TRUE(G.EditorMode());
    EXPECT_TRUE(Edit()->isVisible());
    EXPECT_TRUE(Edit()->hasFocus());
    EXPECT_EQ(Edit()->Grid(), &G);
    EXPECT_EQ(Edit()->geometry(), G.CellRect(1, 1));
    EXPECT_EQ(Edit()->Text(), "v1.1");
    EXPECT_FALSE(Edit()->Modified());
    ASSERT_EQ(G.Stored.size(), 1u) << "loading hands the unchanged text back once";
    EXPECT_EQ(G.Stored[0].Value, "v1.1");

    G.FocusCell(2, 4, true);
    EXPECT_EQ(Edit()->geometry(), G.CellRect(2, 4));
    EXPECT_EQ(Edit()->Text(), "v2.4");
}

TEST_F(InplaceEditTest, EveryChangeAndTheFinalHideStoreTheText) {
    AlwaysEdit();
    G.Stored.clear();
    Type("ab"); // the loaded text is selected, so typing replaces it
    // The text is stored after each keystroke, giving "a" and then "ab", not only when editing
    // ends.
    EXPECT_EQ(StoredValues(), (std::vector<QString>{"a", "ab"}));
    EXPECT_TRUE(Edit()->Modified());
    for (const auto& s : G.Stored)
        EXPECT_EQ(std::make_pair(s.Col, s.Row), std::make_pair(1, 1));

    G.Stored.clear();
    // Hiding stores the final text exactly once and returns the focus to the grid.
    G.HideEditor();
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_FALSE(G.EditorMode());
    ASSERT_EQ(G.Stored.size(), 1u);
    EXPECT_EQ(G.Stored[0].Value, "ab");
    EXPECT_TRUE(G.hasFocus()) << "hiding keeps the focus in the grid";
}

TEST_F(InplaceEditTest, LeavingACellStoresItsTextBeforeTheNextCellLoads) {
    AlwaysEdit();
    Type("new");
    G.Stored.clear();
    // The order matters: row 1's typed text is stored first, then loading row 2 hands its
    // unchanged text back, as the load in the first test did.
    Host.Key(Qt::Key_Down);
    EXPECT_EQ(G.Row(), 2);
    ASSERT_EQ(G.Stored.size(), 2u);
    EXPECT_EQ(G.Stored[0].Row, 1);
    EXPECT_EQ(G.Stored[0].Value, "new");
    EXPECT_EQ(G.Stored[1].Row, 2);
    EXPECT_EQ(G.Stored[1].Value, "v1.2");
    EXPECT_EQ(G.Text(1, 1), "new");
}

TEST_F(InplaceEditTest, InvalidateEditorReloadsTheCell) {
    AlwaysEdit();
    G.Cells[{1, 1}] = "changed";
    // Reads GetEditText again for the current cell without moving the editor or losing its focus.
    G.InvalidateEditor();
    EXPECT_EQ(Edit()->Text(), "changed");
    EXPECT_TRUE(Edit()->hasFocus());
}

TEST_F(InplaceEditTest, EditMaskFiltersTyping) {
    G.Mask = "999;_";
    // The cell is emptied so no loaded text is selected or mixed with the typing.
    G.Cells[{1, 1}] = "";
    AlwaysEdit();
    EXPECT_EQ(Edit()->EditMask(), "999;_");
    // home(false) puts the caret at the start without selecting, so the typed characters are
    // checked against the mask from its first position.
    Edit()->home(false);
    Type("1a2");
    // The letter is rejected and the digits are kept, and the filtered text also reaches the cell.
    EXPECT_EQ(Edit()->Text(), "12");
    EXPECT_EQ(G.Text(1, 1), "12");
}

TEST_F(InplaceEditTest, UndoRevertsOnlyTheLastUserChange) {
    AlwaysEdit();
    EXPECT_FALSE(Edit()->CanUndo()) << "a text set from outside leaves nothing to undo";
    Edit()->Undo();
    EXPECT_EQ(Edit()->Text(), "v1.1");

    Edit()->end(false);
    Type("xy");
    // Undo reverts only the last keystroke, giving "v1.1x". A second undo restores "v1.1xy", so
    // undo toggles a single step, and Ctrl+Z in the editor behaves the same.
    Edit()->Undo();
    EXPECT_EQ(Edit()->Text(), "v1.1x");
    EXPECT_EQ(G.Text(1, 1), "v1.1x") << "the undone text reaches the cell";
    Edit()->Undo();
    EXPECT_EQ(Edit()->Text(), "v1.1xy") << "a second undo reverts the first";

    Host.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit()->Text(), "v1.1x");
}

TEST_F(InplaceEditTest, ResetRestoresTheLoadedText) {
    AlwaysEdit();
    Type("typed");
    // Reset returns to the text loaded for the cell, clears Modified and writes the loaded text
    // back to the cell.
    Edit()->Reset();
    EXPECT_EQ(Edit()->Text(), "v1.1");
    EXPECT_FALSE(Edit()->Modified());
    EXPECT_EQ(G.Text(1, 1), "v1.1");

    // WriteText changes neither what Reset returns to nor the cell.
    G.Stored.clear();
    // WriteText changes only what the editor shows: nothing is stored.
    Edit()->WriteText("direct");
    EXPECT_TRUE(G.Stored.empty());
    Edit()->SetModified(true);
    Edit()->Reset();
    EXPECT_EQ(Edit()->Text(), "v1.1");

    // Escape in the grid resets as well.
    Type("again");
    Host.Key(Qt::Key_Escape);
    EXPECT_EQ(Edit()->Text(), "v1.1");
}

TEST_F(InplaceEditTest, EditorFollowsItsCellWhenTheGridScrollsOrResizes) {
    AlwaysEdit();
    // Widening column 0 shifts column 1 to the right, and the editor moves with it.
    G.SetColWidths(0, 120);
    EXPECT_EQ(Edit()->geometry(), G.CellRect(1, 1));
    G.FocusCell(1, 5, true);
    G.SetTopRow(3);
    EXPECT_EQ(Edit()->geometry(), G.CellRect(1, 5));
    // With row 20 on top, row 5 is out of view, so the editor hides and the focus goes back to the
    // grid. Scrolling back shows the editor again and gives it the focus.
    G.SetTopRow(20);
    EXPECT_FALSE(Edit()->isVisible()) << "its cell scrolled out of view";
    EXPECT_TRUE(G.hasFocus());
    G.SetTopRow(4);
    EXPECT_TRUE(Edit()->isVisible());
    EXPECT_TRUE(Edit()->hasFocus());
    EXPECT_EQ(Edit()->geometry(), G.CellRect(1, 5));
}

// Extra options apply to one case only and are removed after it. A negative Row means the exact
// row is not checked.
struct TForwardCase {
    const char* Name;
    TGridOptions Extra;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    int Col, Row;
};

TEST_F(InplaceEditTest, NavigationKeysInTheEditorGoToTheGrid) {
    // Every case starts at (2, 2) with the editor focused. Page Down's distance depends on the
    // visible height, so that case checks only that the row moved past 3.
    const TForwardCase cases[] = {
        {"Down", {}, Qt::Key_Down, Qt::NoModifier, 2, 3},
        {"Up", {}, Qt::Key_Up, Qt::NoModifier, 2, 1},
        {"Page Down", {}, Qt::Key_PageDown, Qt::NoModifier, 2, -1},
        {"Tab with goTabs", {goTabs}, Qt::Key_Tab, Qt::NoModifier, 3, 2},
        {"Right at the end of the text", {}, Qt::Key_Right, Qt::NoModifier, 3, 2},
        {"Home with the text selected", {}, Qt::Key_Home, Qt::NoModifier, 1, 2},
    };
    AlwaysEdit();
    for (const TForwardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        G.SetOptions(G.Options() + c.Extra);
        G.FocusCell(2, 2, true);
        ASSERT_TRUE(Edit()->hasFocus());
        Host.Key(c.Key, c.Mods);
        EXPECT_EQ(G.Col(), c.Col);
        if (c.Row >= 0)
            EXPECT_EQ(G.Row(), c.Row);
        else
            EXPECT_GT(G.Row(), 3);
        G.SetOptions(G.Options() - c.Extra);
    }
    // Inside the text, Left moves the caret and not the cell.
    G.FocusCell(2, 2, true);
    // end(false) places the caret at the end without a selection, so Left has a character to move
    // back over.
    Edit()->end(false);
    Host.Key(Qt::Key_Left);
    EXPECT_EQ(G.Col(), 2);
    // The caret moved back one character, and the current column stayed 2.
    EXPECT_EQ(Edit()->cursorPosition(), Edit()->Text().length() - 1);
}

TEST_F(InplaceEditTest, WithoutAlwaysShowTypingStartsAndEnterOrEscapeEndsEditing) {
    // Only goEditing is set, so the editor does not exist until editing starts.
    G.SetOptions(G.Options() + TGridOptions{goEditing});
    EXPECT_FALSE(G.EditorMode());
    EXPECT_EQ(Edit(), nullptr);

    Type("q");
    ASSERT_NE(Edit(), nullptr);
    EXPECT_TRUE(Edit()->isVisible());
    EXPECT_EQ(Edit()->Text(), "q") << "the typed key replaces the cell's text";
    EXPECT_EQ(G.Text(1, 1), "q");

    // Return ends editing, and a second Return starts it again. Escape ends it without storing, F2
    // starts it, and Down both ends editing and moves to the next row.
    Host.Key(Qt::Key_Return);
    EXPECT_FALSE(G.EditorMode());
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_TRUE(G.hasFocus());

    Host.Key(Qt::Key_Return);
    EXPECT_TRUE(Edit()->isVisible());
    Type("zz");
    Host.Key(Qt::Key_Escape);
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_EQ(G.Text(1, 1), "q") << "Escape drops the typing";

    Host.Key(Qt::Key_F2);
    EXPECT_TRUE(Edit()->isVisible());
    Host.Key(Qt::Key_Down);
    EXPECT_FALSE(Edit()->isVisible()) << "moving on ends editing";
    EXPECT_EQ(G.Row(), 2);
}

TEST_F(InplaceEditTest, RefusedModificationKeepsTheText) {
    // CanEditModify returning false makes typing and Backspace leave both the editor and the cell
    // unchanged.
    struct TReadOnlyGrid : TTestGrid {
        using TTestGrid::TTestGrid;
        bool CanEditModify() override { return false; }
    };
    QWidget window;
    auto* grid = new TReadOnlyGrid(&window);
    grid->resize(300, 200);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    grid->Cells[{1, 1}] = "fixed";
    grid->setFocus();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    ASSERT_TRUE(grid->InplaceEditor()->hasFocus());
    QTest::keyClicks(grid->InplaceEditor(), "abc");
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Backspace);
    EXPECT_EQ(grid->InplaceEditor()->Text(), "fixed");
    EXPECT_EQ(grid->Text(1, 1), "fixed");
}

TEST_F(InplaceEditTest, EnterAndExitFireOnlyWhenTheFocusCrossesTheControl) {
    // A second focusable widget, so the focus can leave the grid and come back.
    auto* other = new QLineEdit(Host.Window.get());
    Host.Window->layout()->addWidget(other);
    other->show();
    int enters = 0, exits = 0;
    G.OnEnter = [&](TObject*) { ++enters; };
    G.OnExit = [&](TObject*) { ++exits; };
    other->setFocus();
    // Moving the focus to the other widget may already have counted an exit, so the counter is
    // reset before the checks.
    exits = 0;
    G.setFocus();
    EXPECT_EQ(enters, 1);
    // Moving the focus between the grid and its own editor fires neither OnEnter nor OnExit.
    AlwaysEdit(); // the focus moves from the grid into its editor
    G.FocusCell(2, 3, true);
    EXPECT_TRUE(Edit()->hasFocus());
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    other->setFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(Edit()->isVisible()) << "an always-shown editor stays";

    // With always-show removed, ShowEditor opens the editor by hand, and losing the focus hides
    // it.
    G.SetOptions(G.Options() - TGridOptions{goAlwaysShowEditor});
    G.setFocus();
    G.ShowEditor();
    ASSERT_TRUE(Edit()->hasFocus());
    other->setFocus();
    EXPECT_EQ(exits, 2);
    EXPECT_FALSE(Edit()->isVisible()) << "leaving the grid ends editing";
}
} // namespace

namespace {
// An editor with a button area at its right, as a derived editor makes one.
class TButtonEdit : public TInplaceEdit {
public:
    using TInplaceEdit::TInplaceEdit;
    // Width kept free at the right edge of the editor for the painted button area.
    static constexpr int ButtonWidth = 16;
    std::vector<int> Keys;

protected:
    void BoundsChanged() override {
        // Leaves two pixels at the left and top and ButtonWidth at the right; the test expects a
        // right text margin of at least ButtonWidth minus 2.
        SetEditRect(QRect(2, 2, width() - 2 - ButtonWidth, height() - 2));
    }
    void PaintWindow(QPainter& Painter) override {
        // Paints the button area red so the test can sample a pixel four pixels in from the right
        // edge.
        Painter.fillRect(QRect(width() - ButtonWidth, 0, ButtonWidth, height()), Qt::red);
    }
    void KeyDown(int& Key, TShiftState Shift) override {
        // The key is logged before the base handles it, so Down is logged even though it moves the
        // grid's row.
        Keys.push_back(Key);
        TInplaceEdit::KeyDown(Key, Shift);
    }
};

class TButtonGrid : public TTestGrid {
public:
    using TTestGrid::TTestGrid;

protected:
    // The grid calls this factory when it first needs an editor, so the derived editor replaces
    // the default one.
    TInplaceEdit* CreateEditor() override { return new TButtonEdit(this); }
};

TEST(InplaceEditFactoryTest, DerivedEditorFromTheFactoryGetsItsHooks) {
    QWidget window;
    auto* grid = new TButtonGrid(&window);
    grid->resize(400, 300);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    grid->setFocus();
    int doubles = 0;
    grid->OnDblClick = [&](TObject*) { ++doubles; };
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    auto* edit = dynamic_cast<TButtonEdit*>(grid->InplaceEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_GE(edit->textMargins().right(), TButtonEdit::ButtonWidth - 2);
    const QImage shot = edit->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 4, shot.height() / 2)), QColor(Qt::red));

    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->Keys, (std::vector<int>{Qt::Key_A, Qt::Key_Down}));
    EXPECT_EQ(grid->Row(), 2);
    // (5, 5) lies inside the editor, so the double click starts in the editor, not on the grid
    // itself.
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(doubles, 1) << "a double click in the editor reaches the grid";
}
} // namespace

namespace {
TEST_F(InplaceEditTest, EditorOfARemovedCellIsDroppedWithoutStoring) {
    AlwaysEdit();
    // Row 40 is then removed by cutting the grid to 20 rows.
    G.FocusCell(3, 40, true);
    Type("lost");
    G.Stored.clear();
    G.SetRowCount(20);
    EXPECT_TRUE(std::none_of(G.Stored.begin(), G.Stored.end(), [](const TTestGrid::TStore& S) {
        return S.Value == "lost";
    })) << "the removed cell gets nothing";
    // The current row moves to 19, the last remaining row, and the editor reloads "v3.19" there.
    EXPECT_EQ(G.Row(), 19);
    ASSERT_TRUE(Edit()->isVisible()) << "an always-shown editor moves to the new current cell";
    EXPECT_EQ(Edit()->Text(), "v3.19");
    EXPECT_EQ(Edit()->geometry(), G.CellRect(3, 19));
}
} // namespace
