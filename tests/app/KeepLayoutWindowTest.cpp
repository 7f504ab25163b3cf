// The main window's "Keep the file's layout" option: the file as it was, but
// for what the user changed in the grid.
#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QCheckBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using windowtest::Settings;

const QByteArray Unit = "# A unit\n"
                        "[Unit]\n"
                        "Description = The service  \n"
                        "After=network.target\r\n"
                        "\n"
                        "[Install]\n"
                        "WantedBy=multi-user.target";

class KeepLayoutWindowTest : public ::testing::Test, protected TTempFiles {
protected:
    windowtest::TCleanSettings clean;
};

TEST_F(KeepLayoutWindowTest, StartsUncheckedAndRemembersTheOption) {
    {
        TfrmEditINI window;
        ASSERT_NE(window.cbKeepLayout, nullptr);
        EXPECT_FALSE(window.cbKeepLayout->isChecked());
        EXPECT_EQ(window.cbKeepLayout->text(),
                  QString("&Keep the file's layout (sections, comments, blank lines)"));
        EXPECT_EQ(window.LayoutDocument(), nullptr);
        window.cbKeepLayout->setChecked(true);
        EXPECT_NE(window.LayoutDocument(), nullptr);
    }
    TfrmEditINI again;
    EXPECT_TRUE(again.cbKeepLayout->isChecked());
    EXPECT_NE(again.LayoutDocument(), nullptr);
}

TEST_F(KeepLayoutWindowTest, ChangingOneValueChangesThatLineAlone) {
    TfrmEditINI window;
    window.cbKeepLayout->setChecked(true);
    const QString in = write("unit.service", Unit);
    window.LoadFile(in);
    TLxItemListEditor* grid = window.LxItemListEditor1;
    // Sections are rows with their keys beneath; the comment and the blank
    // line are no rows.
    ASSERT_EQ(grid->Items()->Count(), 2);
    EXPECT_EQ(grid->Items()->Items(0)->Name(), QString("[Unit]"));
    EXPECT_EQ(grid->Items()->Items(0)->ItemCount(), 2);

    // The value cell of After, typed over in the grid's in-place editor.
    window.show();
    grid->FullExpand();
    TLxItemProp* after = grid->Items()->Items(0)->Items()->Items(1);
    ASSERT_EQ(after->Name(), QString("After"));
    const int row = after->RowIndex() + 1; // below the title row
    grid->setFocus();
    ASSERT_TRUE(grid->FocusCell(1, row, true));
    grid->ShowEditor();
    ASSERT_NE(grid->InplaceEdit(), nullptr);
    grid->InplaceEdit()->selectAll();
    QTest::keyClicks(grid->InplaceEdit(), "remote-fs.target");
    QTest::keyClick(grid->InplaceEdit(), Qt::Key_Return);
    EXPECT_EQ(after->Value(), QString("remote-fs.target"));

    const QString out = path("saved.service");
    window.SaveFile(out);
    EXPECT_EQ(read(out),
              QByteArray(Unit).replace("After=network.target\r\n", "After=remote-fs.target\r\n"));
}

TEST_F(KeepLayoutWindowTest, SwitchingLoadsTheFileAgainAfterAskingWhenEdited) {
    TfrmEditINI window;
    const QString in = write("unit.service", Unit);
    window.LoadFile(in);
    // The line view's rows: the comment and every line are rows.
    EXPECT_EQ(window.LxItemListEditor1->Items()->Count(), 7);
    int asked = 0;
    window.AskSaveChanges = [&](const QString&) {
        ++asked;
        return TSaveAnswer::Cancel;
    };
    // Unedited: no question.
    window.cbKeepLayout->setChecked(true);
    EXPECT_EQ(asked, 0);
    ASSERT_NE(window.LayoutDocument(), nullptr);
    EXPECT_EQ(window.LxItemListEditor1->Items()->Count(), 2);
    // Edited, and the question answered Cancel: nothing changes.
    window.LxItemListEditor1->Items()->Items(1)->Items()->Items(0)->SetValue("x");
    window.cbKeepLayout->setChecked(false);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.cbKeepLayout->isChecked());
    EXPECT_NE(window.LayoutDocument(), nullptr);
    EXPECT_TRUE(Settings().value("Options/KeepLayout").toBool());
    // Answered Discard: loaded again through the line view.
    window.AskSaveChanges = [&](const QString&) {
        ++asked;
        return TSaveAnswer::Discard;
    };
    window.cbKeepLayout->setChecked(false);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(window.LayoutDocument(), nullptr);
    EXPECT_EQ(window.LxItemListEditor1->Items()->Count(), 7);
    EXPECT_FALSE(Settings().value("Options/KeepLayout").toBool());
    const QString out = path("saved.service");
    window.SaveFile(out);
    EXPECT_TRUE(read(out).startsWith("# A unit=\r\n[Unit]=\r\n"));
}

} // namespace
