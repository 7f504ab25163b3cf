// Metrics and the replaceable tick source.
#include "platform/controls/SystemInfo.h"

#include <gtest/gtest.h>

namespace {
TEST(SystemInfoTest, TickSourceCanBeReplacedAndRestored) {
    std::uint32_t now = 1000;
    SetTickCountSource([&] { return now; });
    EXPECT_EQ(GetTickCount(), 1000u);
    // Adding 2001 to 1000 gives 3001, so each call reads the replaced source again instead of
    // keeping an earlier value.
    now += 2001;
    EXPECT_EQ(GetTickCount(), 3001u);
    // With nullptr the default source is back, and the unsigned difference of two quick reads must
    // stay within a second.
    SetTickCountSource(nullptr);
    const std::uint32_t a = GetTickCount();
    const std::uint32_t b = GetTickCount();
    EXPECT_LE(b - a, 1000u) << "the steady clock runs forward";
}

TEST(SystemInfoTest, MetricsArePlausible) {
    EXPECT_GT(VerticalScrollBarWidth(), 0);
    EXPECT_GT(ScreenSize().width(), 0);
    EXPECT_TRUE(ScreenWorkAreaAt(QPoint(0, 0)).isValid());
}
} // namespace
