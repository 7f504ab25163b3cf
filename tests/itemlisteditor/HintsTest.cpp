// Item hints, driven by mouse moves over the cells of a shown editor.
#include "ComponentTestUtil.h"
#include "RealPointer.h"

#include "itemlisteditor/LxHintWindow.h"
#include "platform/controls/Timer.h"

#include <QCursor>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace lxtest;

namespace {

const QString LongText =
    QStringLiteral("a value far too long to fit into a value column of this width");

class HintsTest : public ::testing::Test {
protected:
    TLxItemListEditor E;
    TLxItemProp* Fits = nullptr;   // row 1: short value, no hint
    TLxItemProp* Hinted = nullptr; // row 2: short value with a hint
    TLxItemProp* Long = nullptr;   // row 3: cut-off value
    TLxHintWindow* Hint = nullptr;

    void SetUp() override {
        Fits = AddPath(E, QStringLiteral("fits"), QStringLiteral("short"));
        Hinted = AddPath(E, QStringLiteral("hinted"), QStringLiteral("short"));
        Hinted->SetHint(QStringLiteral("explained"));
        Long = AddPath(E, QStringLiteral("long"), LongText);
        Hint = E.HintWindow();
        ShowSized(E, 445, 300);
    }
    void TearDown() override { Hint->HideHint(); }

    QPoint Centre(int ACol, int ARow) { return E.CellRect(ACol, ARow).center(); }
    // A mouse move as the viewport receives it.
    void MoveTo(const QPoint& P) {
        QMouseEvent Move(QEvent::MouseMove, QPointF(P), QPointF(E.viewport()->mapToGlobal(P)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(E.viewport(), &Move);
    }
    void MoveTo(int ACol, int ARow) { MoveTo(Centre(ACol, ARow)); }
    bool Shown() const { return Hint->isVisible(); }
};

TEST_F(HintsTest, EachStyleShowsWhatItAddsOrWhatIsCutOff) {
    struct Case {
        const char* Name;
        TGridShowHints Style;
        int Row;
        QString Expected; // empty: no hint
    } Cases[] = {
        {"value and hint, fits", TGridShowHints::shValueAndHint, 1, {}},
        {"value and hint, with hint", TGridShowHints::shValueAndHint, 2,
         QStringLiteral("short\r\n(explained)")},
        {"value and hint, cut off", TGridShowHints::shValueAndHint, 3, LongText},
        {"value only, with hint", TGridShowHints::shValueOnly, 2, {}},
        {"value only, cut off", TGridShowHints::shValueOnly, 3, LongText},
        {"hint only, no hint", TGridShowHints::shHintOnly, 1, {}},
        {"hint only, with hint", TGridShowHints::shHintOnly, 2, QStringLiteral("explained")},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        E.SetShowItemHintStyle(C.Style);
        // Start from a showing hint, so that "no hint" also means "hidden";
        // a point first outside the cells makes the cell's point new.
        MoveTo(QPoint(E.ClientWidth() - 1, E.ClientHeight() - 1));
        Hint->ShowHintAt(QPoint(0, 0), QStringLiteral("previous"));
        MoveTo(1, C.Row);
        EXPECT_EQ(Shown(), !C.Expected.isEmpty());
        if (!C.Expected.isEmpty()) {
            EXPECT_EQ(Hint->Caption(), C.Expected);
            EXPECT_EQ(Hint->pos(), E.viewport()->mapToGlobal(E.CellRect(1, C.Row).topLeft()));
        }
    }
}

TEST_F(HintsTest, HintWithAddedTextShowsTwoLines) {
    MoveTo(1, 2);
    ASSERT_TRUE(Shown());
    const int OneLine = QFontMetrics(Hint->font()).height();
    EXPECT_GE(Hint->height(), 2 * OneLine);
}

TEST_F(HintsTest, LongNameInADeepRowShowsWhereTheNameStarts) {
    TLxItemProp* Deep = AddPath(E, QStringLiteral("p.q.AVeryLongNameThatCannotFitIntoTheColumn"));
    Deep->ParentItem()->ParentItem()->SetExpanded(true);
    Deep->ParentItem()->SetExpanded(true);
    const int Row = Deep->RowIndex() + 1;
    MoveTo(0, Row);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Hint->Caption(), Deep->Name());
    const QRect Cell = E.CellRect(0, Row);
    EXPECT_EQ(Hint->pos(), E.viewport()->mapToGlobal(Cell.topLeft() + QPoint(3 * 11, 0)));
    // The same name in a wide enough column needs no hint.
    E.SetColWidths(0, 400);
    MoveTo(E.CellRect(0, Row).center() + QPoint(1, 0));
    EXPECT_FALSE(Shown());
}

TEST_F(HintsTest, NoStyleChangesNothingUntilTheMouseLeaves) {
    MoveTo(1, 3);
    ASSERT_TRUE(Shown());
    E.SetShowItemHintStyle(TGridShowHints::shNone);
    MoveTo(1, 1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Hint->Caption(), LongText);
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(E.viewport(), &Leave);
    EXPECT_FALSE(Shown());
}

TEST_F(HintsTest, FixedRowsHideAndTheBlankRowKeepsTheWindowAsItWas) {
    MoveTo(1, 3);
    ASSERT_TRUE(Shown());
    MoveTo(1, 0); // the title row
    EXPECT_FALSE(Shown());
    E.Items()->Clear();
    MoveTo(1, 1);
    EXPECT_FALSE(Shown());
    Hint->ShowHintAt(QPoint(0, 0), QStringLiteral("kept"));
    MoveTo(Centre(1, 1) + QPoint(2, 0));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Hint->Caption(), QStringLiteral("kept"));
}

TEST_F(HintsTest, OnShowHintsCanChangeOrSuppress) {
    QString Replacement;
    TLxItemProp* Seen = nullptr;
    E.OnShowHints = [&](TObject* Sender, TLxItemProp* Item, QString& S) {
        EXPECT_EQ(Sender, E.Self());
        Seen = Item;
        S = Replacement;
    };
    Replacement = QStringLiteral("changed");
    MoveTo(1, 1); // fits, but the text now differs from the cell's
    EXPECT_EQ(Seen, Fits);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Hint->Caption(), QStringLiteral("changed"));
    Replacement.clear();
    MoveTo(1, 3); // cut off, but suppressed
    EXPECT_EQ(Seen, Long);
    EXPECT_FALSE(Shown());
}

