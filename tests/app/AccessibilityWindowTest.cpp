// The window as a screen reader reaches it, through Qt's accessibility API:
// the grid a named table of the file's lines, its in-place editor named
// after the item, the find bar and the bars beside the grid named, all
// reachable from the window.
#include "TempFiles.h"
#include "WindowTestSupport.h"

#include "app/FindBar.h"
#include "app/MessageBar.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace {

using windowtest::TEditedWindow;

// The first interface below Root (depth first) that Test accepts.
QAccessibleInterface* FindBelow(QAccessibleInterface* Root,
                                const std::function<bool(QAccessibleInterface*)>& Test) {
    // Depth first in child index order: each child is tested before its own children, and its
    // whole subtree before its later siblings, so the first match of that walk wins. A null Root,
    // or a null child, gives nothing there rather than failing.
    if (!Root) return nullptr;
    for (int i = 0; i < Root->childCount(); ++i) {
        QAccessibleInterface* child = Root->child(i);
        if (!child) continue;
        if (Test(child)) return child;
        if (QAccessibleInterface* found = FindBelow(child, Test)) return found;
    }
    return nullptr;
}

// Qt's interface for Object, or null when there is none; the tests call tableInterface on it
// unchecked, so the grid must have one.
QAccessibleInterface* Of(QObject* Object) {
    return QAccessible::queryAccessibleInterface(Object);
}

// Each test gets a fresh window and its own temporary folder, in which Load writes its file.
struct AccessibilityWindowTest : ::testing::Test, TTempFiles {
    TEditedWindow W;
    QAccessibleInterface* Window() { return Of(&W.Window); }
    // The interface of Object, found from the window as a screen reader
    // walks it.
    QAccessibleInterface* Reached(QObject* Object) {
        // The walk starts at the window rather than at Object, so a test fails when Object is
        // missing from the window's accessible tree, even if Object has an interface of its own.
        return FindBelow(Window(),
                         [Object](QAccessibleInterface* I) { return I->object() == Object; });
    }
    // The window is shown and active before the load; the three lines give the three rows the
    // tests below read: Port=8080 in row 1, and row 2, whose name cell reports collapsed.
    void Load() {
        W.ShowActive();
        W.Window.LoadFile(
            write("settings.ini", "Name=Brindle\nPort=8080\nServer.Host=example.org\n"));
    }
};

TEST_F(AccessibilityWindowTest, TheGridIsANamedTableOfTheFilesLines) {
    Load();
    // The table is found by role, not by object, so the check that follows proves the grid is the
    // first table met below the window.
    QAccessibleInterface* table = FindBelow(
        Window(), [](QAccessibleInterface* I) { return I->role() == QAccessible::Table; });
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->object(), W.Grid());
    EXPECT_EQ(table->text(QAccessible::Name), "Entries");
    EXPECT_FALSE(table->text(QAccessible::Description).isEmpty());
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rowCount(), 3);
    // Column 0 holds the names, column 1 the values: cell (1,1) holds 8080 and column 1 is
    // described as "Value".
    ASSERT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->cellAt(0, 0)->text(QAccessible::Name), "Name");
    EXPECT_EQ(t->cellAt(1, 1)->text(QAccessible::Value), "8080");
    EXPECT_EQ(t->columnDescription(1), "Value");
    // "Names are Read Only" is checked on the first start.
    EXPECT_TRUE(t->cellAt(0, 0)->state().readOnly);
    EXPECT_FALSE(t->cellAt(0, 1)->state().readOnly);
    EXPECT_TRUE(t->cellAt(2, 0)->state().collapsed);
}

