// The bar above the grid when the file open in the editor changed on disk:
// checked when the window is activated; Reload and Ignore; the program's own
// saves never show it.
#include "app/MessageBar.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace windowtest;

// Every test starts with settings.ini loaded as "Name=Old" and the window shown; the save question
// is recorded in questions and answered with answer, Cancel unless a test sets another.
class FileOnDiskTest : public ::testing::Test, protected TTempFiles {
protected:
    TCleanSettings clean;
    TfrmEditINI window;
    QString settings;
    QStringList questions;
    TSaveAnswer answer = TSaveAnswer::Cancel;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window.AskSaveChanges = [this](const QString& Question) {
            questions << Question;
            return answer;
        };
        settings = write("settings.ini", "Name=Old\r\n");
        window.LoadFile(settings);
        window.show();
    }
    TFileChangedBar* bar() { return window.FileChangedBar; }
    QStringList lines() { return window.LxItemListEditor1->Strings()->ToStringList(); }
    // What the window system sends when the user brings the window to front.
    void activate() {
        // Sent straight to the window, so the check runs without a window system raising it; only
        // the last test activates the window for real.
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &event);
    }
    // Another program writes the file; its time moves on by Seconds.
    void changeOnDisk(const QByteArray& Bytes, int Seconds = 10) {
        // The content is written first, then the modification time is moved Seconds ahead, so a
        // change of the same size still differs in time from what the load saw; the file must be
        // open to set its time.
        write("settings.ini", Bytes);
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(Seconds),
                                     QFileDevice::FileModificationTime));
    }
};

TEST_F(FileOnDiskTest, AChangeShowsTheBarWhenTheWindowIsActivated) {
    struct TCase {
        const char* Name;
        std::function<void()> Change;
        QString Text;
        bool CanReload;
    } cases[] = {
        {"longer", [this] { changeOnDisk("Name=Longer\r\n"); }, "settings.ini has changed on disk.",
         true},
        {"same size, later", [this] { changeOnDisk("Name=New\r\n"); },
         "settings.ini has changed on disk.", true},
        {"removed", [this] { ASSERT_TRUE(QFile::remove(settings)); },
         "settings.ini is no longer on disk.", false},
    };
    // Each case rewrites the original content and loads it again, so it starts unchanged; the
    // first activation proves a fresh load shows no bar, and Ignore at the end hides it for the
    // next case.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        write("settings.ini", "Name=Old\r\n");
        window.LoadFile(settings);
        // The grid's place before the bar shows, to compare with its place after.
        const QRect grid = window.LxItemListEditor1->geometry();
        activate();
        EXPECT_FALSE(bar()->isVisible());
        c.Change();
        // Nothing happens before the window is activated.
        EXPECT_FALSE(bar()->isVisible());
        activate();
        ASSERT_TRUE(bar()->isVisible());
        EXPECT_EQ(bar()->Message->text(), c.Text);
        // A removed file has nothing to reload, so only Ignore shows for it.
        EXPECT_EQ(bar()->Reload->isVisible(), c.CanReload);
        EXPECT_TRUE(bar()->Ignore->isVisible());
        // The bar takes the top of the grid's place; the grid shrinks.
        const QRect shrunk = window.LxItemListEditor1->geometry();
        EXPECT_EQ(bar()->geometry().top(), grid.top());
        EXPECT_LT(bar()->geometry().bottom(), shrunk.top());
        EXPECT_EQ(shrunk.bottom(), grid.bottom());
        EXPECT_EQ(shrunk.left(), grid.left());
        EXPECT_EQ(shrunk.width(), grid.width());
        // The editor's rows are as they were.
        EXPECT_EQ(lines(), QStringList{"Name=Old"});
        bar()->Ignore->click();
    }
}

