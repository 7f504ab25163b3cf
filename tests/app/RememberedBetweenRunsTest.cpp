// What the main window remembers between runs: the recent files (a menu
// beside Load) and its size and place.
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace windowtest;

class RememberedBetweenRunsTest : public ::testing::Test, protected TTempFiles {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Settings().clear();
    }
    void TearDown() override { Settings().clear(); }

    // The file entries of the recent-files menu (without "Clear the List").
    static QStringList menuTexts(TfrmEditINI& Window) {
        QStringList texts;
        for (QAction* action : Window.RecentMenu->actions())
            if (!action->isSeparator()) texts << action->text();
        if (!texts.isEmpty()) texts.removeLast();
        return texts;
    }
};

TEST_F(RememberedBetweenRunsTest, TheRecentFilesOfOneRunAreOfferedInTheNext) {
    const QString a = write("a.ini", "A=1\r\n");
    const QString b = path("b.ini");
    {
        TfrmEditINI first;
        EXPECT_TRUE(first.RecentFiles().isEmpty());
        EXPECT_FALSE(first.RecentButton->isEnabled());
        first.LoadFile(a);
        first.SaveFile(b);
        first.LoadFile(a);
        EXPECT_EQ(first.RecentFiles(), QStringList({a, b}));
    }
    TfrmEditINI second;
    EXPECT_EQ(second.RecentFiles(), QStringList({a, b}));
    EXPECT_TRUE(second.RecentButton->isEnabled());
    EXPECT_EQ(second.RecentButton->menu(), second.RecentMenu);
    EXPECT_EQ(menuTexts(second), QStringList({"&1 " + a, "&2 " + b}));
    // Choosing an entry loads its file.
    second.RecentMenu->actions().at(1)->trigger();
    EXPECT_EQ(second.CurrentFile(), b);
    EXPECT_EQ(second.LxItemListEditor1->Strings()->ToStringList(), QStringList{"A=1"});
    EXPECT_EQ(second.RecentFiles(), QStringList({b, a}));
    // The Load button still loads on a click: it has no menu of its own.
    EXPECT_EQ(second.Load->menu(), nullptr);
}

TEST_F(RememberedBetweenRunsTest, AMissingRecentFileIsRemovedWithAMessage) {
    const QString kept = write("kept.ini", "K=1\r\n");
    const QString gone = write("gone.ini", "G=1\r\n");
    {
        TfrmEditINI first;
        first.LoadFile(kept);
        first.LoadFile(gone);
    }
    ASSERT_TRUE(QFile::remove(gone));
    TfrmEditINI second;
    TModalAnswerer answerer;
    ASSERT_EQ(second.RecentFiles(), QStringList({gone, kept}));
    second.RecentMenu->actions().at(0)->trigger();
    ASSERT_EQ(answerer.Boxes.size(), 1);
    EXPECT_TRUE(answerer.Boxes[0].contains(gone)) << answerer.Boxes[0].toStdString();
    EXPECT_EQ(second.RecentFiles(), QStringList{kept});
    EXPECT_EQ(menuTexts(second), QStringList{"&1 " + kept});
    EXPECT_EQ(second.CurrentFile(), QString());
    // Gone from the settings too.
    TfrmEditINI third;
    EXPECT_EQ(third.RecentFiles(), QStringList{kept});
}

TEST_F(RememberedBetweenRunsTest, ClearingTheListEmptiesItForGood) {
    const QString a = write("a.ini", "A=1\r\n");
    {
        TfrmEditINI first;
        first.LoadFile(a);
        ASSERT_FALSE(first.RecentMenu->actions().isEmpty());
        first.RecentMenu->actions().last()->trigger();
        EXPECT_TRUE(first.RecentFiles().isEmpty());
        EXPECT_FALSE(first.RecentButton->isEnabled());
    }
    TfrmEditINI second;
    EXPECT_TRUE(second.RecentFiles().isEmpty());
}

TEST_F(RememberedBetweenRunsTest, TheWindowKeepsItsSizeAndPlace) {
    QRect first;
    {
        TfrmEditINI window;
        // The first start has the layout's place.
        EXPECT_EQ(window.pos(), QPoint(203, 126));
        window.show();
        window.setGeometry(240, 180, 900, 720);
        first = window.geometry();
        ASSERT_TRUE(window.close());
    }
    TfrmEditINI again;
    again.show();
    EXPECT_EQ(again.geometry(), first);
    // The controls follow the remembered size: the grid grows with it.
    EXPECT_GT(again.LxItemListEditor1->height(), 577);
}

// A settings file cut short, edited by hand or written on another screen
// gives the defaults, never a sliver of a window, a window out of reach or a
// wrong option.
TEST_F(RememberedBetweenRunsTest, UnusableStoredSettingsGiveTheDefaults) {
    QRect defaults;
    QByteArray good;
    {
        TfrmEditINI window;
        defaults = window.geometry();
        window.show();
        window.setGeometry(240, 180, 900, 720);
        good = window.saveGeometry();
    }
    QByteArray sliver;
    QByteArray elsewhere;
    {
        QWidget plain;
        plain.setGeometry(100, 100, 1, 30);
        sliver = plain.saveGeometry();
        plain.setGeometry(20000, 20000, 900, 700);
        elsewhere = plain.saveGeometry();
    }
    struct TCase {
        const char* Name;
        QVariant Geometry;
        QVariant KeepLayout;
        bool Keeps;
        // Else the window is only somewhere on the screen (the window
        // system may bring it back itself).
        bool Defaults = true;
    } cases[] = {
        {"cut short", good.left(good.size() / 2), "banana", false},
        {"garbled", QByteArray("not a geometry"), "1", false},
        {"a sliver", sliver, "TRUE", false},
        {"off every screen", elsewhere, 17, false, false},
        {"a number", 42, "true", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings().setValue("Window/Geometry", c.Geometry);
        Settings().setValue("Options/KeepLayout", c.KeepLayout);
        TfrmEditINI window;
        if (c.Defaults)
            EXPECT_EQ(window.geometry(), defaults);
        else
            EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(
                window.geometry().topLeft()));
        EXPECT_GE(window.width(), 240);
        EXPECT_GE(window.height(), 160);
        EXPECT_EQ(window.cbKeepLayout->isChecked(), c.Keeps);
        EXPECT_EQ(window.LayoutDocument() != nullptr, c.Keeps);
    }
}

} // namespace
