// The find bar of the main window: Ctrl+F opens it below the grid; typing,
// Enter, F3 and their Shift forms move the grid's current row from match to
// match; Escape closes it and the grid has the focus again, on the found
// cell, ready for typing.
#include "app/FindBar.h"
#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/app/WindowTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window whose grid holds the file below, shown, active and with the focus
// in the grid. Clean is declared before Window, so it is built first and destroyed last.
class FindBarTest : public ::testing::Test {
protected:
    windowtest::TCleanSettings Clean;
    TfrmEditINI Window;
    // Declared last, so it is destroyed first, before the window that loaded the file from it.
    QTemporaryDir Dir;
    TLxItemListEditor* Grid() { return Window.LxItemListEditor1; }
    TFindBar* Bar() { return Window.FindBar1; }

    void SetUp() override {
        const QString path = Dir.filePath(QStringLiteral("find.ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // With "win" and then "window" typed, the matching rows in grid order are Window,
        // Window.Width, Window.Title and Window.Title.Text. The last one matches only through its
        // value "Main Window". "NAVY" can only match the value of Colors.Back.
        f.write("[General]=\r\n"
                "Window.Width=800\r\n"
                "Window.Title.Text=Main Window\r\n"
                "Colors.Back=Navy\r\n"
                "Colors.Fore=White\r\n"
                "Last=Done\r\n");
        f.close();
        Window.LoadFile(path);
        Window.show();
        Window.activateWindow();
        (void)QTest::qWaitForWindowActive(&Window);
        // The events are processed so the focus change has landed before a test sends its first
        // key.
        Grid()->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget* Focus() { return QApplication::focusWidget(); }
    // Keys go to whatever widget has the focus, as a user's would. So each test also checks where
    // a shortcut is caught, not just what it does.
    void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QTest::keyClick(Focus(), Qt::Key(K), M);
    }
    // Gives the dotted full path of the current item, or an empty string when there is none.
    QString Current() {
        TLxItemProp* item = Grid()->CurrentItem();
        return item ? item->FullName() : QString();
    }
};

TEST_F(FindBarTest, CtrlFOpensTheBarBelowTheShrunkGrid) {
    const QRect before = Grid()->geometry();
    ASSERT_FALSE(Bar()->isVisible());
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Focus(), Bar()->TextEdit());
    const QRect grid = Grid()->geometry();
    const QRect bar = Bar()->geometry();
    EXPECT_EQ(grid.topLeft(), before.topLeft());
    EXPECT_EQ(grid.width(), before.width());
    EXPECT_LT(grid.height(), before.height());
    EXPECT_EQ(bar.left(), grid.left());
    EXPECT_EQ(bar.width(), grid.width());
    // The bar sits in the space the grid gave up. It stays inside the grid's old rectangle, so the
    // window itself does not grow.
    EXPECT_GE(bar.top(), grid.bottom());
    EXPECT_LE(bar.bottom(), before.bottom());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Bar()->isVisible());
    // The grid gets back exactly the rectangle it had before the bar opened.
    EXPECT_EQ(Grid()->geometry(), before);
}

