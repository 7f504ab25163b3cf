// The list of recent files: most recent first, no duplicates, at most eight,
// kept in the settings.
#include "app/session/RecentFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace windowtest;

// Ten adds of distinct files leave f10 down to f3, newest first. The oldest two, f1 and f2, are
// pushed out by the cap of eight.
TEST(RecentFilesTest, TheMostRecentComesFirstOnceAndTheOldestGoesBeyondEight) {
    const QString folder = QDir::tempPath() + "/recent";
    auto file = [&](int N) { return folder + QString("/f%1.ini").arg(N); };
    TRecentFiles recent;
    for (int n = 1; n <= 10; ++n)
        recent.Add(file(n));
    QStringList expected;
    for (int n = 10; n >= 3; --n)
        expected << file(n);
    EXPECT_EQ(recent.Files(), expected);

    // The same file under another spelling moves to the front.
    recent.Add(folder + "/sub/../f5.ini");
    EXPECT_EQ(recent.Files().size(), 8);
    EXPECT_EQ(recent.Files().first(), file(5));
    EXPECT_EQ(recent.Files().count(file(5)), 1);

    // Removal matches the stored entry through another spelling.
    recent.Remove(folder + "/./f5.ini");
    EXPECT_FALSE(recent.Files().contains(file(5)));
    EXPECT_EQ(recent.Files().size(), 7);
}

TEST(RecentFilesTest, RelativeNamesAreListedAbsolute) {
    TRecentFiles recent;
    recent.Add("settings.ini");
    EXPECT_EQ(recent.Files(), QStringList{QDir::current().absoluteFilePath("settings.ini")});
}

TEST(RecentFilesTest, TheSettingsKeepTheListAndAHandEditedListIsCleanedUp) {
    QSettings settings = Settings();
    settings.clear();
    TRecentFiles first;
    first.Add("/a/one.ini");
    first.Add("/a/two.ini");
    first.Store(settings);
    TRecentFiles second;
    second.Read(settings);
    EXPECT_EQ(second.Files(), QStringList({"/a/two.ini", "/a/one.ini"}));

    // After the empty entry and the second spelling of /b/x.ini are dropped, 13 names remain. Read
    // keeps the first eight.
    QStringList edited{"", "/b/x.ini", "/b/./x.ini"};
    for (int n = 0; n < 12; ++n)
        edited << QString("/c/%1.ini").arg(n);
    settings.setValue("RecentFiles", edited);
    second.Read(settings);
    EXPECT_EQ(second.Files().size(), 8);
    EXPECT_EQ(second.Files().first(), QString("/b/x.ini"));
    EXPECT_EQ(second.Files().count("/b/x.ini"), 1);
    // Clearing keeps the stored list from reaching later tests.
    settings.clear();
}

} // namespace
