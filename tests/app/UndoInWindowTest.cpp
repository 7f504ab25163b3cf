// Undo and redo in the main window: Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z)
// over the user's changes, with the modified mark following the history
// back to the state last loaded or saved.
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/LxItemUndo.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

using namespace windowtest;

// Every test gets a fresh TEditedWindow; the temporary folder dir and the write and read helpers
// come from TTempFiles.
class UndoInWindowTest : public ::testing::Test, protected TTempFiles {
public:
    TEditedWindow w;
    // Declared after w, so w is constructed first and the reference binds to a built window;
    // putting this member first would bind it too early.
    TfrmEditINI& window = w.Window;

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    TLxItemListEditor* grid() { return w.Grid(); }
    // One string per grid line, so whole states can be compared before and after a change.
    QStringList lines() { return grid()->Strings()->ToStringList(); }
    QString title() { return window.windowTitle(); }
    void focusCell(int Col, int Row) { w.FocusCell(Col, Row); }
    void typeInto(int Col, int Row, const char* Text) { w.TypeInto(Col, Row, Text); }
    void press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        w.Press(Key, Modifiers);
    }
};

TEST_F(UndoInWindowTest, TheModifiedMarkFollowsTheHistoryBackToTheSavedState) {
    const QString settings = write("settings.ini", "[General]\r\nName=Old\r\n");
    window.LoadFile(settings);
    typeInto(1, 2, "New");
    press(Qt::Key_Up); // leaves the cell: its typing is one step
    // Typing "New" into row 2's value counts as a single undo step, and only once the cell has
    // been left.
    ASSERT_EQ(window.Undo()->Stack()->count(), 1);
    EXPECT_EQ(title(), QString("settings.ini* - Brindle INI Editor"));

    // Undoing the one step reaches the loaded state, which counts as unmodified even though a redo
    // remains.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid()->Items()->FindByPath("Name")->Value(), QString("Old"));
    EXPECT_EQ(title(), QString("settings.ini - Brindle INI Editor"));
    EXPECT_FALSE(window.IsModified());

    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(grid()->Items()->FindByPath("Name")->Value(), QString("New"));
    EXPECT_EQ(title(), QString("settings.ini* - Brindle INI Editor"));

    // Saved: the saved state is the one to come back to.
    press(Qt::Key_S, Qt::ControlModifier);
    // From here the saved state, not the loaded one, clears the mark, so the undo below marks the
    // document again.
    EXPECT_EQ(read(settings), QByteArray("[General]=\r\nName=New\r\n"));
    EXPECT_EQ(title(), QString("settings.ini - Brindle INI Editor"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title(), QString("settings.ini* - Brindle INI Editor"));
    // Ctrl+Shift+Z redoes just as Ctrl+Y does, back to the saved state.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid()->Items()->FindByPath("Name")->Value(), QString("New"));
    EXPECT_EQ(title(), QString("settings.ini - Brindle INI Editor"));

    // A load starts a new history; closing then asks nothing.
    press(Qt::Key_Z, Qt::ControlModifier);
    // The document is modified here, yet LoadFile records no question; the reload empties the
    // history, so close then goes on.
    window.LoadFile(settings);
    EXPECT_EQ(window.Undo()->Stack()->count(), 0);
    EXPECT_FALSE(window.UndoAction->isEnabled());
    EXPECT_EQ(title(), QString("settings.ini - Brindle INI Editor"));
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(w.Questions.isEmpty());
}

TEST_F(UndoInWindowTest, EveryKindOfChangeIsUndoneAndRedone) {
    // The dotted names give row 1 a subtree, so the delete case removes several lines in one step.
    const QByteArray text = "A=1\r\nA.B=2\r\nA.B.C=3\r\nZ=9\r\n";
    struct TCase {
        const char* Name;
        // The steps the change makes (adding a row, then naming it, are two).
        int Steps;
        std::function<void(UndoInWindowTest&)> Change;
    } cases[] = {
        {"value typed key by key", 1,
         [](UndoInWindowTest& T) {
             T.typeInto(1, 2, "nine");
             T.press(Qt::Key_Up);
         }},
        {"rename", 1,
         [](UndoInWindowTest& T) {
             T.typeInto(0, 2, "Y");
             T.press(Qt::Key_Up);
         }},
        {"row added with Insert and named", 2,
         [](UndoInWindowTest& T) {
             T.focusCell(0, 2);
             T.press(Qt::Key_Insert);
             // The editor is opened explicitly on the new row; leaving it with Down makes the
             // naming the case's second step.
             T.grid()->ShowEditor();
             ASSERT_NE(T.grid()->InplaceEdit(), nullptr);
             QTest::keyClicks(T.grid()->InplaceEdit(), "New");
             T.press(Qt::Key_Down);
         }},
        {"row deleted with its subtree", 1,
         [](UndoInWindowTest& T) {
             T.focusCell(1, 1);
             // Ctrl+Delete on row 1 removes the row together with its subtree as one step.
             T.press(Qt::Key_Delete, Qt::ControlModifier);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file is written and loaded again for each case, so each starts from the same lines
        // with an empty history.
        const QString file = write("tree.ini", text);
        window.LoadFile(file);
        // Editable names and row insertion and deletion are needed by the rename, insert and
        // delete cases.
        window.cbReadOnlyNames->setChecked(false);
        window.cbAddDeleteRows->setChecked(true);
        const QStringList before = lines();
        c.Change(*this);
        const QStringList after = lines();
        ASSERT_NE(after, before);
        ASSERT_TRUE(window.IsModified());
        ASSERT_EQ(window.Undo()->Stack()->count(), c.Steps);
        // Each case undoes and redoes exactly as many steps as it made, e.g. two for the inserted
        // and named row.
        const auto repeat = [&](QAction* Action) {
            for (int i = 0; i < c.Steps; ++i)
                Action->trigger();
        };
        repeat(window.UndoAction);
        EXPECT_EQ(lines(), before);
        EXPECT_FALSE(window.IsModified());
        repeat(window.RedoAction);
        EXPECT_EQ(lines(), after);
        EXPECT_TRUE(window.IsModified());
        repeat(window.UndoAction);
        EXPECT_EQ(lines(), before);
        // The next case's load then starts from an unmodified document, whatever the last undo
        // left.
        window.SetModified(false);
    }
}

} // namespace
