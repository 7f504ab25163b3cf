// Real config files in the "Keep the file's layout" mode, through the
// window as a user meets them: sections open with their keys, only section
// rows bold, a save without edits writes the file as it was, a deleted
// group comes back with undo without a line of its own, a key added with
// Insert lands in its section, and a value over several lines is edited in
// the lines dialog.
#include "app/BrindleINIEditMain.h"
#include "app/FindBar.h"
#include "app/LayoutRows.h"
#include "app/LinesDialog.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace windowtest;

// Modelled on a journald.conf with a dotted group spelled in two cases.
const QByteArray Journal = "#  This file is part of a system.\n"
                           "[Journal]\n"
                           "Storage=auto\n"
                           "Compress=yes\n"
                           "\n"
                           "[Net]\n"
                           "Ipv4.Forward=1\n"
                           "ipv4.Rp_filter=2\x0C\n"
                           "Port=80\n";

class KeepLayoutConfigTest : public ::testing::Test, protected TTempFiles {
public:
    TEditedWindow w;
    TfrmEditINI& window = w.Window;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window.cbKeepLayout->setChecked(true);
        window.cbAddDeleteRows->setChecked(true);
    }
    TLxItemListEditor* grid() { return w.Grid(); }
    TLxItemProp* at(int Section, const char* Path) {
        return grid()->Items()->Items(Section)->Items()->FindByPath(QString::fromUtf8(Path));
    }
    // The grid row (below the title row) of Item.
    int rowOf(const TLxItemProp* Item) { return Item->RowIndex() + 1; }
    TLxRowLook look(TLxItemProp* Item) {
        TLxRowLook look;
        if (grid()->OnGetRowLook) grid()->OnGetRowLook(grid(), Item, look);
        return look;
    }
    QByteArray saved() {
        const QString out = path("saved.conf");
        EXPECT_TRUE(window.SaveFile(out));
        return read(out);
    }
};

TEST_F(KeepLayoutConfigTest, SectionsOpenBoldAloneAndTheFileSavesAsItWas) {
    window.LoadFile(write("journald.conf", Journal));
    TLxItemProp* journal = grid()->Items()->Items(0);
    TLxItemProp* storage = at(0, "Storage");
    // The user sees keys, not a list of headers.
    EXPECT_TRUE(journal->Expanded());
    EXPECT_EQ(rowOf(storage), rowOf(journal) + 1);
    // Bold: the section rows, not their keys (no item font is bold).
    EXPECT_TRUE(look(journal).Strong);
    EXPECT_FALSE(look(storage).Strong);
    EXPECT_FALSE(look(at(1, "Ipv4")).Strong);
    EXPECT_FALSE(storage->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_FALSE(journal->Font()->Style().Contains(TFontStyle::fsBold));
    // Nothing changed: not modified, and every byte as loaded, the group's
    // two spellings and the form feed at a value's end included, also
    // after the whole tree was expanded.
    EXPECT_FALSE(window.IsModified());
    grid()->FullExpand();
    EXPECT_EQ(saved(), Journal);
}

TEST_F(KeepLayoutConfigTest, ADeletedGroupComesBackWithUndoWithoutALineOfItsOwn) {
    window.LoadFile(write("journald.conf", Journal));
    TLxItemProp* group = at(1, "Ipv4");
    w.FocusCell(0, rowOf(group));
    w.Press(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(at(1, "Ipv4"), nullptr);
    EXPECT_EQ(saved(), QByteArray(Journal).replace("Ipv4.Forward=1\nipv4.Rp_filter=2\x0C\n", ""));
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(at(1, "Ipv4"), nullptr);
    EXPECT_EQ(saved(), Journal);
}

TEST_F(KeepLayoutConfigTest, InsertAddsAKeyToTheCurrentKeysSection) {
    window.LoadFile(write("journald.conf", Journal));
    TLxItemProp* compress = at(0, "Compress");
    w.FocusCell(0, rowOf(compress));
    w.Press(Qt::Key_Insert);
    // The new row is the current one, just below Compress, in [Journal].
    TLxItemProp* added = grid()->CurrentItem();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ParentItem(), grid()->Items()->Items(0));
    EXPECT_EQ(rowOf(added), rowOf(compress) + 1);
    w.TypeInto(0, rowOf(added), "SystemMaxUse");
    w.Press(Qt::Key_Tab);
    w.TypeInto(1, rowOf(added), "50M");
    w.Press(Qt::Key_Return);
    EXPECT_EQ(saved(),
              QByteArray(Journal).replace("Compress=yes\n", "Compress=yes\nSystemMaxUse=50M\n"));
    // On a section row, Insert adds the section's first key.
    w.FocusCell(0, rowOf(grid()->Items()->Items(1)));
    w.Press(Qt::Key_Insert);
    added = grid()->CurrentItem();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ParentItem(), grid()->Items()->Items(1));
    EXPECT_EQ(added->Index(), 0);
}

