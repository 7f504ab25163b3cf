// The shared scope helpers: every way out of a scope runs the step once, and
// an exception already on its way is never replaced by the step's own.
#include "platform/runtime/ScopeGuard.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct TCounter {
    int depth = 0;
    int ends = 0;
    bool failEnd = false;
    void BeginUpdate() { ++depth; }
    void EndUpdate() {
        --depth;
        ++ends;
        if (failEnd) throw std::runtime_error("end failed");
    }
};

TEST(ScopeGuardTest, StepRunsOnEveryExitUnlessDismissed) {
    int runs = 0;
    {
        TScopeGuard g([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(
        {
            TScopeGuard g([&] { ++runs; });
            throw std::runtime_error("work failed");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 2);
    {
        TScopeGuard g([&] { ++runs; });
        // Dismissed before the scope ends, the step never runs, so runs stays at 2.
        g.Dismiss();
    }
    EXPECT_EQ(runs, 2);
}

TEST(ScopeGuardTest, TheFirstExceptionWins) {
    try {
        // The step throws while the work's runtime_error is unwinding. Only a runtime_error
        // handler follows, so the work's exception has to come through unchanged.
        TScopeGuard g([] { throw std::logic_error("step failed"); });
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "work failed");
    }
    // On a normal exit the step's failure is reported.
    EXPECT_THROW({ TScopeGuard g([] { throw std::logic_error("step failed"); }); },
                 std::logic_error);
}

TEST(ScopeGuardTest, FlagScopeRestoresTheOldValue) {
    bool flag = false;
    int level = 3;
    {
        TFlagScope f(flag, true);
        TFlagScope l(level, 7);
        EXPECT_TRUE(flag);
        EXPECT_EQ(level, 7);
    }
    EXPECT_FALSE(flag);
    EXPECT_EQ(level, 3);
    EXPECT_THROW(
        {
            TFlagScope f(flag, true);
            throw std::runtime_error("x");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}

TEST(ScopeGuardTest, UpdateScopeKeepsTheBracketBalanced) {
    TCounter c;
    {
        TUpdateScope u(c);
        // One scope is made from a reference and one from a pointer; each calls BeginUpdate, so
        // depth is 2 until both end.
        TUpdateScope inner(&c);
        EXPECT_EQ(c.depth, 2);
    }
    EXPECT_EQ(c.depth, 0);
    c.failEnd = true;
    try {
        TUpdateScope u(c);
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "work failed");
    }
    // EndUpdate lowered depth before throwing, so the bracket closes even though its exception
    // gave way to the work's.
    EXPECT_EQ(c.depth, 0);
    EXPECT_THROW({ TUpdateScope u(c); }, std::runtime_error);
    // Two ends come from the nested scopes, one from the failed work and one from the scope whose
    // EndUpdate throws on a normal exit: 4.
    EXPECT_EQ(c.ends, 4);
}

} // namespace
