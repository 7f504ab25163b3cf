// Mixed sequences of tree operations keep the owner's flat lists, the
// descendant counts and the row counts in step with the tree.

#include "ModelTestSupport.h"
#include "itemlisteditor/RandomEdits.h"

namespace {

TEST(ItemTreeConsistency, RandomEditsKeepListsAndCountsInStep) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        TLxItemTree tree;
        tree.SetDisplayOptions(seed % 2 ? TILEDisplayOptions{}
                                        : TILEDisplayOptions{TILEDisplayOption::doShowReadOnly});
        randomedits::Run(tree, seed, 300);
        if (HasFatalFailure()) return;
        // The owner's lists against the model tests' own walk as well.
        ExpectListsMatchTree(tree);
    }
}

} // namespace