TEST_F(KeepLayoutConfigTest, DownOnTheLastRowAddsAKeyToTheLastSection) {
    window.LoadFile(write("journald.conf", QByteArray(Journal).chopped(1)));
    TLxItemProp* port = at(1, "Port");
    w.FocusCell(0, rowOf(port));
    w.Press(Qt::Key_Down);
    TLxItemProp* added = grid()->CurrentItem();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ParentItem(), grid()->Items()->Items(1));
    w.TypeInto(0, rowOf(added), "Host");
    w.Press(Qt::Key_Tab);
    w.TypeInto(1, rowOf(added), "example");
    w.Press(Qt::Key_Return);
    EXPECT_EQ(saved(), QByteArray(Journal).chopped(1) + "\nHost=example");
}

TEST_F(KeepLayoutConfigTest, AValueWithACommentAfterItIsEditedWithoutTheComment) {
    const QByteArray server = "# server settings\n"
                              "port = 5432\t\t# (needs a restart)\n"
                              "color = #fff\n";
    window.LoadFile(write("server.conf", server));
    TLxItemProp* port = grid()->Items()->FindByPath("port");
    ASSERT_NE(port, nullptr);
    // The cell editor holds the value alone; the comment is in the hint.
    w.FocusCell(1, rowOf(port));
    grid()->ShowEditor();
    ASSERT_NE(grid()->InplaceEdit(), nullptr);
    EXPECT_EQ(grid()->InplaceEdit()->text(), QString("5432"));
    QString hint = "5432";
    ASSERT_TRUE(grid()->OnShowHints);
    grid()->OnShowHints(grid(), port, hint);
    EXPECT_EQ(hint, QString("5432\r\n# (needs a restart)"));
    w.TypeInto(1, rowOf(port), "6543");
    w.Press(Qt::Key_Return);
    EXPECT_EQ(port->Value(), QString("6543"));
    EXPECT_EQ(saved(), QByteArray(server).replace("5432", "6543"));
}

// Modelled on a daemon's .conf that ships its settings commented out.
const QByteArray Daemon = "#  This file is part of a system.\n"
                          "# Entries in this file show the compile time defaults.\n"
                          "\n"
                          "[Journal]\n"
                          "#Storage=auto\n"
                          "#Compress=yes\n"
                          "Seal=no\n";

