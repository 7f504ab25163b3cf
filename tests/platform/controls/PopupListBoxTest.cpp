// The pop-up list: items, selection, scrolling, mouse handlers for its owner,
// and a floating window that never takes the focus.
#include "platform/controls/ListBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The owner line edit holds the focus while the list floats over it. The list has 20 items of 16
// pixels, is sized for eight rows plus two pixels, and is shown at (10, 10).
struct PopupListBoxTest : ::testing::Test {
    QLineEdit Owner;
    // Owner is declared first, so it exists before the list is parented to it. As the list's Qt
    // parent, Owner deletes it when the fixture is destroyed.
    TPopupListBox* List = new TPopupListBox(&Owner);

    void SetUp() override {
        Owner.show();
        Owner.activateWindow();
        (void)QTest::qWaitForWindowActive(&Owner);
        Owner.setFocus();
        List->SetPopup(true);
        List->SetItemHeight(16);
        for (int i = 0; i < 20; ++i)
            List->Items()->Add(QStringLiteral("Item %1").arg(i));
        List->resize(120, 8 * 16 + 2);
        List->ShowAt(QPoint(10, 10));
    }
};

TEST_F(PopupListBoxTest, FloatsWithoutTakingTheFocus) {
    EXPECT_TRUE(List->isVisible());
    EXPECT_TRUE(List->isWindow());
    EXPECT_TRUE(Owner.hasFocus());
    // A click inside the first row's area still leaves the focus with the owner.
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    EXPECT_TRUE(Owner.hasFocus());
}

TEST_F(PopupListBoxTest, SelectionScrollsIntoViewAndKeysMoveIt) {
    EXPECT_EQ(List->Count(), 20);
    EXPECT_EQ(List->ItemIndex(), -1);
    // Item 15 lies beyond the eight visible rows, so selecting it scrolls the list: TopIndex rises
    // above 0 and the item's rectangle ends inside the client area.
    List->SetItemIndex(15);
    EXPECT_GT(List->TopIndex(), 0);
    EXPECT_TRUE(List->ItemRect(15).bottom() < List->ClientHeight());
    struct {
        int Key, Expected;
    } moves[] = {{Qt::Key_Down, 16},
                 {Qt::Key_Up, 15},
                 {Qt::Key_Home, 0},
                 {Qt::Key_End, 19},
                 {Qt::Key_Down, 19}};
    for (const auto& m : moves) {
        SCOPED_TRACE(::testing::Message() << "move " << (&m - moves) << " to " << m.Expected);
        int key = m.Key;
        // KeyDown is called directly; a handled key comes back as 0. Down at the last item stays
        // on 19.
        List->KeyDown(key, {});
        EXPECT_EQ(key, 0);
        EXPECT_EQ(List->ItemIndex(), m.Expected);
    }
    // An index outside 0..Count-1 clears the selection to -1.
    List->SetItemIndex(99);
    EXPECT_EQ(List->ItemIndex(), -1);
    List->Items()->Clear();
    EXPECT_EQ(List->Count(), 0);
}

TEST_F(PopupListBoxTest, MouseSelectsAndTellsTheOwner) {
    std::vector<std::pair<int, int>> ups;
    List->OnMouseUp = [&](TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
        EXPECT_EQ(Sender, List);
        EXPECT_EQ(Button, TMouseButton::mbLeft);
        ups.emplace_back(X, Y);
    };
    List->SetTopIndex(2);
    // With row 2 on top, y = 16 * 3 + 5 = 53 falls in the fourth visible row, which is item 2 + 3
    // = 5.
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, QPoint(30, 16 * 3 + 5));
    EXPECT_EQ(List->ItemIndex(), 5);
    ASSERT_EQ(ups.size(), 1u);
    // The handler gets the click's viewport coordinates unchanged, (30, 53).
    EXPECT_EQ(ups[0], std::make_pair(30, 53));
    EXPECT_EQ(List->ItemAtPos(QPoint(30, 53), true), 5);
    // A point left of the list maps to no item.
    EXPECT_EQ(List->ItemAtPos(QPoint(-5, 53), true), -1);
}

TEST_F(PopupListBoxTest, MeasuresItsWidestEntry) {
    List->Items()->Add("A considerably longer entry than the others");
    const int widest = List->MaxItemWidth();
    // MaxItemWidth measures the added long entry, so it exceeds the width of an ordinary item.
    EXPECT_GT(widest, QFontMetrics(List->font()).horizontalAdvance("Item 10"));
    List->SetClientWidth(widest);
    EXPECT_EQ(List->ClientWidth(), widest);
}
} // namespace

namespace {
TEST(PopupListBoxHeightTest, IntegralHeightKeepsWholeRowsOfTheGivenHeight) {
    QWidget owner;
    owner.show();
    auto* list = new TPopupListBox(&owner);
    list->SetPopup(true);
    list->SetIntegralHeight(true);
    list->SetItemHeight(14);
    for (int i = 0; i < 20; ++i)
        list->Items()->Add(QStringLiteral("Entry %1").arg(i));
    // Frame pixels on both sides, added to every asked and expected height.
    const int chrome = 2 * list->frameWidth();
    struct {
        int Asked, Expected;
    } cases[] = {{8 * 14 + chrome, 8 * 14 + chrome},
                 {3 * 14 + chrome, 3 * 14 + chrome},
                 {3 * 14 + 9 + chrome, 3 * 14 + chrome},
                 {5 + chrome, 14 + chrome}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "asked for " << c.Asked);
        list->resize(120, c.Asked);
        // Each height is checked after ShowAt, and the client area must hold a whole number of
        // rows.
        list->ShowAt(QPoint(0, 0));
        EXPECT_EQ(list->height(), c.Expected) << c.Asked;
        EXPECT_EQ(list->ClientHeight() % 14, 0);
        list->hide();
    }
}
} // namespace
