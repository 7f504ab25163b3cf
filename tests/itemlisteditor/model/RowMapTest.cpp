// The row map of the headless item tree (the one the grid component keeps):
// after every step of a random run of tree changes (and at the end of every
// update bracket), both flat lists and both position maps equal a fresh walk
// of the tree (and the line view's text, which walks the tree by itself,
// gives the list's lines), and outside an update bracket the rows follow expanding,
// collapsing, hiding and showing step by step instead of being walked again.
#include "ModelTestSupport.h"

#include <algorithm>
#include <random>

namespace {

using enum TILEDisplayOption;

// Pre-order walk of the tree, computed afresh.
void WalkTree(const TLxItemProps* Props, std::vector<TLxItemProp*>& Out) {
    for (int I = 0; I < Props->Count(); ++I) {
        TLxItemProp* Item = Props->Items(I);
        Out.push_back(Item);
        if (Item->ItemCount() > 0) WalkTree(Item->Items(), Out);
    }
}

class RowMapModelTest : public ::testing::Test {
protected:
    TLxItemTree Tree;

    void ExpectConsistent() {
        std::vector<TLxItemProp*> All;
        WalkTree(Tree.Items(), All);
        std::vector<TLxItemProp*> Shown;
        for (TLxItemProp* I : All)
            if (I->IsRowVisible()) Shown.push_back(I);
        ASSERT_EQ(Tree.AllItemCount(), static_cast<int>(All.size()));
        ASSERT_EQ(Tree.VisibleItemCount(), static_cast<int>(Shown.size()));
        for (int K = 0; K < Tree.AllItemCount(); ++K)
            ASSERT_EQ(Tree.AllItems(K), All[K]) << K;
        for (int K = 0; K < Tree.VisibleItemCount(); ++K)
            ASSERT_EQ(Tree.VisibleItems(K), Shown[K]) << K;
        // The position maps answer what a plain search of the lists finds.
        for (size_t K = 0; K < All.size(); ++K) {
            const TLxItemProp* I = All[K];
            const auto Row = std::find(Shown.begin(), Shown.end(), I);
            const int Expected = Row == Shown.end() ? -1 : static_cast<int>(Row - Shown.begin());
            ASSERT_EQ(Tree.IndexOfAllItem(I), static_cast<int>(K));
            ASSERT_EQ(Tree.IndexOfVisibleItem(I), Expected) << I->FullName().toStdString();
        }
        // The line view's whole text walks the tree by itself, not through
        // the list: line for line what the list's items give.
        QString Lines;
        for (int K = 0; K < Tree.AllItemCount(); ++K)
            Lines += Tree.Strings()->Get(K) + QStringLiteral("\r\n");
        ASSERT_EQ(Tree.Strings()->Text(), Lines);
    }
};

TEST_F(RowMapModelTest, RandomTreeChangesKeepBothListsInStepWithTheTree) {
    for (unsigned Seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << Seed);
        Tree.Items()->Clear();
        std::mt19937 Rng(Seed);
        auto Pick = [&](int N) { return static_cast<int>(Rng() % static_cast<unsigned>(N)); };
        auto AnyItem = [&]() -> TLxItemProp* {
            const int N = Tree.AllItemCount();
            return N ? Tree.AllItems(Pick(N)) : nullptr;
        };
        // Some steps run inside an update bracket of the top collection,
        // where the rows are left to be walked when next read. A move inside
        // a bracket is reported when it ends, so the lists are checked there.
        int Bracket = 0;
        for (int Step = 0; Step < 500; ++Step) {
            SCOPED_TRACE(::testing::Message() << "step " << Step);
            if (Bracket == 0 && Pick(10) == 0) {
                Tree.Items()->BeginUpdate();
                Bracket = 1 + Pick(5);
            }
            TLxItemProp* I = AnyItem();
            // Expanding, collapsing, hiding and showing outside a bracket
            // must patch rows that were up to date, not drop them.
            const bool InBracket = Bracket > 0;
            bool Patched = false;
            const int Op = Pick(12);
            SCOPED_TRACE(::testing::Message() << "op " << Op << (Bracket ? " in a bracket" : ""));
            switch (Op) {
            case 0:
            case 1: { // add at the top or under any item
                TLxItemProps* Into = (I && Pick(3) > 0) ? I->Items() : Tree.Items();
                Into->Add()->SetName(QStringLiteral("n%1").arg(Step));
                break;
            }
            case 2:
                if (I && Pick(2) == 0) delete I;
                break;
            case 3: // move within its collection
                if (I) I->SetIndex(Pick(I->Collection()->Count()));
                break;
            case 4: // move under another item, never into its own subtree
                if (I) {
                    TLxItemProp* Target = AnyItem();
                    bool Inside = false;
                    for (TLxItemProp* P = Target; P; P = P->ParentItem())
                        Inside = Inside || P == I;
                    if (!Inside) I->SetCollection(Target ? Target->Items() : Tree.Items());
                }
                break;
            case 5:
                if (I) {
                    Patched = true;
                    I->SetExpanded(!I->Expanded());
                }
                break;
            case 6:
                if (I) {
                    Patched = true;
                    I->SetVisible(Pick(3) > 0);
                }
                break;
            case 7:
                if (I) I->SetReadOnly(Pick(2) == 0);
                break;
            case 8:
                Tree.SetDisplayOptions(Tree.DisplayOptions().Contains(doShowReadOnly)
                                           ? Tree.DisplayOptions().Without(doShowReadOnly)
                                           : Tree.DisplayOptions().With(doShowReadOnly));
                break;
            case 9:
                if (I) Pick(2) ? I->ExpandAll() : I->CollapseAll();
                break;
            case 10:
                if (I) I->SetCategory(Pick(3) == 0);
                break;
            case 11:
                if (I)
                    I->Collection()->SetSorted(Pick(2) == 0);
                else
                    Tree.Items()->Sort();
                break;
            }
            if (Bracket > 0 && --Bracket == 0) Tree.Items()->EndUpdate();
            if (Bracket > 0) continue;
            if (Patched && !InBracket) {
                EXPECT_FALSE(Tree.RowMap().VisibleItemsDirty());
            }
            ExpectConsistent();
            if (HasFatalFailure()) return;
        }
        if (Bracket > 0) Tree.Items()->EndUpdate();
    }
}

// Rows of a removed subtree go with it, and the rows behind it move up,
// without a walk of the rows.
TEST_F(RowMapModelTest, RemovingAShownSubtreeShiftsTheRowsBehindIt) {
    AddLines(Tree, {QStringLiteral("A.x=1"), QStringLiteral("A.y=2"), QStringLiteral("B=3"),
                    QStringLiteral("C=4")});
    TLxItemProp* A = Tree.Items()->Items(0);
    A->SetExpanded(true);
    ExpectConsistent();
    ASSERT_EQ(Tree.Items()->Items(2)->RowIndex(), 4);
    ASSERT_FALSE(Tree.RowMap().VisibleItemsDirty());
    delete A;
    EXPECT_EQ(Tree.VisibleItemCount(), 2);
    EXPECT_EQ(Tree.Items()->Items(1)->RowIndex(), 1);
    ExpectConsistent();
}

} // namespace
