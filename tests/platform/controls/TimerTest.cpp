// The timer ticks through the event loop only while enabled with a positive
// interval; a failing tick handler is reported.
#include "platform/controls/Timer.h"
#include "platform/controls/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
// Runs the event loop until Done holds or a generous limit passes.
template <typename F> void ProcessUntil(F Done, int LimitMs = 5000) {
    // Runs the loop in slices of at most 10 ms so Done is checked often; with a Done that never
    // holds, it just runs the loop for LimitMs.
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < LimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(TimerTest, TicksWhileEnabledAndStopsWhenDisabled) {
    TTimer timer;
    int ticks = 0;
    TObject* sender = nullptr;
    timer.OnTimer = [&](TObject* Sender) {
        ++ticks;
        sender = Sender;
    };
    timer.SetInterval(5);
    // The timer counts as enabled without a SetEnabled call, so setting the interval is enough for
    // ticks to come.
    EXPECT_TRUE(timer.Enabled());
    ProcessUntil([&] { return ticks >= 2; });
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(sender, &timer);

    timer.SetEnabled(false);
    // The count is taken after disabling, so any tick still delivered in the next 30 ms shows as a
    // difference.
    const int stopped = ticks;
    ProcessUntil([] { return false; }, 30);
    EXPECT_EQ(ticks, stopped);
}

TEST(TimerTest, ZeroIntervalNeverTicks) {
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    // Enabled with an interval of 0, the timer must stay silent rather than fire on every pass of
    // the loop.
    timer.SetInterval(0);
    timer.SetEnabled(true);
    ProcessUntil([] { return false; }, 30);
    EXPECT_EQ(ticks, 0);
}

TEST(TimerTest, FailingTickIsReported) {
    // The handler is process-wide, so it is kept here and put back once the report has been
    // checked.
    TExceptionEvent saved = TApplication::OnException;
    QString reported;
    TApplication::OnException = [&](TObject*, const std::exception& E) {
        reported = ExceptionMessage(E);
    };
    TTimer timer;
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
        // Disabling before throwing keeps a 1 ms timer from failing again and again while the loop
        // still runs.
        timer.SetEnabled(false);
        throw Exception("tick failed");
    };
    ProcessUntil([&] { return !reported.isEmpty(); });
    EXPECT_EQ(reported, "tick failed");
    TApplication::OnException = saved;
}
} // namespace
