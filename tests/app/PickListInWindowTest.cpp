// The pick list of a cell in the main window, with the pointer and buttons
// of a real X server: a press anywhere outside the open list closes it.
#include "RealPointer.h"
#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/app/WindowTestSupport.h"

#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test builds its own window. Clean is constructed before Window because members are built in
// declaration order, and it is destroyed after the window.
class PickListInWindowTest : public ::testing::Test {
protected:
    windowtest::TCleanSettings Clean;
    TfrmEditINI Window;
    TLxItemProp* Item = nullptr;
    TLxItemListEditor* Grid() { return Window.LxItemListEditor1; }
    TLxInplaceEditList* Edit() { return Grid()->InplaceEdit(); }

    void SetUp() override {
        // The item's value is "Green". The list's other entries give the selection somewhere else
        // to move to.
        Item = Grid()->Items()->AddByPath(QStringLiteral("Colour"), QStringLiteral("Green"), false);
        Item->SetEditStyle(TEditStyle::esPickList);
        Item->PickList()->AddStrings(QStringList{"Red", "Green", "Blue"});
        Window.show();
        Window.activateWindow();
        (void)QTest::qWaitForWindowActive(&Window);
    }
    // Opens the list of the value cell and moves its selection off the
    // cell's value.
    void OpenList() {
        Grid()->setFocus();
        // Column 1 is the value column and row 1 is the only item's row.
        Grid()->FocusCell(1, 1, true);
        Grid()->ShowEditor();
        ASSERT_NE(Edit(), nullptr);
        Edit()->setFocus();
        QTest::keyClick(Edit(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Edit()->ListShown());
        QTest::keyClick(Edit(), Qt::Key_Down);
    }
    // A point of the window's own background, where no control lies.
    QPoint Background() {
        QWidget* Client = Window.centralWidget();
        for (int Y = 2; Y < Client->height(); Y += 4)
            for (int X = 2; X < Client->width(); X += 4)
                if (!Client->childAt(X, Y)) return QPoint(X, Y);
        return QPoint(-1, -1);
    }
};

TEST_F(PickListInWindowTest, RealPressOutsideTheListClosesIt) {
    // Real presses go through xdotool to an X server, so other platforms skip the test.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X server";
    if (!realpointer::HaveXdotool()) GTEST_SKIP() << "needs xdotool (scripts/setup.sh)";
    struct Case {
        const char* What;
        QWidget* Target;
        QPoint At;
    };
    // Both points are worked out once, while the window is shown and its layout is final.
    const Case Cases[] = {
        {"status bar", Window.statusBar(), Window.statusBar()->rect().center()},
        {"window background", Window.centralWidget(), Background()},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        ASSERT_GE(C.At.x(), 0);
        OpenList();
        realpointer::MoveTo(C.Target, C.At);
        // The press waits until the cursor really sits on the target's global point, so the click
        // lands on the intended widget.
        ASSERT_TRUE(
            realpointer::WaitFor([&] { return QCursor::pos() == C.Target->mapToGlobal(C.At); }));
        ASSERT_TRUE(realpointer::Click());
        EXPECT_TRUE(realpointer::WaitFor([&] { return !Edit()->ListShown(); }));
        // The check covers the popup widget itself as well as the edit's own flag.
        EXPECT_FALSE(Edit()->OwnList()->isVisible());
        EXPECT_EQ(Item->Value(), QStringLiteral("Green")) << "closing this way takes nothing";
    }

    // Another window of the program.
    QWidget Other;
    Other.resize(160, 90);
    Other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Other));
    // Showing Other can take the activation away, so the main window is made active again before
    // the list opens.
    Window.activateWindow();
    (void)QTest::qWaitForWindowActive(&Window);
    OpenList();
    realpointer::MoveTo(&Other, Other.rect().center());
    ASSERT_TRUE(realpointer::WaitFor(
        [&] { return QCursor::pos() == Other.mapToGlobal(Other.rect().center()); }));
    ASSERT_TRUE(realpointer::Click());
    EXPECT_TRUE(realpointer::WaitFor([&] { return !Edit()->ListShown(); }));
    EXPECT_EQ(Item->Value(), QStringLiteral("Green"));
}

} // namespace