TEST_F(FindBarTest, TypingEnterAndF3MoveFromMatchToMatch) {
    Key(Qt::Key_F, Qt::ControlModifier);
    struct Step {
        const char* name;
        const char* typed; // typed into the bar, else the key below
        // Holds 0 when typed is set.
        int key;
        Qt::KeyboardModifiers mods;
        const char* current;
        // Holds the text Note() must show after the step, or empty when no wrap or failure message
        // is expected.
        const char* note;
    };
    // Trace: "win" and "dow" build "window", which stays on Window. Enter goes to Window.Width,
    // then F3 steps to Title and then Title.Text. The next F3 wraps to Window, and Shift+F3 wraps
    // back to Title.Text. keyClicks appends, so "zzz" makes "windowzzz", which matches nothing,
    // and the current row stays put.
    const Step steps[] = {
        {"typing finds at or after the current row", "win", 0, {}, "Window", ""},
        {"typing on keeps a row that still matches", "dow", 0, {}, "Window", ""},
        {"Enter: the next match, in a collapsed subtree",
         nullptr,
         Qt::Key_Return,
         {},
         "Window.Width",
         ""},
        {"F3", nullptr, Qt::Key_F3, {}, "Window.Title", ""},
        {"F3 again: a match in the value", nullptr, Qt::Key_F3, {}, "Window.Title.Text", ""},
        {"F3 past the last match wraps to the top",
         nullptr,
         Qt::Key_F3,
         {},
         "Window",
         "Reached the end, continued from the top"},
        {"Shift+F3 wraps to the bottom", nullptr, Qt::Key_F3, Qt::ShiftModifier,
         "Window.Title.Text", "Reached the top, continued from the bottom"},
        {"Shift+Enter", nullptr, Qt::Key_Return, Qt::ShiftModifier, "Window.Title", ""},
        {"nothing matches", "zzz", 0, {}, "Window.Title", "Not found"},
    };
    // Steps run in order, and each one starts from the row the previous step left. A step with no
    // wrap expects an empty note, so the note must clear on the next move.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.typed)
            QTest::keyClicks(Bar()->TextEdit(), QString::fromUtf8(s.typed));
        else
            Key(s.key, s.mods);
        EXPECT_EQ(Current(), QString::fromUtf8(s.current));
        EXPECT_EQ(Bar()->Note(), QString::fromUtf8(s.note));
        // No step moves the focus into the grid, even while its current row changes.
        EXPECT_EQ(Focus(), Bar()->TextEdit());
    }
}

TEST_F(FindBarTest, EscapeGivesTheFocusBackToTheFoundCellForTyping) {
    Key(Qt::Key_F, Qt::ControlModifier);
    // Matching ignores case and looks into values: "NAVY" finds the value Navy.
    QTest::keyClicks(Bar()->TextEdit(), QStringLiteral("NAVY"));
    ASSERT_EQ(Current(), QString("Colors.Back"));
    // Meanwhile the found cell shows highlighted, no in-place editor over it.
    EXPECT_FALSE(Grid()->InplaceEdit() && Grid()->InplaceEdit()->isVisible());
    EXPECT_FALSE(Grid()->HideSelection());
    Key(Qt::Key_Escape);
    // Closing the bar gives the grid back its usual editing state: an editor always shown and the
    // selection hidden.
    EXPECT_TRUE(Grid()->Options().Contains(TGridOption::goAlwaysShowEditor));
    EXPECT_TRUE(Grid()->HideSelection());
    EXPECT_FALSE(Bar()->isVisible());
    // The grid hands the focus to its in-place editor on the found cell.
    TLxInplaceEditList* edit = Grid()->InplaceEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Focus(), edit);
    EXPECT_EQ(Current(), QString("Colors.Back"));
    EXPECT_EQ(edit->Text(), QString("Navy"));
    QTest::keyClicks(Focus(), QStringLiteral("Teal"));
    // The value reads "Teal" and not "NavyTeal". So the editor's text is selected when it gets the
    // focus, and typing writes through without Enter.
    EXPECT_EQ(Grid()->Items()->FindByPath(QStringLiteral("Colors.Back"))->Value(), QString("Teal"));
}

TEST_F(FindBarTest, F3WorksFromTheGridWhileTheBarShows) {
    Key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(Bar()->TextEdit(), QStringLiteral("colors."));
    ASSERT_EQ(Current(), QString("Colors.Back"));
    Grid()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_NE(Focus(), Bar()->TextEdit());
    // The grid edits as usual while the focus is in it.
    EXPECT_TRUE(Grid()->Options().Contains(TGridOption::goAlwaysShowEditor));
    EXPECT_EQ(Focus(), Grid()->InplaceEdit());
    // F3 caught in the grid's editor still searches with the bar's text. From Colors.Back the next
    // match is Colors.Fore.
    Key(Qt::Key_F3);
    EXPECT_EQ(Current(), QString("Colors.Fore"));
    // Ctrl+F again: back in the bar, its text selected for a new search.
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Focus(), Bar()->TextEdit());
    // The earlier search text is kept and selected, so the next typing replaces it.
    EXPECT_EQ(Bar()->TextEdit()->selectedText(), QString("colors."));
}

} // namespace
