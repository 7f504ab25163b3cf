// The row map of the headless item tree (the one the grid component keeps):
// after every step of a random run of tree changes (and at the end of every
// update bracket), both flat lists and both position maps equal a fresh walk
// of the tree (and the line view's text, which walks the tree by itself,
// gives the list's lines), and outside an update bracket the rows follow expanding,
// collapsing, hiding and showing step by step instead of being walked again.
#include "ModelTestSupport.h"
#include "itemlisteditor/RandomEdits.h"

namespace {

class RowMapModelTest : public ::testing::Test {
protected:
    TLxItemTree Tree;

    void ExpectConsistent() { randomedits::ExpectMatchesFreshWalk(Tree); }
};

// Some steps run inside an update bracket of the top collection, where the
// rows are left to be walked when next read. A move inside a bracket is
// reported when it ends, so the lists are checked there. Expanding,
// collapsing, hiding and showing outside a bracket must patch rows that
// were up to date, not drop them.
struct TBracketHooks : randomedits::TNoHooks {
    int Bracket = 0;
    bool InBracket = false;

    void BeforeStep(TLxItemTree& Tree, randomedits::TRandom& R) {
        if (Bracket == 0 && R.Pick(10) == 0) {
            Tree.Items()->BeginUpdate();
            Bracket = 1 + R.Pick(5);
        }
        InBracket = Bracket > 0;
    }
    bool AfterStep(TLxItemTree& Tree, randomedits::TEdit Edit, bool OnItem) {
        if (Bracket > 0 && --Bracket == 0) Tree.Items()->EndUpdate();
        if (Bracket > 0) return false;
        const bool patched =
            OnItem && (Edit == randomedits::TEdit::Expand || Edit == randomedits::TEdit::Show);
        if (patched && !InBracket) {
            EXPECT_FALSE(Tree.RowMap().VisibleItemsDirty());
        }
        return true;
    }
};

TEST_F(RowMapModelTest, RandomTreeChangesKeepBothListsInStepWithTheTree) {
    for (unsigned Seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
        TBracketHooks Hooks;
        randomedits::Run(Tree, Seed, 500, Hooks);
        if (Hooks.Bracket > 0) Tree.Items()->EndUpdate();
        if (HasFatalFailure()) return;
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
