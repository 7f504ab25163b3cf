// Mixed sequences of tree operations keep the owner's flat lists, the
// descendant counts and the row counts in step with the tree.

#include "ModelTestSupport.h"

#include <random>

namespace {

// Rows beneath an item, counted by walking the tree.
int CountRowsBelow(const TLxItemProp* Item) {
    if (!Item->Visible() || !Item->Expanded()) return 0;
    int rows = 0;
    for (int i = 0; i < Item->Items()->Count(); ++i) {
        const TLxItemProp* child = Item->Items()->Items(i);
        if (child->CanShow()) rows += 1 + CountRowsBelow(child);
    }
    return rows;
}

TEST(ItemTreeConsistency, RandomEditsKeepListsAndCountsInStep) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        TLxItemTree tree;
        tree.SetDisplayOptions(seed % 2 ? TILEDisplayOptions{}
                                        : TILEDisplayOptions{TILEDisplayOption::doShowReadOnly});
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto anyItem = [&]() -> TLxItemProp* {
            const int n = tree.AllItemCount();
            return n ? tree.AllItems(pick(n)) : nullptr;
        };
        const char* names[] = {"a", "b", "C", "d", "E"};
        for (int step = 0; step < 300; ++step) {
            TLxItemProp* item = anyItem();
            switch (pick(12)) {
            case 0:
            case 1: {
                QString path = names[pick(5)];
                for (int d = pick(4); d > 0; --d)
                    path += QLatin1Char('.') + names[pick(5)];
                tree.Strings()->Add(path + QStringLiteral("=v"));
                break;
            }
            case 2:
                if (item && pick(3) == 0) delete item;
                break;
            case 3:
                if (item) item->SetName(names[pick(5)]);
                break;
            case 4:
                if (item) item->SetExpanded(!item->Expanded());
                break;
            case 5:
                if (item) item->SetVisible(pick(4) != 0);
                break;
            case 6:
                if (item) item->SetReadOnly(!item->ReadOnly());
                break;
            case 7:
                if (item) item->SetEnabled(pick(3) != 0);
                break;
            case 8:
                if (item) item->SetCategory(pick(3) == 0);
                break;
            case 9:
                if (item) {
                    TLxItemProp* target = anyItem();
                    // Never into its own subtree.
                    bool inside = false;
                    for (TLxItemProp* p = target; p; p = p->ParentItem())
                        inside = inside || p == item;
                    if (!inside) item->SetCollection(target ? target->Items() : tree.Items());
                }
                break;
            case 10:
                if (item)
                    item->Collection()->SetSorted(pick(2) == 0);
                else
                    tree.Items()->Sort();
                break;
            case 11:
                if (item && item->Collection()->Count() > 1)
                    item->SetIndex(pick(item->Collection()->Count()));
                break;
            }
            for (int i = 0; i < tree.AllItemCount(); ++i) {
                TLxItemProp* it = tree.AllItems(i);
                ASSERT_EQ(it->SubRowCount(), CountRowsBelow(it))
                    << "seed " << seed << " step " << step << " " << it->FullName().toStdString();
            }
            ExpectListsMatchTree(tree);
            if (HasFailure()) {
                ADD_FAILURE() << "seed " << seed << " step " << step;
                return;
            }
        }
    }
}

} // namespace
