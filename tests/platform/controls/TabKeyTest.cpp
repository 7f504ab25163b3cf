// The Tab key with and without Ctrl or Alt means the same on the grid and in
// its in-place editor: Tab moves from cell to cell (goTabs), Ctrl+Tab and
// Ctrl+Shift+Tab leave the grid for the next and the previous control, Alt+Tab
// is the window system's. And how the current cell looks once the focus has
// gone elsewhere.
#include "GridTestSupport.h"

#include "tests/AccessibleEvents.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
using enum TGridOption;

// A grid between two buttons, in the focus chain's order.
struct TGridBetweenButtons {
    TGridHost Host;
    TTestGrid& G = *Host.Grid;
    QPushButton* Before = new QPushButton(QStringLiteral("Before"), Host.Window.get());
    QPushButton* After = new QPushButton(QStringLiteral("After"), Host.Window.get());

    TGridBetweenButtons() {
        auto* layout = static_cast<QVBoxLayout*>(Host.Window->layout());
        layout->insertWidget(0, Before);
        layout->addWidget(After);
        QWidget::setTabOrder(Before, &G);
        QWidget::setTabOrder(&G, After);
        Before->show();
        After->show();
        for (int c = 0; c < G.ColCount(); ++c)
            for (int r = 0; r < G.RowCount(); ++r)
                G.Cells[{c, r}] = QStringLiteral("%1.%2").arg(c).arg(r);
    }
};

TEST(TabKeyTest, GridAndEditorTreatModifiedTabAlike) {
    enum TWhere { InGrid, ToBefore, ToAfter };
    struct TCase {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Col, Row; // expected after the key, from (2, 2)
        TWhere Focus;
    };
    const TCase Cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 3, 2, InGrid},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 1, 2, InGrid},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 2, 2, ToAfter},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, 2,
         ToBefore},
        {"Alt+Tab", Qt::Key_Tab, Qt::AltModifier, 2, 2, InGrid},
        {"Alt+Shift+Tab", Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier, 2, 2, InGrid},
    };
    for (const bool InEditor : {false, true}) {
        TGridBetweenButtons W;
        TTestGrid& G = W.G;
        G.SetOptions(G.Options() + TGridOptions{goTabs} +
                     (InEditor ? TGridOptions{goEditing, goAlwaysShowEditor} : TGridOptions{}));
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message()
                         << C.Name << (InEditor ? " in the editor" : " on the grid"));
            G.setFocus();
            G.FocusCell(2, 2, true);
            if (InEditor)
                ASSERT_TRUE(G.InplaceEditor() && G.InplaceEditor()->hasFocus());
            else
                ASSERT_TRUE(G.hasFocus());
            W.Host.Key(C.Key, C.Mods);
            EXPECT_EQ(G.Col(), C.Col);
            EXPECT_EQ(G.Row(), C.Row);
            QWidget* const expected = C.Focus == ToAfter    ? W.After
                                      : C.Focus == ToBefore ? W.Before
                                                            : nullptr;
            if (expected)
                EXPECT_EQ(QApplication::focusWidget(), expected);
            else
                EXPECT_TRUE(G.IsActiveControl()) << "the focus stays with the grid";
            // Nothing was typed into a cell on the way.
            EXPECT_EQ(G.Text(2, 2), QStringLiteral("2.2"));
            if (InEditor) EXPECT_EQ(G.InplaceEditor()->text(), G.Text(G.Col(), G.Row()));
        }
    }
}

// Leaving by Ctrl+Tab and coming back by Ctrl+Shift+Tab, a screen reader
// hears the button, then the current cell again.
TEST(TabKeyTest, LeavingAndComingBackTellsAssistiveTechnology) {
    TGridBetweenButtons W;
    TTestGrid& G = W.G;
    G.SetOptions(G.Options() + TGridOptions{goTabs, goEditing, goAlwaysShowEditor});
    G.setFocus();
    G.FocusCell(3, 2, true);
    TAccessibleEvents events;
    W.Host.Key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), W.After);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&G);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->focusChild(), nullptr) << "no cell of the grid has the focus";

    events.Clear();
    QTest::keyClick(W.After, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(G.IsActiveControl());
    const TSeenAccessEvent focus = events.LastFocus();
    EXPECT_EQ(focus.Object, &G);
    EXPECT_EQ(focus.Row, 2 - G.FixedRows());
    EXPECT_EQ(focus.Column, 3 - G.FixedCols());
}

// The current cell shows in the palette's highlight while the grid has the
// focus and in its inactive highlight once the focus is elsewhere: painted,
// and in the in-place editor's selected text (all of a cell's text is
// selected when the program moves the current cell, the focus elsewhere).
TEST(TabKeyTest, TheCurrentCellLooksInactiveWithoutTheFocus) {
    TGridBetweenButtons W;
    TTestGrid& G = W.G;
    QPalette palette = G.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 200));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(190, 190, 190));
    G.setPalette(palette);
    const QColor active(0, 0, 200);
    const QColor inactive(190, 190, 190);
    struct TCase {
        const char* Name;
        TGridOptions Options;
        bool Focused;
        QColor Painted;  // the current cell's corner, where the editor is hidden
        QColor Selected; // the editor's selected text, where it shows
    } cases[] = {
        {"painted, focused", {goDrawFocusSelected}, true, active, QColor()},
        {"painted, elsewhere", {goDrawFocusSelected}, false, inactive, QColor()},
        {"editor, focused", {goEditing, goAlwaysShowEditor}, true, QColor(), active},
        {"editor, elsewhere", {goEditing, goAlwaysShowEditor}, false, QColor(), inactive},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        G.SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine} +
                     c.Options);
        G.setFocus();
        G.FocusCell(2, 2, true);
        if (!c.Focused) W.Host.Key(Qt::Key_Tab, Qt::ControlModifier);
        G.FocusCell(3, 2, true);
        G.FocusCell(2, 2, true);
        QCoreApplication::processEvents();
        ASSERT_EQ(G.IsActiveControl(), c.Focused);
        if (c.Painted.isValid()) {
            const QImage shot = G.viewport()->grab().toImage();
            const QRect cell = G.CellRect(2, 2);
            EXPECT_EQ(QColor(shot.pixel(cell.right() - 3, cell.bottom() - 3)), c.Painted);
        }
        if (c.Selected.isValid()) {
            TInplaceEdit* editor = G.InplaceEditor();
            ASSERT_TRUE(editor && editor->isVisible());
            EXPECT_TRUE(editor->hasSelectedText());
            EXPECT_EQ(editor->palette().color(QPalette::Active, QPalette::Highlight), c.Selected);
        }
    }
}

} // namespace
