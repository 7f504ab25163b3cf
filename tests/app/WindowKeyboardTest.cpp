// The main window from the keyboard: Tab goes through the controls in the
// order they show in; Ctrl+Tab and Ctrl+Shift+Tab leave the grid (which
// keeps Tab for moving from cell to cell) without typing anything; the
// current cell shows whether the grid has the focus.
#include "app/BrindleINIEditMain.h"
#include "app/MessageBar.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace windowtest;

class WindowKeyboardTest : public ::testing::Test, protected TTempFiles {
protected:
    TEditedWindow w;
    TfrmEditINI& window = w.Window;

    void SetUp() override {
        // A file loaded (Recent Files has an entry and takes the focus)
        // that the plain format saves as it is (no bar below the grid).
        ASSERT_TRUE(window.LoadFile(write("keys.ini", "Name=Value\r\nPort=8080\r\n")));
        ASSERT_TRUE(window.LayoutBar->isHidden());
        ASSERT_TRUE(window.RecentButton->isEnabled());
        w.ShowActive();
    }
    QWidget* Focus() { return QApplication::focusWidget(); }
    // The focus widget as a failure names it.
    static std::string Named(const QWidget* W) {
        if (!W) return "nothing";
        return std::string(W->metaObject()->className()) + " " + W->objectName().toStdString() +
               " \"" + W->accessibleName().toStdString() + "\"";
    }
    bool InGrid() { return w.Grid()->IsActiveControl(); }
};

TEST_F(WindowKeyboardTest, TabFollowsTheScreenFromTheGridToTheHelp) {
    const std::vector<QWidget*> order{window.Load,
                                      window.RecentButton,
                                      window.Save,
                                      window.cbPathDelimiter,
                                      window.cbReadOnlyNames,
                                      window.cbAddDeleteRows,
                                      window.cbDisplayTitles,
                                      window.cbKeepLayout,
                                      window.Memo1};
    w.FocusCell(1, 1);
    w.Press(Qt::Key_Tab, Qt::ControlModifier);
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]->objectName().isEmpty() ? std::to_string(i)
                                                      : order[i]->objectName().toStdString());
        EXPECT_EQ(Focus(), order[i]) << Named(Focus());
        if (i + 1 < order.size()) w.Press(Qt::Key_Tab);
    }
    // Back the same way, and from the first button into the grid.
    for (size_t i = order.size() - 1; i > 0; --i) {
        w.Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focus(), order[i - 1]);
    }
    w.Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(InGrid());
}

TEST_F(WindowKeyboardTest, CtrlTabLeavesTheGridAndTypesNothing) {
    struct TCase {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        QWidget* Expected;
    } cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, window.Load},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, window.Memo1},
    };
    for (const TCase& c : cases) {
        for (const bool editing : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Name << (editing ? " while typing" : ""));
            w.FocusCell(1, 2);
            if (editing) w.TypeInto(1, 2, "8");
            const QString before = w.Grid()->GetCellText(1, 2);
            w.Press(c.Key, c.Mods);
            EXPECT_EQ(Focus(), c.Expected) << Named(Focus());
            EXPECT_FALSE(InGrid());
            EXPECT_EQ(w.Grid()->GetCellText(1, 2), before);
        }
    }
    // A key typed next reaches the control left for, not a value: Space
    // after Ctrl+Tab presses Load (its dialog is cancelled here).
    w.TypeInto(1, 2, "9");
    w.Press(Qt::Key_Tab, Qt::ControlModifier);
    TModalAnswerer answerer;
    w.Press(Qt::Key_Space);
    EXPECT_EQ(answerer.FileDialogs, 1);
    EXPECT_EQ(w.Grid()->Strings()->ToStringList(), QStringList({"Name=Value", "Port=9"}));
}

// The editor over the current cell shows the cell's text selected while the
// grid has the focus; with the focus on another control (and the cell moved
// meanwhile, which selects its text) the current cell looks like any other,
// as the grid's HideSelection has it.
TEST_F(WindowKeyboardTest, TheCurrentCellShowsWhetherTheGridHasTheFocus) {
    TLxItemListEditor* grid = w.Grid();
    auto editorShot = [&] {
        QCoreApplication::processEvents();
        TInplaceEdit* editor = grid->InplaceEditor();
        EXPECT_TRUE(editor && editor->isVisible());
        return editor ? editor->grab().toImage() : QImage();
    };
    auto hasHighlight = [&](const QImage& shot) {
        const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (QColor(shot.pixel(x, y)) == highlight) return true;
        return false;
    };
    w.FocusCell(1, 1);
    w.FocusCell(1, 2);
    EXPECT_TRUE(hasHighlight(editorShot())) << "focused: the text selected";
    w.Press(Qt::Key_Tab, Qt::ControlModifier);
    grid->FocusCell(1, 1, true);
    ASSERT_TRUE(grid->InplaceEditor()->hasSelectedText());
    EXPECT_FALSE(hasHighlight(editorShot())) << "the focus elsewhere";
    // Shift+Tab from Load goes back into the grid, its text still selected.
    w.Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(InGrid());
    EXPECT_TRUE(hasHighlight(editorShot())) << "back in the grid";
}

} // namespace
