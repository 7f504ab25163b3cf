// The main window's layout: the first start has every control where the
// window has always had it; a larger window gives its room to the grid; the
// window has a minimum size at which nothing is cut, and that minimum fits
// a screen of 800 x 500 logical pixels (1600 x 1000 at a scale factor of 2;
// the X server stage runs these tests once more with QT_SCALE_FACTOR=2).
#include "app/BrindleINIEditMain.h"
#include "app/FindBar.h"
#include "app/MessageBar.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace windowtest;

struct TControl {
    const char* Name;
    QWidget* Widget;
};

std::vector<TControl> Controls(TfrmEditINI& W) {
    return {{"grid", W.LxItemListEditor1},
            {"help", W.Memo1},
            {"Load", W.Load},
            {"Recent Files", W.RecentButton},
            {"Save", W.Save},
            {"path delimiter", W.cbPathDelimiter},
            {"read-only names", W.cbReadOnlyNames},
            {"add and delete rows", W.cbAddDeleteRows},
            {"column titles", W.cbDisplayTitles},
            {"keep layout", W.cbKeepLayout}};
}

std::vector<QCheckBox*> Options(TfrmEditINI& W) {
    return {W.cbPathDelimiter, W.cbReadOnlyNames, W.cbAddDeleteRows, W.cbDisplayTitles,
            W.cbKeepLayout};
}

// A control's place in the client area above the status bar.
QRect InClient(TfrmEditINI& W, QWidget* Control) {
    return QRect(Control->mapTo(W.centralWidget(), QPoint(0, 0)), Control->size());
}

// Every control that shows lies inside the client area, is at least as
// large as it needs to be (buttons and check boxes: their whole caption)
// and covers no other control.
void ExpectNothingCut(TfrmEditINI& W, std::vector<QWidget*> Extra = {}) {
    std::vector<TControl> shown = Controls(W);
    // The extra controls' names live as long as the checks.
    std::vector<QByteArray> names;
    names.reserve(Extra.size());
    for (QWidget* w : Extra) {
        names.push_back(w->objectName().toUtf8());
        shown.push_back({names.back().constData(), w});
    }
    const QRect client = W.centralWidget()->rect();
    for (const TControl& c : shown) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Widget->isVisible());
        const QRect r = InClient(W, c.Widget);
        EXPECT_TRUE(client.contains(r)) << "client " << client.width() << "x" << client.height();
        const bool wholeCaption = qobject_cast<QAbstractButton*>(c.Widget) != nullptr;
        const QSize needed = wholeCaption ? c.Widget->sizeHint() : c.Widget->minimumSizeHint();
        EXPECT_GE(r.width(), needed.width());
        EXPECT_GE(r.height(), needed.height());
        for (const TControl& other : shown)
            if (other.Widget != c.Widget && !other.Widget->isAncestorOf(c.Widget) &&
                !c.Widget->isAncestorOf(other.Widget))
                EXPECT_FALSE(r.intersects(InClient(W, other.Widget))) << "covers " << other.Name;
    }
    EXPECT_GE(W.statusBar()->geometry().top(), W.centralWidget()->geometry().bottom());
}

// Resizes the window and waits until the window system has given it the
// size, or as close as its minimum allows. A real one answers later, and
// may first answer an earlier request: the size is taken once it holds.
void ResizeTo(TfrmEditINI& W, QSize Size) {
    W.resize(Size);
    const QSize wanted = Size.expandedTo(W.minimumSize());
    for (int settled = 0, tries = 0; settled < 3 && tries < 100; ++tries) {
        QTest::qWait(20);
        settled = W.size() == wanted ? settled + 1 : 0;
    }
}

class WindowLayoutTest : public ::testing::Test, protected TTempFiles {
protected:
    TCleanSettings clean;
    TfrmEditINI window;
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The right-hand column's width: the window's, or its widest option's.
    int ColumnWidth() {
        int width = 241;
        for (QCheckBox* box : Options(window))
            width = std::max(width, box->sizeHint().width());
        return width;
    }
};

