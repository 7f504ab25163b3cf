// The flat item list with its position map: after any run of span
// insertions, removals and replacements, IndexOf answers what a plain search
// of the list finds.
#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxRowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

class RowListTest : public ::testing::Test {
protected:
    // Items that belong to no collection: the list only stores them.
    std::vector<std::unique_ptr<TLxItemProp>> Pool;
    TLxItemProp* Item(int I) {
        while (static_cast<int>(Pool.size()) <= I)
            Pool.push_back(std::make_unique<TLxItemProp>());
        return Pool[I].get();
    }

    // Every listed item is found where it is; items that left are not.
    void ExpectSame(const TLxRowList& L, const std::vector<TLxItemProp*>& Plain) {
        ASSERT_EQ(L.Items(), Plain);
        for (size_t K = 0; K < Plain.size(); ++K)
            ASSERT_EQ(L.IndexOf(Plain[K]), static_cast<int>(K)) << "row " << K;
        const std::unordered_set<TLxItemProp*> Listed(Plain.begin(), Plain.end());
        for (const auto& I : Pool)
            if (!Listed.contains(I.get())) {
                ASSERT_EQ(L.IndexOf(I.get()), -1);
            }
    }
};

TEST_F(RowListTest, PositionsFollowRandomSpanChanges) {
    // Short lists drop their map at almost every change; long ones keep it
    // through many small changes and use the log of shifts.
    for (const int Size : {8, 300}) {
        SCOPED_TRACE(::testing::Message() << "size " << Size);
        std::mt19937 Rng(static_cast<unsigned>(Size));
        auto Pick = [&](int N) { return N <= 0 ? 0 : static_cast<int>(Rng() % unsigned(N)); };
        TLxRowList L;
        std::vector<TLxItemProp*> Plain;
        int NextItem = 0;
        for (int I = 0; I < Size; ++I) {
            Plain.push_back(Item(NextItem++));
            L.Append(Plain.back());
        }
        for (int Step = 0; Step < 200; ++Step) {
            const int N = static_cast<int>(Plain.size());
            const int At = Pick(N + 1);
            switch (Pick(4)) {
            case 0: { // insert fresh items
                std::vector<TLxItemProp*> Span;
                for (int K = Pick(4) + 1; K > 0; --K)
                    Span.push_back(Item(NextItem++));
                L.Insert(At, Span.data(), static_cast<int>(Span.size()));
                Plain.insert(Plain.begin() + At, Span.begin(), Span.end());
                break;
            }
            case 1: { // erase a short span
                const int Count = std::min(Pick(4) + 1, N - At);
                L.Erase(At, Count);
                Plain.erase(Plain.begin() + At, Plain.begin() + At + Count);
                break;
            }
            case 2: { // replace a span by one that keeps its ends
                const int Count = std::min(Pick(6), N - At);
                std::vector<TLxItemProp*> Span(Plain.begin() + At, Plain.begin() + At + Count);
                if (!Span.empty() && Pick(2)) Span.erase(Span.begin() + Pick(int(Span.size())));
                for (int K = Pick(3); K > 0; --K)
                    Span.insert(Span.begin() + Pick(int(Span.size()) + 1), Item(NextItem++));
                L.Replace(At, Count, Span);
                Plain.erase(Plain.begin() + At, Plain.begin() + At + Count);
                Plain.insert(Plain.begin() + At, Span.begin(), Span.end());
                break;
            }
            case 3: // no change: the map answers as it stands
                if (N > 0) {
                    ASSERT_GE(L.IndexOf(Plain[Pick(N)]), 0);
                }
                break;
            }
            ExpectSame(L, Plain);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(RowListTest, ClearForgetsEveryItem) {
    TLxRowList L;
    L.Append(Item(0));
    L.Append(Item(1));
    EXPECT_EQ(L.IndexOf(Item(1)), 1);
    L.Clear();
    EXPECT_EQ(L.IndexOf(Item(0)), -1);
    EXPECT_EQ(L.IndexOf(Item(1)), -1);
    EXPECT_TRUE(L.Empty());
}

} // namespace