TEST_F(KeepLayoutConfigTest, ACommentedOutDefaultIsTurnedOnByGivingItAValue) {
    window.LoadFile(write("journald.conf", Daemon));
    TLxItemProp* storage = at(0, "Storage");
    ASSERT_NE(storage, nullptr);
    // Rows of their section, greyed; the active key is not.
    EXPECT_TRUE(look(storage).Dimmed);
    EXPECT_FALSE(look(at(0, "Seal")).Dimmed);
    EXPECT_EQ(storage->Value(), QString("auto"));
    w.TypeInto(1, rowOf(storage), "persistent");
    w.Press(Qt::Key_Return);
    EXPECT_FALSE(look(storage).Dimmed);
    EXPECT_TRUE(window.IsModified());
    EXPECT_EQ(saved(), QByteArray(Daemon).replace("#Storage=auto", "Storage=persistent"));
    // Undone: the exact line again.
    w.Press(Qt::Key_Up);
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(storage->Value(), QString("auto"));
    EXPECT_TRUE(look(storage).Dimmed);
    EXPECT_EQ(saved(), Daemon);
}

TEST_F(KeepLayoutConfigTest, CtrlSlashCommentsOutAndTurnsOnAndUndoRestoresTheLine) {
    window.LoadFile(write("journald.conf", Daemon));
    TLxItemProp* compress = at(0, "Compress");
    TLxItemProp* seal = at(0, "Seal");
    w.FocusCell(0, rowOf(compress));
    w.Press(Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_FALSE(look(compress).Dimmed);
    EXPECT_TRUE(window.IsModified());
    w.FocusCell(1, rowOf(seal));
    w.Press(Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_TRUE(look(seal).Dimmed);
    EXPECT_EQ(
        saved(),
        QByteArray(Daemon).replace("#Compress=yes", "Compress=yes").replace("Seal=no", "#Seal=no"));
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(look(compress).Dimmed);
    EXPECT_FALSE(look(seal).Dimmed);
    EXPECT_EQ(saved(), Daemon);
}

TEST_F(KeepLayoutConfigTest, FindFindsACommentedOutSettingAndTheViewOptionHidesThem) {
    window.LoadFile(write("journald.conf", Daemon));
    TLxItemProp* compress = at(0, "Compress");
    // Find goes to it: the setting is in the file.
    w.ShowActive();
    window.FindBar1->Open();
    QTest::keyClicks(window.FindBar1->TextEdit(), "compress");
    EXPECT_EQ(grid()->CurrentItem(), compress);
    QTest::keyClick(window.FindBar1->TextEdit(), Qt::Key_Escape);
    // Hidden by the view option, and back.
    ASSERT_NE(window.LayoutRows, nullptr);
    window.LayoutRows->SetShowCommented(false);
    EXPECT_FALSE(compress->IsRowVisible());
    EXPECT_TRUE(at(0, "Seal")->IsRowVisible());
    EXPECT_FALSE(window.IsModified());
    window.LayoutRows->SetShowCommented(true);
    EXPECT_TRUE(compress->IsRowVisible());
    EXPECT_EQ(saved(), Daemon);
}

TEST_F(KeepLayoutConfigTest, TheContextMenuOffersTheCommandForTheRowClicked) {
    window.LoadFile(write("journald.conf", Daemon));
    w.ShowActive();
    TLxItemProp* compress = at(0, "Compress");
    TLxItemProp* seal = at(0, "Seal");
    ASSERT_TRUE(grid()->OnContextPopup);
    auto popupOn = [&](TLxItemProp* Item) {
        const QPoint at = grid()->CellRect(0, rowOf(Item)).center();
        bool handled = false;
        grid()->OnContextPopup(grid(), at, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(grid()->CurrentItem(), Item);
        window.LayoutRows->Menu->hide();
    };
    popupOn(compress);
    EXPECT_EQ(window.LayoutRows->CommentAction->text(), QString("Turn &On"));
    popupOn(seal);
    EXPECT_EQ(window.LayoutRows->CommentAction->text(), QString("Comment &Out"));
    window.LayoutRows->CommentAction->trigger();
    EXPECT_TRUE(look(seal).Dimmed);
    // On a section's row there is nothing to comment out.
    popupOn(grid()->Items()->Items(0));
    EXPECT_FALSE(window.LayoutRows->CommentAction->isEnabled());
}

// Modelled on a service unit whose command goes on after backslashes.
const QByteArray Unit = "[Service]\n"
                        "ExecStart=/usr/bin/demo \\\n"
                        "          --verbose\n"
                        "Type=simple\n";

TEST_F(KeepLayoutConfigTest, AValueOverLinesIsEditedInTheLinesDialog) {
    window.LoadFile(write("demo.service", Unit));
    TLxItemProp* exec = at(0, "ExecStart");
    TLxItemProp* type = at(0, "Type");
    ASSERT_NE(exec, nullptr);
    // One row for the key's two lines.
    EXPECT_EQ(exec->Value(), QString("/usr/bin/demo\u2028--verbose"));
    EXPECT_EQ(rowOf(type), rowOf(exec) + 1);
    // Its cell keeps the value (the one line cannot hold it) and offers the
    // ellipsis button; a one-line value of this file is typed in its cell.
    w.FocusCell(1, rowOf(type));
    grid()->ShowEditor();
    ASSERT_NE(grid()->InplaceEdit(), nullptr);
    EXPECT_EQ(grid()->InplaceEdit()->CellEditStyle(), TEditStyle::esEllipsis);
    EXPECT_FALSE(grid()->InplaceEdit()->isReadOnly());
    w.FocusCell(1, rowOf(exec));
    grid()->ShowEditor();
    EXPECT_EQ(grid()->InplaceEdit()->CellEditStyle(), TEditStyle::esEllipsis);
    EXPECT_TRUE(grid()->InplaceEdit()->isReadOnly());
    // The status bar shows it on one line, marked as the cell is.
    EXPECT_EQ(window.StatusPanels[2]->text(), QString("/usr/bin/demo \u21b5 --verbose"));
    // Ctrl+Enter opens the dialog on the value's lines. Lines that would
    // not stay part of the value are refused and the dialog stays; others
    // are taken with Ctrl+Enter.
    QStringList seen;
    QString refusal;
    QTimer answer;
    answer.callOnTimeout([&] {
        auto* dialog = qobject_cast<TLinesDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        answer.stop();
        seen << dialog->Lines();
        dialog->Editor()->setPlainText("/usr/bin/demo\n[Install]");
        dialog->accept();
        refusal = dialog->Refusal();
        EXPECT_TRUE(dialog->isVisible());
        dialog->Editor()->setPlainText("/usr/bin/demo\n--quiet\n--debug");
        QTest::keyClick(dialog->Editor(), Qt::Key_Return, Qt::ControlModifier);
    });
    answer.start(10);
    QTest::keyClick(grid()->InplaceEdit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList{"/usr/bin/demo\n--verbose"});
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(exec->Value(), QString("/usr/bin/demo\u2028--quiet\u2028--debug"));
    EXPECT_EQ(grid()->InplaceEdit()->Text(), exec->Value());
    EXPECT_TRUE(window.IsModified());
    EXPECT_EQ(saved(), QByteArray(Unit).replace("          --verbose\n",
                                                "          --quiet \\\n          --debug\n"));
    // Deleted, the key takes its lines; both steps undone, the exact lines.
    w.FocusCell(0, rowOf(exec));
    w.Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(saved(), "[Service]\nType=simple\n");
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    exec = at(0, "ExecStart");
    ASSERT_NE(exec, nullptr);
    EXPECT_EQ(exec->Value(), QString("/usr/bin/demo\u2028--verbose"));
    EXPECT_EQ(saved(), Unit);
}

TEST_F(KeepLayoutConfigTest, AFileWithoutValuesOverLinesOffersNoLinesDialog) {
    window.LoadFile(write("journald.conf", Journal));
    w.FocusCell(1, rowOf(at(0, "Storage")));
    grid()->ShowEditor();
    ASSERT_NE(grid()->InplaceEdit(), nullptr);
    EXPECT_EQ(grid()->InplaceEdit()->CellEditStyle(), TEditStyle::esSimple);
}

} // namespace
