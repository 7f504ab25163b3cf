// The load's questions as the window asks them: a copy aside left by a save
// that did not finish, and a file larger than 1 GiB. The boxes' default is
// Cancel, which loads nothing and leaves the files as they are; the
// window's load questions (LoadQuestions) answer otherwise.
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace windowtest;

const QByteArray Old = "Name=Old\n";
const QByteArray Mixed = "Name=New\n";

class LoadQuestionsWindowTest : public ::testing::Test, protected TTempFiles {
protected:
    TEditedWindow W;
    QString File;
    QString Copy;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        File = write("settings.ini", Mixed);
        Copy = write(".settings.ini.brindle-old", Old);
    }
    QString Value() {
        TLxItemProp* item = W.Window.LxItemListEditor1->Items()->FindByPath("Name");
        return item ? item->Value() : QStringLiteral("<none>");
    }
};

TEST_F(LoadQuestionsWindowTest, TheBoxSaysWhatHappenedAndCancelLeavesBoth) {
    TModalAnswerer boxes;
    EXPECT_FALSE(W.Window.LoadFile(File));
    ASSERT_EQ(boxes.SeenBoxes.size(), 1u);
    EXPECT_TRUE(boxes.Boxes[0].contains("settings.ini")) << boxes.Boxes[0].toStdString();
    EXPECT_TRUE(boxes.Boxes[0].contains("did not finish")) << boxes.Boxes[0].toStdString();
    EXPECT_TRUE(W.Window.CurrentFile().isEmpty());
    EXPECT_EQ(read(File), Mixed);
    EXPECT_EQ(read(Copy), Old);
    // Opened by the user's command (a drop, the recent files, the command
    // line): the same question, and nothing loaded.
    EXPECT_FALSE(W.Window.OpenFile(File));
    EXPECT_EQ(boxes.SeenBoxes.size(), 2u);
}

TEST_F(LoadQuestionsWindowTest, RestoreAndDiscard) {
    QStringList asked;
    TCopyAsideAnswer answer = TCopyAsideAnswer::Restore;
    W.Window.LoadQuestions.CopyAsideFound = [&](const QString& Name, const QString& Found) {
        asked << Name + " " + Found;
        return answer;
    };
    EXPECT_TRUE(W.Window.LoadFile(File));
    EXPECT_EQ(asked, QStringList{"settings.ini " + Copy});
    EXPECT_EQ(read(File), Old);
    EXPECT_FALSE(QFile::exists(Copy));
    EXPECT_EQ(Value(), "Old");
    EXPECT_FALSE(W.Window.IsModified());

    write("settings.ini", Mixed);
    write(".settings.ini.brindle-old", Old);
    answer = TCopyAsideAnswer::Discard;
    EXPECT_TRUE(W.Window.LoadFile(File));
    EXPECT_EQ(read(File), Mixed);
    EXPECT_FALSE(QFile::exists(Copy));
    EXPECT_EQ(Value(), "New");
}

TEST_F(LoadQuestionsWindowTest, LargeFileAsksFirst) {
    QFile::remove(Copy);
    const QString large = path("large.ini");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Name=Large\n\0", 12));
        ASSERT_TRUE(f.resize(TEditSession::LargeFileLimit + 1));
    }
    {
        TModalAnswerer boxes;
        EXPECT_FALSE(W.Window.LoadFile(large));
        ASSERT_EQ(boxes.Boxes.size(), 1);
        EXPECT_TRUE(boxes.Boxes[0].contains("large.ini")) << boxes.Boxes[0].toStdString();
        EXPECT_TRUE(boxes.Boxes[0].contains("GB") || boxes.Boxes[0].contains("GiB"))
            << boxes.Boxes[0].toStdString();
        EXPECT_TRUE(W.Window.CurrentFile().isEmpty());
    }
    W.Window.LoadQuestions.LoadLarge = [](const QString&, qint64) { return true; };
    TModalAnswerer boxes; // the warning of the NUL
    EXPECT_TRUE(W.Window.LoadFile(large));
    EXPECT_EQ(Value(), "Large");
}

} // namespace