TEST_F(FileOnDiskTest, ReloadLoadsTheFileAgainAndHidesTheBar) {
    const QRect grid = window.LxItemListEditor1->geometry();
    // Two lines on disk against one loaded, so the reload shows in the rows.
    changeOnDisk("Name=New\r\nMore=1\r\n");
    activate();
    ASSERT_TRUE(bar()->isVisible());
    bar()->Reload->click();
    EXPECT_EQ(lines(), QStringList({"Name=New", "More=1"}));
    EXPECT_FALSE(bar()->isVisible());
    // With the bar hidden, the grid takes back its whole place.
    EXPECT_EQ(window.LxItemListEditor1->geometry(), grid);
    EXPECT_FALSE(window.IsModified());
    // There were no unsaved edits, so nothing was asked.
    EXPECT_TRUE(questions.isEmpty());
    // Activating again after the reload finds no new change.
    activate();
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(FileOnDiskTest, IgnoreHidesTheBarUntilTheFileChangesAgain) {
    changeOnDisk("Name=New\r\n");
    activate();
    ASSERT_TRUE(bar()->isVisible());
    bar()->Ignore->click();
    EXPECT_FALSE(bar()->isVisible());
    activate();
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(lines(), QStringList{"Name=Old"});
    // Twenty seconds ahead, later than the first change's ten, so this time differs from the one
    // Ignore accepted.
    changeOnDisk("Name=Newer\r\n", 20);
    activate();
    EXPECT_TRUE(bar()->isVisible());
}

TEST_F(FileOnDiskTest, ReloadWithUnsavedEditsAsksFirst) {
    // Editing the first item leaves the window modified, so Reload must ask before it loads.
    window.LxItemListEditor1->Items()->Items(0)->SetValue("Edited");
    changeOnDisk("Name=New\r\n");
    activate();
    ASSERT_TRUE(bar()->isVisible());

    // Cancel keeps the edit, the modified state and the bar.
    answer = TSaveAnswer::Cancel;
    bar()->Reload->click();
    EXPECT_EQ(questions, QStringList{"Save changes to settings.ini?"});
    EXPECT_EQ(lines(), QStringList{"Name=Edited"});
    EXPECT_TRUE(window.IsModified());
    EXPECT_TRUE(bar()->isVisible());

    // Discard drops the edit and loads the file without saving; the question is asked a second
    // time.
    answer = TSaveAnswer::Discard;
    bar()->Reload->click();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(lines(), QStringList{"Name=New"});
    EXPECT_FALSE(window.IsModified());
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(FileOnDiskTest, TheProgramsOwnSavesDoNotShowTheBar) {
    // Three saves in a row, each with a new value, so every save, not only the first, must update
    // what the window expects on disk.
    for (int save = 1; save <= 3; ++save) {
        SCOPED_TRACE(save);
        window.LxItemListEditor1->Items()->Items(0)->SetValue(QString("Saved%1").arg(save));
        ASSERT_TRUE(window.SaveCurrent());
        activate();
        EXPECT_FALSE(bar()->isVisible());
    }
    // Saved under another name, that file is the one watched.
    const QString other = path("other.ini");
    // After this save, changeOnDisk still writes settings.ini, which must no longer show the bar,
    // while the write to other.ini must.
    window.SaveFile(other);
    changeOnDisk("Name=Elsewhere\r\n");
    activate();
    EXPECT_FALSE(bar()->isVisible());
    write("other.ini", "Name=Changed by another program\r\n");
    activate();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->Message->text(), QString("other.ini has changed on disk."));
}

TEST_F(FileOnDiskTest, TheBarShowsWhenTheUserReallyActivatesTheWindow) {
    // Real activation needs the xcb platform; elsewhere the test is skipped.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X server";
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The user works in another window meanwhile.
    QWidget other;
    other.setWindowTitle("Another program");
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    changeOnDisk("Name=New\r\n");
    EXPECT_FALSE(bar()->isVisible());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The real activation arrives from the X server, so the bar is waited for rather than checked
    // at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar()->isVisible(); }));
    EXPECT_EQ(bar()->Message->text(), QString("settings.ini has changed on disk."));
}

} // namespace