TEST_F(HintsTest, OnlyANewPositionIsEvaluated) {
    int Calls = 0;
    E.OnShowHints = [&](TObject*, TLxItemProp*, QString&) { ++Calls; };
    MoveTo(QPoint(200, 30));
    MoveTo(QPoint(200, 30));
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(E.LastHintPoint(), QPoint(200, 30));
}

TEST_F(HintsTest, TheHideTimerRunsFromTheFirstShowing) {
    // Interval 0: the timer never ticks, the hint stays.
    MoveTo(1, 3);
    EXPECT_TRUE(Hint->HideTimer()->Enabled());
    EXPECT_EQ(Hint->HideTimer()->Interval(), 0);

    Hint->HideHint();
    Hint->HintTimerExpired();
    Hint->SetInterval(1000);
    MoveTo(1, 2);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Hint->HideTimer()->Enabled());
    // A further hint while the period runs keeps the timer going; its tick
    // stops it and hides the window.
    MoveTo(1, 3);
    EXPECT_TRUE(Hint->HideTimer()->Enabled());
    Hint->HintTimerExpired();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Hint->HideTimer()->Enabled());

    // A real tick of a short interval hides the window.
    Hint->SetInterval(20);
    MoveTo(1, 2);
    ASSERT_TRUE(Shown());
    QTRY_VERIFY_WITH_TIMEOUT(!Shown(), 5000);
}

TEST_F(HintsTest, HintWindowNeverTakesTheFocus) {
    E.setFocus();
    MoveTo(1, 3);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Hint->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(Hint->hasFocus());
    EXPECT_NE(QApplication::focusWidget(), Hint);
}

// The same hints with the pointer moved by the X server, over the windows
// as they lie on screen: the hint window comes up under the pointer.
class HintsOnScreenTest : public HintsTest {
protected:
    int Leaves = 0; // Leave events the grid has seen

    struct TLeaveCounter : QObject {
        int& Count;
        explicit TLeaveCounter(int& C) : Count(C) {}
        bool eventFilter(QObject*, QEvent* Event) override {
            if (Event->type() == QEvent::Leave) ++Count;
            return false;
        }
    } Counter{Leaves};

    void SetUp() override {
        HintsTest::SetUp();
        E.viewport()->installEventFilter(&Counter);
    }
    // Moves the pointer to P (viewport pixels) and waits until the grid has
    // handled the move.
    bool PointerTo(QPoint P) {
        realpointer::MoveTo(E.viewport(), P);
        const bool Seen = realpointer::WaitFor([&] { return E.LastHintPoint() == P; });
        realpointer::Settle();
        return Seen;
    }
    bool PointerOnHint() const { return Shown() && Hint->geometry().contains(QCursor::pos()); }
};

TEST_F(HintsOnScreenTest, HintStaysWhileThePointerMovesWithinItsCell) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const QRect Cell = E.CellRect(1, 3);
    // A cell without a hint (the name column: the in-place editor may lie
    // over the value column).
    ASSERT_TRUE(PointerTo(Centre(0, 1)));
    ASSERT_FALSE(Shown());
    Leaves = 0;
    const QPoint Points[] = {Cell.center(), Cell.topLeft() + QPoint(4, 3),
                             Cell.center() + QPoint(-30, 1), Cell.center() + QPoint(40, -1),
                             Cell.bottomLeft() + QPoint(20, -2)};
    int OnHint = 0;
    for (const QPoint& P : Points) {
        SCOPED_TRACE(QStringLiteral("pointer at %1,%2").arg(P.x()).arg(P.y()).toStdString());
        EXPECT_TRUE(PointerTo(P)) << "the grid sees every move, also under the hint";
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Hint->Caption(), LongText);
        if (PointerOnHint()) ++OnHint;
    }
    EXPECT_GE(OnHint, 3) << "the hint lies under the pointer";
    EXPECT_EQ(Leaves, 0);

    // A cell without a hint takes it away; so does leaving the component.
    ASSERT_TRUE(PointerTo(Centre(0, 1)));
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(PointerTo(Cell.center()));
    ASSERT_TRUE(Shown());
    realpointer::MoveTo(&E, QPoint(E.width() / 2, E.height() + 40));
    EXPECT_TRUE(realpointer::WaitFor([&] { return !Shown(); }));
    EXPECT_GE(Leaves, 1);
}

TEST_F(HintsOnScreenTest, AClickOnTheHintSelectsTheCellBeneath) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X server";
    if (!realpointer::HaveXdotool()) GTEST_SKIP() << "needs xdotool (scripts/setup.sh)";
    E.FocusCell(1, 1, true);
    ASSERT_EQ(E.Row(), 1);
    ASSERT_TRUE(PointerTo(E.CellRect(1, 3).topLeft() + QPoint(6, 4)));
    ASSERT_TRUE(PointerOnHint());
    ASSERT_TRUE(realpointer::Click());
    EXPECT_TRUE(realpointer::WaitFor([&] { return E.Row() == 3; }));
    EXPECT_EQ(E.Col(), 1);
    EXPECT_EQ(E.Row(), 3);
}

} // namespace
