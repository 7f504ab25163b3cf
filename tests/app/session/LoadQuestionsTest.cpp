// The questions a load asks, without a window: a copy aside that a save
// written in place left when it did not finish (restore it, open the file
// as it is and delete the copy, or load nothing), and a file larger than
// 1 GiB. A question left empty loads the file, and writes and removes
// nothing.
#include "app/session/EditSession.h"

#include "itemlisteditor/model/LxDocument.h"
#include "itemlisteditor/model/LxItemTree.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SafeFiles.h"
#include "tests/TempFiles.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Old = "[General]\nName=Old\nSize=1\n";
const QByteArray Mixed = "[General]\nName=New\nSize=1\n";

class LoadQuestionsTest : public ::testing::Test, protected TTempFiles {
protected:
    TLxItemTree Tree;
    TEditSession Session{&Tree, Tree.Strings()};
    QString File;
    QString Copy;
    QStringList Asked;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        File = write("settings.ini", Mixed);
        // A second link: the file is one that is saved in place.
        ASSERT_EQ(::link(QFile::encodeName(File).constData(),
                         QFile::encodeName(path("second.ini")).constData()),
                  0);
        Copy = write(".settings.ini.brindle-old", Old);
        ASSERT_EQ(FindCopyAside(File), Copy);
    }
    TLoadQuestions Answer(TCopyAsideAnswer Answer) {
        TLoadQuestions ask;
        ask.CopyAsideFound = [this, Answer](const QString& Name, const QString& Found) {
            Asked << Name + " " + Found;
            return Answer;
        };
        return ask;
    }
    QString Value() {
        TLxItemProp* item = Tree.Items()->FindByPath("Name");
        return item ? item->Value() : QStringLiteral("<none>");
    }
};

TEST_F(LoadQuestionsTest, CancelLoadsNothingAndLeavesBoth) {
    EXPECT_EQ(Session.Load(File, Answer(TCopyAsideAnswer::Cancel)), TLoadOutcome::Cancelled);
    EXPECT_EQ(Asked, QStringList{"settings.ini " + Copy});
    EXPECT_TRUE(Session.CurrentFile().isEmpty());
    EXPECT_EQ(Tree.Items()->Count(), 0);
    EXPECT_EQ(read(File), Mixed);
    EXPECT_EQ(read(Copy), Old);
}

TEST_F(LoadQuestionsTest, RestorePutsTheOldContentBackAndLoadsIt) {
    const ino_t inode = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(File).constData(), &st);
        return st.st_ino;
    }();
    EXPECT_EQ(Session.Load(File, Answer(TCopyAsideAnswer::Restore)), TLoadOutcome::Loaded);
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(read(File), Old);
    EXPECT_EQ(read(path("second.ini")), Old) << "restored in place: every link sees it";
    struct stat st {};
    ::stat(QFile::encodeName(File).constData(), &st);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_FALSE(QFile::exists(Copy));
    EXPECT_EQ(Value(), "Old");
    EXPECT_EQ(Session.CopyAside(), QString());
    EXPECT_FALSE(Session.IsModified());
    EXPECT_EQ(Session.CheckDisk(), TDiskChange::None);
}

TEST_F(LoadQuestionsTest, DiscardLoadsTheFileAsItIsAndDeletesTheCopy) {
    EXPECT_EQ(Session.Load(File, Answer(TCopyAsideAnswer::Discard)), TLoadOutcome::Loaded);
    EXPECT_EQ(read(File), Mixed);
    EXPECT_FALSE(QFile::exists(Copy));
    EXPECT_EQ(Value(), "New");
}

TEST_F(LoadQuestionsTest, WithoutTheQuestionTheCopyStaysAndIsNamed) {
    EXPECT_EQ(Session.Load(File, TLoadQuestions()), TLoadOutcome::Loaded);
    EXPECT_EQ(Value(), "New");
    EXPECT_EQ(read(Copy), Old);
    EXPECT_EQ(Session.CopyAside(), Copy);
    Session.Load(File);
    EXPECT_EQ(Session.CopyAside(), Copy);
}

TEST_F(LoadQuestionsTest, CopyEqualToTheFileGoesWithoutAQuestion) {
    write(".settings.ini.brindle-old", Mixed);
    EXPECT_EQ(Session.Load(File, Answer(TCopyAsideAnswer::Cancel)), TLoadOutcome::Loaded);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_FALSE(QFile::exists(Copy));
    EXPECT_EQ(Session.CopyAside(), QString());
}

// A file larger than 1 GiB is asked about before anything is read; the
// answer No loads nothing. (The file is sparse: it takes no disk, and its
// text ends at a NUL in its first bytes, so loading it reads one piece.)
TEST_F(LoadQuestionsTest, LargeFileIsAskedAboutFirst) {
    const QString large = path("large.ini");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("a=1\n\0", 5));
        ASSERT_TRUE(f.resize(TEditSession::LargeFileLimit + 1));
    }
    TLoadQuestions ask;
    bool answer = false;
    ask.LoadLarge = [&](const QString& Name, qint64 Bytes) {
        Asked << QStringLiteral("%1 %2").arg(Name).arg(Bytes);
        return answer;
    };
    EXPECT_EQ(Session.Load(large, ask), TLoadOutcome::Cancelled);
    EXPECT_EQ(Asked,
              QStringList{QStringLiteral("large.ini %1").arg(TEditSession::LargeFileLimit + 1)});
    EXPECT_TRUE(Session.CurrentFile().isEmpty());
    answer = true;
    EXPECT_EQ(Session.Load(large, ask), TLoadOutcome::Loaded);
    EXPECT_EQ(Session.Document()->CutAt(), 4);
    // At the limit, no question.
    ASSERT_TRUE(QFile::resize(large, TEditSession::LargeFileLimit));
    Asked.clear();
    EXPECT_EQ(Session.Load(large, ask), TLoadOutcome::Loaded);
    EXPECT_TRUE(Asked.isEmpty());
}

// A FIFO is refused without waiting for a writer, and nothing changes.
TEST_F(LoadQuestionsTest, FifoIsRefused) {
    Session.Load(File);
    const QString fifo = path("pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(Session.Load(fifo, TLoadQuestions()), EFOpenError);
    EXPECT_EQ(Session.CurrentFile(), File);
    EXPECT_EQ(Value(), "New");
}

} // namespace