// The places the window gave its controls by hand before it had layouts,
// at the first start's size: the grid at 40, 16 and 577 high, the column of
// help text, buttons and options 20 pixels from the right edge, the options
// 24 pixels apart.
TEST_F(WindowLayoutTest, TheFirstStartHasEveryControlWhereItWas) {
    const int column = ColumnWidth();
    ASSERT_EQ(window.size(), QSize(524 + column, 638));
    const QWidget* client = window.centralWidget();
    ASSERT_EQ(client->size(), QSize(524 + column, 608));
    const int right = client->width() - 20 - column;
    const int box = std::max(17, window.cbPathDelimiter->sizeHint().height());
    struct TCase {
        const char* Name;
        QWidget* Widget;
        QRect Place;
    } cases[] = {
        {"grid", window.LxItemListEditor1, QRect(40, 16, right - 55, 577)},
        {"help", window.Memo1, QRect(right, 16, 241, 369)},
        {"Load", window.Load, QRect(right, 408, 113, 25)},
        {"Recent Files", window.RecentButton, QRect(right + 121, 408, 113, 25)},
        {"Save", window.Save, QRect(right, 440, 113, 25)},
        {"path delimiter", window.cbPathDelimiter, QRect(right, 480, column, box)},
        {"read-only names", window.cbReadOnlyNames, QRect(right, 504, column, box)},
        {"add and delete rows", window.cbAddDeleteRows, QRect(right, 528, column, box)},
        {"column titles", window.cbDisplayTitles, QRect(right, 552, column, box)},
        {"keep layout", window.cbKeepLayout, QRect(right, 576, column, box)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(InClient(window, c.Widget), c.Place);
    }
}

TEST_F(WindowLayoutTest, ALargerWindowGivesItsRoomToTheGridAndTheHelp) {
    auto places = [this] {
        std::vector<QRect> r;
        for (const TControl& c : Controls(window))
            r.push_back(InClient(window, c.Widget));
        return r;
    };
    const std::vector<QRect> before = places();
    const QSize start = window.centralWidget()->size();
    for (const QSize grown : {QSize(200, 150), QSize(700, 40), QSize(0, 400)}) {
        SCOPED_TRACE(testing::Message() << grown.width() << "x" << grown.height());
        ResizeTo(window, window.size() + grown);
        ASSERT_EQ(window.centralWidget()->size(), start + grown);
        const std::vector<QRect> after = places();
        // The grid (first) takes the room; the help text (second) grows in
        // height; the buttons and options keep their distance to the
        // bottom right corner and their sizes.
        EXPECT_EQ(after[0].topLeft(), before[0].topLeft());
        EXPECT_EQ(after[0].size(), before[0].size() + grown);
        EXPECT_EQ(after[1].topLeft(), before[1].topLeft() + QPoint(grown.width(), 0));
        EXPECT_EQ(after[1].size(), before[1].size() + QSize(0, grown.height()));
        for (size_t i = 2; i < after.size(); ++i) {
            SCOPED_TRACE(Controls(window)[i].Name);
            EXPECT_EQ(after[i], before[i].translated(grown.width(), grown.height()));
        }
        ResizeTo(window, window.size() - grown);
    }
}

TEST_F(WindowLayoutTest, TheWindowStopsAtASizeWhereNothingIsCut) {
    // Every bar that can show beside the grid, alone and all together.
    const QString file = write("layout.ini", "; comment\nName=Value\n[Section]\nKey=1\n");
    ASSERT_TRUE(window.LoadFile(file));
    struct TCase {
        const char* Name;
        bool FindBar, ChangedBar, LayoutBar;
    } cases[] = {
        {"no bar", false, false, false},
        {"find bar", true, false, false},
        {"changed on disk", false, true, false},
        {"every bar", true, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        window.FindBar1->setVisible(c.FindBar);
        window.FileChangedBar->setVisible(c.ChangedBar);
        window.LayoutBar->setVisible(c.LayoutBar);
        ResizeTo(window, QSize(400, 300));
        EXPECT_EQ(window.minimumSize(), window.minimumSizeHint());
        EXPECT_GE(window.width(), window.minimumWidth());
        EXPECT_GE(window.height(), window.minimumHeight());
        EXPECT_TRUE(window.width() > 400 || window.height() > 300)
            << "400 x 300 is too small for the window's controls";
        std::vector<QWidget*> bars;
        for (QWidget* bar :
             {static_cast<QWidget*>(window.FindBar1), static_cast<QWidget*>(window.FileChangedBar),
              static_cast<QWidget*>(window.LayoutBar)})
            if (bar->isVisible()) bars.push_back(bar);
        ExpectNothingCut(window, bars);
        // The help text keeps a few lines.
        EXPECT_GE(window.Memo1->height(), 4 * window.Memo1->fontMetrics().lineSpacing());
        ResizeTo(window, window.size() + QSize(300, 200));
    }
}

// At a scale factor of 2, a screen of 1600 x 1000 pixels is 800 x 500
// logical pixels: the smallest window, with its frame, fits in it, the
// first start's window fits the screen it is on, and every control can be
// reached and shows whole.
TEST(WindowScaleTest, EveryControlFitsAHalfSizedScreen) {
    TCleanSettings clean;
    TfrmEditINI window;
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_DOUBLE_EQ(window.devicePixelRatio(), scale);
    const QRect area = window.screen()->availableGeometry();
    // The frame as the window system draws it (it tells it a little later).
    (void)QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 2000);
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << "the first start's window fits the screen";

    ResizeTo(window, window.minimumSize());
    ASSERT_EQ(window.size(), window.minimumSize());
    const QSize smallest = window.size() + frame;
    EXPECT_LE(smallest.width(), 800);
    EXPECT_LE(smallest.height(), 500);
    ExpectNothingCut(window);
}

} // namespace
