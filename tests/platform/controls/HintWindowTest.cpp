// The hint window shows a caption in a rectangle without taking the focus.
#include "platform/controls/HintWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The line edit takes the focus first, so the test can check that showing the hint leaves the
// focus and the active window unchanged.
TEST(HintWindowTest, ActivateShowsTheCaptionWithoutTakingTheFocus) {
    QLineEdit owner;
    owner.show();
    owner.activateWindow();
    (void)QTest::qWaitForWindowActive(&owner);
    owner.setFocus();

    THintWindow hint;
    EXPECT_FALSE(hint.isVisible());
    const QRect need = hint.CalcHintRect(1000, "A hint text");
    // CalcHintRect returns only a size anchored at the origin. The caller positions it, as the
    // translate below does.
    EXPECT_EQ(need.topLeft(), QPoint(0, 0));
    // The rectangle is strictly wider than the bare text advance, so the hint adds space around
    // the caption.
    EXPECT_GT(need.width(), QFontMetrics(hint.font()).horizontalAdvance("A hint text"));

    const QRect where = need.translated(40, 50);
    hint.ActivateHint(where, "A hint text");
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.Caption(), "A hint text");
    EXPECT_EQ(hint.geometry(), where);
    EXPECT_TRUE(hint.windowFlags() & Qt::ToolTip);
    EXPECT_TRUE(owner.hasFocus());
    EXPECT_EQ(QApplication::activeWindow(), &owner);

    hint.ReleaseHandle();
    EXPECT_FALSE(hint.isVisible());
}

TEST(HintWindowTest, LongCaptionWrapsAtTheGivenWidth) {
    THintWindow hint;
    const QString text = "one two three four five six seven eight nine ten eleven twelve";
    const QRect oneLine = hint.CalcHintRect(10000, text);
    // A narrow width forces the caption onto more lines, so the height grows while the width stays
    // near 80.
    const QRect wrapped = hint.CalcHintRect(80, text);
    EXPECT_LE(wrapped.width(), 80 + 6);
    EXPECT_GT(wrapped.height(), oneLine.height());
}

TEST(HintWindowTest, ColourAndFontAreItsOwn) {
    THintWindow hint;
    hint.SetColor(TColor(QColor(255, 255, 200)));
    EXPECT_EQ(hint.Color().ToQColor(), QColor(255, 255, 200));
    TFont big;
    big.SetSize(20);
    // Changing big to 30 afterwards leaves the hint at 20, and the widget's own QFont follows the
    // TFont size.
    hint.SetFont(&big);
    big.SetSize(30);
    EXPECT_EQ(hint.Font()->Size(), 20) << "the font is copied";
    EXPECT_EQ(hint.font().pointSize(), 20);
}
} // namespace
