// The edit session's rules without a window: what counts as a change, the
// question before work is lost, the file on disk, the mode switch, and the
// recent files.
#include "app/session/EditSession.h"

#include "itemlisteditor/model/LxDocument.h"
#include "itemlisteditor/model/LxItemTree.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "platform/runtime/Exceptions.h"
#include "tests/TempFiles.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoCommand>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

const QByteArray Original = "; settings\n[General]\nName = Old\n";

// A step of the history that changes nothing: it stands for a user edit.
class TNoStep : public QUndoCommand {
public:
    void undo() override {}
    void redo() override {}
};

// Keeps the program's settings in a folder of the test's own.
class TSettingsFolder {
public:
    TSettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FFolder.path());
        AppSettings().clear();
    }
    ~TSettingsFolder() { AppSettings().clear(); }

private:
    QTemporaryDir FFolder;
};

class EditSessionTest : public ::testing::Test, protected TTempFiles {
protected:
    TSettingsFolder Folder;
    TLxItemTree Tree;
    TEditSession Session{&Tree, Tree.Strings()};
    QString Settings;
    std::vector<bool> Marks;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Settings = write("settings.ini", Original);
        QObject::connect(&Session, &TEditSession::ModifiedChanged,
                         [this](bool Modified) { Marks.push_back(Modified); });
    }
    TLxItemProp* NameItem() { return Tree.Items()->FindByPath("[General].Name"); }
};

TEST_F(EditSessionTest, ChangesCountByTheirOrigin) {
    Session.SetKeepLayout(true);
    Session.OnLoaded = [this] {
        TFont* font = Tree.Items()->Items(0)->Font();
        font->SetStyle(font->Style().With(TFontStyle::fsBold));
    };
    Session.Load(Settings);
    ASSERT_NE(NameItem(), nullptr);
    EXPECT_FALSE(Session.IsModified()) << "what the load does is no change";

    {
        // The user's changes count through the history only: typing back to
        // the original leaves no step, and no mark.
        const TLxChangeOriginScope user(&Tree, TLxChangeOrigin::User);
        NameItem()->SetValue("typed");
        NameItem()->SetValue("Old");
    }
    EXPECT_FALSE(Session.IsModified());
    Session.UndoStack()->push(new TNoStep);
    EXPECT_TRUE(Session.IsModified());
    Session.UndoStack()->undo();
    EXPECT_FALSE(Session.IsModified()) << "undone back to the loaded state";
    {
        const TLxChangeOriginScope replay(&Tree, TLxChangeOrigin::Replay);
        NameItem()->SetValue("replayed");
    }
    EXPECT_FALSE(Session.IsModified());

    // The program's own changes always count, until a save.
    NameItem()->SetValue("New");
    EXPECT_TRUE(Session.IsModified());
    Session.UndoStack()->clear();
    EXPECT_TRUE(Session.IsModified()) << "a cleared history does not clear the mark";
    Session.Save(Settings);
    EXPECT_FALSE(Session.IsModified());
    EXPECT_EQ(read(Settings), "; settings\n[General]\nName = New\n");
    EXPECT_EQ(Marks, (std::vector<bool>{true, false, true, false}));
}

TEST_F(EditSessionTest, ACollectionReportedAsAWholeIsNoChange) {
    Session.Load(Settings);
    Tree.Items()->BeginUpdate();
    Tree.Items()->EndUpdate();
    EXPECT_FALSE(Session.IsModified());
}

TEST_F(EditSessionTest, TheQuestionBeforeWorkIsLost) {
    struct TCase {
        const char* What;
        bool Modified;
        TSaveAnswer Answer;
        bool Saved;
        bool GoesOn;
        int SavesAsked;
    };
    const TCase cases[] = {
        {"nothing to lose", false, TSaveAnswer::Cancel, false, true, 0},
        {"save", true, TSaveAnswer::Save, true, true, 1},
        {"save that fails", true, TSaveAnswer::Save, false, false, 1},
        {"discard", true, TSaveAnswer::Discard, false, true, 0},
        {"cancel", true, TSaveAnswer::Cancel, false, false, 0},
    };
    Session.Load(Settings);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Session.SetModified(c.Modified);
        QStringList questions;
        int saves = 0;
        const bool goesOn = Session.ConfirmDiscard(
            [&](const QString& Question) {
                questions << Question;
                return c.Answer;
            },
            [&] {
                ++saves;
                return c.Saved;
            });
        EXPECT_EQ(goesOn, c.GoesOn);
        EXPECT_EQ(saves, c.SavesAsked);
        EXPECT_EQ(questions,
                  c.Modified ? QStringList{"Save changes to settings.ini?"} : QStringList());
    }
}

TEST_F(EditSessionTest, UntitledWorkIsAskedAboutByThatName) {
    Tree.Items()->AddByPath("Key", "v", false);
    ASSERT_TRUE(Session.IsModified());
    QString asked;
    Session.ConfirmDiscard(
        [&](const QString& Question) {
            asked = Question;
            return TSaveAnswer::Cancel;
        },
        [] { return false; });
    EXPECT_EQ(asked, "Save changes to Untitled?");
}

TEST_F(EditSessionTest, TheFileOnDisk) {
    Session.Load(Settings);
    EXPECT_EQ(Session.CheckDisk(), TDiskChange::None);
    write("settings.ini", Original + "Other=1\n");
    EXPECT_EQ(Session.CheckDisk(), TDiskChange::Changed);
    Session.IgnoreDiskChange();
    EXPECT_EQ(Session.CheckDisk(), TDiskChange::None) << "ignored until it changes again";
    write("settings.ini", Original + "Other=22\n");
    EXPECT_EQ(Session.CheckDisk(), TDiskChange::Changed);
    Session.Save(Settings);
    EXPECT_EQ(Session.CheckDisk(), TDiskChange::None) << "our own save is no news";
    ASSERT_TRUE(QFile::remove(Settings));
    EXPECT_EQ(Session.CheckDisk(), TDiskChange::Removed);
}