TEST_F(AccessibilityWindowTest, KeepingTheLayoutASectionsValueIsReadOnly) {
    // The layout option is set before the window shows and the file loads; FullExpand opens the
    // one section, so its key becomes the second row.
    W.Window.cbKeepLayout->setChecked(true);
    W.ShowActive();
    W.Window.LoadFile(write("sections.ini", "[General]\nName=Brindle\n"));
    W.Grid()->FullExpand();
    QAccessibleTableInterface* t = Of(W.Grid())->tableInterface();
    ASSERT_EQ(t->rowCount(), 2);
    ASSERT_EQ(t->cellAt(0, 0)->text(QAccessible::Name), "[General]");
    EXPECT_TRUE(t->cellAt(0, 0)->state().expanded);
    // A section's line has no value to edit; its keys' lines do.
    EXPECT_TRUE(t->cellAt(0, 1)->state().readOnly);
    EXPECT_EQ(t->cellAt(1, 0)->text(QAccessible::Name), "Name");
    EXPECT_FALSE(t->cellAt(1, 1)->state().readOnly);
}

TEST_F(AccessibilityWindowTest, TheInPlaceEditorIsNamedAfterItsItem) {
    Load();
    // The focused cell is the one holding Port's value, as the editor's name and value checked
    // below show.
    W.FocusCell(1, 2);
    W.Grid()->ShowEditor();
    TLxInplaceEditList* editor = W.Grid()->InplaceEdit();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    // Found through the window, so the editor must also be in the window's accessible tree.
    QAccessibleInterface* reached = Reached(editor);
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->text(QAccessible::Name), "Port");
    EXPECT_EQ(reached->text(QAccessible::Value), "8080");
}

TEST_F(AccessibilityWindowTest, TheFindBarAndItsPartsAreNamed) {
    Load();
    W.Window.FindBar1->Open();
    QAccessibleInterface* bar = Reached(W.Window.FindBar1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(QAccessible::Name), "Find");
    QAccessibleInterface* text = Reached(W.Window.FindBar1->TextEdit());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(QAccessible::Name), "Find text");
    QStringList buttons;
    // Only the bar's direct tool buttons; their names are sorted before the comparison, so their
    // order in the bar does not matter.
    for (QToolButton* button :
         W.Window.FindBar1->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface* b = Reached(button);
        ASSERT_NE(b, nullptr);
        buttons << b->text(QAccessible::Name);
        // The tool tip with the keys describes it.
        EXPECT_FALSE(b->text(QAccessible::Description).isEmpty());
    }
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Close the find bar", "Next match", "Previous match"}));
    // What the search found is said of the field.
    QTest::keyClicks(W.Window.FindBar1->TextEdit(), "nowhere");
    EXPECT_EQ(W.Window.FindBar1->Note(), "Not found");
    EXPECT_EQ(text->text(QAccessible::Description), "Not found");
}

TEST_F(AccessibilityWindowTest, TheChangedOnDiskBarIsANamedNotification) {
    Load();
    // The bar's name stays "File changed on disk" whatever it shows; the message passed here
    // becomes its description.
    W.Window.FileChangedBar->ShowMessage(QStringLiteral("settings.ini has changed on disk."));
    QAccessibleInterface* bar = Reached(W.Window.FileChangedBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::Notification);
    EXPECT_EQ(bar->text(QAccessible::Name), "File changed on disk");
    EXPECT_EQ(bar->text(QAccessible::Description), "settings.ini has changed on disk.");
    QAccessibleInterface* reload = Reached(W.Window.FileChangedBar->Reload);
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->text(QAccessible::Name), "Reload");
    EXPECT_EQ(reload->role(), QAccessible::Button);
    ASSERT_NE(Reached(W.Window.FileChangedBar->Ignore), nullptr);
    EXPECT_EQ(Reached(W.Window.FileChangedBar->Ignore)->text(QAccessible::Name), "Ignore");
}

TEST_F(AccessibilityWindowTest, TheLayoutNoticeAndTheHelpAreNamed) {
    Load();
    // Only this bar's name and role are checked, not its message.
    W.Window.LayoutBar->ShowMessage(QStringLiteral("Saving here rewrites the file's layout."));
    QAccessibleInterface* bar = Reached(W.Window.LayoutBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::Notification);
    EXPECT_EQ(bar->text(QAccessible::Name), "Layout notice");
    // The help text beside the grid must be reachable from the window and named "Help".
    QAccessibleInterface* help = Reached(W.Window.Memo1);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(QAccessible::Name), "Help");
}

} // namespace
