/*
 * Drives the main window through its public members and option check boxes. It loads and saves
 * files in a temporary folder, then checks the grid's items, bold marks, written bytes, options
 * and status panels. MainWindowTest builds one window per test. StatusBarTest instead uses the
 * shared edited-window helper with real key presses. Saved files are compared against the CR LF
 * lines the plain save writes. One test reads the README from the source tree to check the help
 * text.
 */
#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/LxItemUndo.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// The members are built in the order clean, window, dir, and dir is destroyed first.
class MainWindowTest : public ::testing::Test {
protected:
    windowtest::TCleanSettings clean;
    TfrmEditINI window;
    QTemporaryDir dir;
    TLxItemListEditor* grid() { return window.LxItemListEditor1; }

    // A failed open is only a non-fatal expectation, and the path is returned anyway. The QFile
    // closes when it goes out of scope, before the caller reads the file.
    QString writeFile(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Gives an empty array, with a failed expectation, when the file cannot be opened.
    QByteArray readFile(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Names of the top-level items that show in bold.
    QStringList boldNames() {
        QStringList result;
        TLxItemProps* items = grid()->Items();
        // Only top-level items count; nested names are never checked for bold.
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Font()->Style().Contains(TFontStyle::fsBold))
                result << items->Items(i)->Name();
        return result;
    }
    QStringList lines() { return grid()->Strings()->ToStringList(); }
};

// Read-only names keep the name column fixed (FixedCols 1) and leave no property options. The
// status panels show only their labels until a cell is selected.
TEST_F(MainWindowTest, StartsWithTheStoredLayout) {
    EXPECT_EQ(window.windowTitle(), QString("Brindle INI Editor"));
    EXPECT_TRUE(window.cbPathDelimiter->isChecked());
    EXPECT_TRUE(window.cbReadOnlyNames->isChecked());
    EXPECT_FALSE(window.cbAddDeleteRows->isChecked());
    EXPECT_TRUE(window.cbDisplayTitles->isChecked());
    EXPECT_EQ(grid()->FixedCols(), 1);
    EXPECT_EQ(grid()->PathDelimiter(), QString("."));
    EXPECT_TRUE(grid()->PropertyOptions().Empty());
    EXPECT_FALSE(grid()->DeleteBlanks());
    EXPECT_EQ(window.StatusPanels[0]->text(), QString("Col: "));
    EXPECT_EQ(window.StatusPanels[1]->text(), QString("Row: "));
    EXPECT_EQ(window.StatusPanels[2]->text(), QString());
}

// Holds a file's bytes, the top-level names expected in bold, and the saved lines without their
// line ends.
struct SectionCase {
    const char* file;
    QStringList bold;
    QStringList saved;
};

TEST_F(MainWindowTest, LoadMarksTopLevelSectionLinesBoldAndSaveWritesThemBack) {
    // Only a whole top-level name in brackets is bold. "[a.b]" splits at the dot into "[a" and
    // "b]", so neither is bold. "[" and "]" on their own lines stay plain, and "[]" is bold. Each
    // saved line gets "=" and an empty value.
    const SectionCase cases[] = {
        {"[General]\r\nKey=Value\r\n[Other]\r\n",
         {"[General]", "[Other]"},
         {"[General]=", "Key=Value", "[Other]="}},
        {"[a.b]\r\n", {}, {"[a=", "[a.b]="}},
        {"Group.[x]=1\r\n", {}, {"Group=", "Group.[x]=1"}},
        {"[\r\n]\r\n[]\r\n", {"[]"}, {"[=", "]=", "[]="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString in = writeFile("in.ini", c.file);
        window.LoadFile(in);
        EXPECT_EQ(boldNames(), c.bold) << c.file;
        const QString out = dir.filePath("out.ini");
        window.SaveFile(out);
        // Every saved line ends in CR LF, the last one included.
        EXPECT_EQ(QString::fromUtf8(readFile(out)), c.saved.join("\r\n") + "\r\n") << c.file;
        EXPECT_EQ(window.OpenFileName(), out);
    }
}

// A missing file and a folder both throw. The tree, the bold marks and the save name still belong
// to good.ini.
TEST_F(MainWindowTest, FailedLoadLeavesTreeBoldMarksAndSaveName) {
    const QString good = writeFile("good.ini", "[General]\r\nKey=Value\r\n");
    window.LoadFile(good);
    EXPECT_THROW(window.LoadFile(dir.filePath("missing.ini")), Exception);
    EXPECT_THROW(window.LoadFile(dir.path()), Exception);
    EXPECT_EQ(lines(), QStringList({"[General]=", "Key=Value"}));
    EXPECT_EQ(boldNames(), QStringList({"[General]"}));
    EXPECT_EQ(window.SaveFileName(), good);
}

TEST_F(MainWindowTest, LoadingTwiceReplacesTheTree) {
    const QString file = writeFile("a.ini", "A=1\r\n");
    window.LoadFile(file);
    grid()->Items()->Add()->SetName("ByHand");
    // Loading again drops the item added by hand.
    window.LoadFile(file);
    EXPECT_EQ(lines(), QStringList({"A=1"}));
}

TEST_F(MainWindowTest, FailedSaveKeepsTheOpenName) {
    const QString file = writeFile("a.ini", "A=1\r\n");
    window.LoadFile(file);
    window.SaveFile(dir.filePath("b.ini"));
    // The throwing save leaves the open name at b.ini, the last save that worked.
    EXPECT_THROW(window.SaveFile(dir.filePath("no/such/folder/c.ini")), Exception);
    EXPECT_EQ(window.OpenFileName(), dir.filePath("b.ini"));
}

// Turning on add and delete unchecks read-only names and frees the name column. Turning it off
// again leaves propEdit alone, and the column stays free.
TEST_F(MainWindowTest, AddDeleteRowsMakesNamesEditable) {
    window.cbAddDeleteRows->setChecked(true);
    EXPECT_FALSE(window.cbReadOnlyNames->isChecked());
    EXPECT_EQ(grid()->FixedCols(), 0);
    EXPECT_EQ(grid()->PropertyOptions(),
              (TILEPropOptions{TILEPropOption::propEdit, TILEPropOption::propAdd,
                               TILEPropOption::propDelete}));
    window.cbAddDeleteRows->setChecked(false);
    EXPECT_EQ(grid()->PropertyOptions(), TILEPropOptions{TILEPropOption::propEdit});
    EXPECT_EQ(grid()->FixedCols(), 0);
}

TEST_F(MainWindowTest, ReadOnlyNamesWithAddDeleteStillDeletesButDoesNotAdd) {
    window.cbAddDeleteRows->setChecked(true);
    // Read-only names drops propEdit and propAdd but keeps propDelete, and fixes the name column
    // again.
    window.cbReadOnlyNames->setChecked(true);
    EXPECT_TRUE(window.cbAddDeleteRows->isChecked());
    EXPECT_EQ(grid()->PropertyOptions(), TILEPropOptions{TILEPropOption::propDelete});
    EXPECT_EQ(grid()->FixedCols(), 1);
}

TEST_F(MainWindowTest, HierarchicalOffJoinsNamesOnSaveAndKeepsThemWholeOnLoad) {
    const QString file = writeFile("h.ini", "Item.Name=Value\r\n");
    window.LoadFile(file);
    window.cbPathDelimiter->setChecked(false);
    const QString out = dir.filePath("flat.ini");
    window.SaveFile(out);
    // With the delimiter off, the save joins Item and its child Name without a dot. A new load
    // then keeps "Item.Name" as one top-level name.
    EXPECT_EQ(readFile(out), QByteArray("Item=\r\nItemName=Value\r\n"));
    window.LoadFile(file);
    EXPECT_EQ(grid()->Items()->Count(), 1);
    EXPECT_EQ(grid()->Items()->Items(0)->Name(), QString("Item.Name"));
}

TEST_F(MainWindowTest, StatusBarFollowsTheSelectedCell) {
    window.LoadFile(writeFile("s.ini", "First=One\r\nSecond=Two\r\n"));
    // Row 2 comes first, so the move to row 1 is a real change of row.
    grid()->SetRow(2);
    grid()->SetRow(1);
    EXPECT_EQ(window.StatusPanels[0]->text(), QString("Col: 1"));
    EXPECT_EQ(window.StatusPanels[1]->text(), QString("Row: 1"));
    EXPECT_EQ(window.StatusPanels[2]->text(), QString("One"));

    // Without the title row the first item is row 0, and the value panel still shows "One".
    window.cbDisplayTitles->setChecked(false);
    grid()->SetRow(1);
    grid()->SetRow(0);
    EXPECT_EQ(window.StatusPanels[1]->text(), QString("Row: 0"));
    EXPECT_EQ(window.StatusPanels[2]->text(), QString("One"));
}

// After a load and an edit the status bar shows the current cell as it is
// now, and the file's panel the current item's line (where the
// layout-keeping mode knows it), the encoding and the line ends.
class StatusBarTest : public ::testing::Test, protected TTempFiles {};

TEST_F(StatusBarTest, IsRefreshedAfterLoadsAndEdits) {
    windowtest::TEditedWindow W;
    auto fileStatus = [&] { return W.Window.FileStatus->text(); };
    EXPECT_EQ(fileStatus(), QString());
    W.ShowActive();
    W.Window.LoadFile(write("s.ini", "First=One\nSecond=Two\n# end\n"));
    EXPECT_EQ(W.Window.StatusPanels[2]->text(), QString("One"));
    EXPECT_EQ(fileStatus(), QString::fromUtf8("UTF-8 \u00b7 CR LF"))
        << "what the plain save writes";
    // With this option on, the file is loaded again in the layout-keeping form. Row 2 is Second,
    // and the panel now shows its line and the file's own LF ends.
    W.Window.cbKeepLayout->setChecked(true);
    W.TypeInto(1, 2, "2");
    W.Press(Qt::Key_Return);
    EXPECT_EQ(W.Window.StatusPanels[2]->text(), QString("2"));
    EXPECT_EQ(fileStatus(), QString::fromUtf8("Line 2 \u00b7 UTF-8 \u00b7 LF"));
    // The undo goes through the stack directly, with no key press, yet the value panel shows "Two"
    // again.
    W.Window.Undo()->Stack()->undo();
    EXPECT_EQ(W.Window.StatusPanels[2]->text(), QString("Two"));
    W.Window.LoadFile(write("other.ini", "Only=Value\r\n"));
    EXPECT_EQ(W.Window.StatusPanels[1]->text(), QString("Row: 1"));
    EXPECT_EQ(W.Window.StatusPanels[2]->text(), QString("Value")) << "not the previous file's";
    EXPECT_EQ(fileStatus(), QString::fromUtf8("Line 1 \u00b7 UTF-8 \u00b7 CR LF"));
}

// The help beside the grid lists every key of the README's key guide.
TEST_F(MainWindowTest, TheHelpTextListsTheKeysOfTheReadme) {
    QFile readme(QStringLiteral(BRINDLE_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split('\n');
    // The key table starts after this heading line; a negative index means the heading is missing.
    const qsizetype start = lines.indexOf("Keys in the grid:");
    ASSERT_GE(start, 0);
    const QString help = window.Memo1->toPlainText();
    int keys = 0;
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Blank lines before the first key are skipped, and the first blank line after a key ends
        // the table.
        if (line.isEmpty() && keys > 0) break;
        // This keeps only table rows. It skips the "| key " header, and the "|---" separator,
        // which does not start with "| ".
        if (!line.startsWith("| ") || line.startsWith("| key ")) continue;
        // Takes the first cell, e.g. "| Ctrl+F | find |" gives "Ctrl+F".
        const QString key = line.section('|', 1, 1).trimmed();
        EXPECT_TRUE(help.contains(key)) << key.toStdString();
        ++keys;
    }
    // More than 10 keys shows the table was really found and read, not just an empty loop.
    EXPECT_GT(keys, 10);
}

TEST_F(MainWindowTest, GlyphInTheFixedNameColumnExpandsAndCollapses) {
    window.show();
    window.LoadFile(writeFile("g.ini", "Top.Child=1\r\nOther=2\r\n"));
    TLxItemProp* top = grid()->Items()->Items(0);
    ASSERT_FALSE(top->Expanded());
    // Column 0, row 1 is the first item, just below the title row.
    const QRect cell = grid()->CellRect(0, 1);
    // The click lands 4 pixels in from the cell's left edge, at half the default row height.
    const QPoint glyph(cell.left() + 4, cell.top() + grid()->DefaultRowHeight() / 2);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, glyph);
    EXPECT_TRUE(top->Expanded());
    EXPECT_EQ(grid()->GetCellText(0, 2), QString("Child"));
    // Waiting past the double-click interval keeps the second click from being taken as a double
    // click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, glyph);
    EXPECT_FALSE(top->Expanded());
}

} // namespace