// A small file of one deep path: the line view writes every parent as a
// line with its full name, hundreds of megabytes from a few kilobytes. The
// save asks first, naming both sizes; the layout-keeping mode writes the
// line as it was and asks nothing.
TEST_F(EditSessionTest, ASaveManyTimesTheFilesSizeAsksFirst) {
    constexpr int levels = 10000;
    QByteArray deep;
    for (int i = 0; i < levels; ++i)
        deep += i ? ".a" : "a";
    deep += "=1\r\n";
    const QString file = write("deep.ini", deep);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeping the layout" : "line view");
        Session.SetKeepLayout(keep);
        Session.Load(file);
        Tree.Items()->Items(0)->SetValue("x");
        QStringList asked;
        TSaveQuestions ask;
        ask.LargeSave = [&](const QString& Name, qint64 Loaded, qint64 Saved) {
            asked << QStringLiteral("%1 %2 %3").arg(Name).arg(Loaded).arg(Saved);
            return false;
        };
        const TSaveOutcome outcome = Session.Save(file, ask);
        if (keep) {
            EXPECT_EQ(outcome, TSaveOutcome::Saved);
            EXPECT_TRUE(asked.isEmpty());
            continue;
        }
        EXPECT_EQ(outcome, TSaveOutcome::Cancelled);
        // Line k of the save is k names long: about levels^2 characters,
        // and a line of its own for the value given to the top item.
        qint64 saved = 0;
        for (qint64 k = 1; k <= levels; ++k)
            saved += (2 * k - 1) + 1 + 2;
        saved += 2; // the values: "x" of the top item, "1" of the deepest
        EXPECT_EQ(asked, QStringList{QStringLiteral("deep.ini %1 %2").arg(deep.size()).arg(saved)});
        EXPECT_EQ(read(file), deep) << "nothing written";
        EXPECT_TRUE(Session.IsModified());
    }
    // Sizes that are small, or not many times the file's, ask nothing.
    EXPECT_FALSE(TEditSession::IsLargeSave(1000, 60 << 20));
    EXPECT_FALSE(TEditSession::IsLargeSave(10 << 20, 100 << 20));
    EXPECT_TRUE(TEditSession::IsLargeSave(0, 65 << 20));
}

TEST_F(EditSessionTest, ALoadThatFailsChangesNothing) {
    Session.Load(Settings);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeping the layout" : "line view");
        Session.SetKeepLayout(keep);
        Tree.Items()->Items(0)->SetValue("edited");
        const int items = Tree.AllItemCount();
        EXPECT_THROW(Session.Load(path("missing.ini")), Exception);
        EXPECT_EQ(Session.CurrentFile(), Settings);
        EXPECT_TRUE(Session.IsModified());
        EXPECT_EQ(Tree.AllItemCount(), items);
        EXPECT_EQ(Tree.Items()->Items(0)->Value(), "edited");
    }
}

TEST_F(EditSessionTest, SwitchingTheModeReplacesTheDocument) {
    // Without a file, an empty tree is taken over as an empty file.
    Session.SetKeepLayout(true);
    EXPECT_NE(Session.LayoutDocument(), nullptr);
    Session.SetKeepLayout(false);
    EXPECT_EQ(Session.LayoutDocument(), nullptr);
    EXPECT_FALSE(Session.Document()->KeepsLayout());

    // With a file, the file is read again in the new format.
    Session.Load(Settings);
    Session.SetKeepLayout(true);
    ASSERT_NE(Session.LayoutDocument(), nullptr);
    NameItem()->SetValue("New");
    Session.Save(Settings);
    EXPECT_EQ(read(Settings), "; settings\n[General]\nName = New\n");

    // A file that cannot be read leaves the format as it was.
    ASSERT_TRUE(QFile::remove(Settings));
    EXPECT_THROW(Session.SetKeepLayout(false), Exception);
    EXPECT_TRUE(Session.KeepLayout());
    NameItem()->SetValue("Again");
    Session.Save(Settings);
    EXPECT_EQ(read(Settings), "; settings\n[General]\nName = Again\n")
        << "the layout document still follows the tree";
}

TEST_F(EditSessionTest, ItemsWithoutAFileKeepTheirFormatUntilTheNextLoad) {
    Tree.Items()->AddByPath("Key", "v", false);
    Session.SetKeepLayout(true);
    EXPECT_TRUE(Session.KeepLayout());
    EXPECT_EQ(Session.LayoutDocument(), nullptr);
    EXPECT_NE(Tree.Items()->FindByPath("Key"), nullptr) << "the user's items stay";
    Session.Load(Settings);
    EXPECT_NE(Session.LayoutDocument(), nullptr);
}

TEST_F(EditSessionTest, RecentFilesOnlyWhenAsked) {
    Session.Load(Settings);
    EXPECT_TRUE(Session.RecentFiles().isEmpty());
    EXPECT_FALSE(AppSettings().contains("RecentFiles")) << "the user's settings are left alone";
    Session.SetKeepsRecentFiles(true);
    const QString other = write("other.ini", "A=1\n");
    Session.Load(other);
    Session.Save(Settings);
    EXPECT_EQ(Session.RecentFiles(), QStringList({Settings, other}));
    Session.ForgetRecentFile(other);
    EXPECT_EQ(Session.RecentFiles(), QStringList{Settings});
    Session.ClearRecentFiles();
    EXPECT_TRUE(Session.RecentFiles().isEmpty());
}

} // namespace
