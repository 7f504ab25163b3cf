#pragma once
// Shared helpers of the item model tests: a tree owner that records the
// reports it receives, and short ways to fill and read a tree.

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemStrings.h"
#include "itemlisteditor/model/LxItemTree.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// Counts what the tree reports to its owner.
class TRecordingTree : public TLxItemTree {
public:
    struct TNotice {
        TLxItemProp* Item;
        TCollectionNotification Action;
    };
    std::vector<TNotice> Notices;
    int WholeUpdates = 0;
    std::vector<TLxItemProp*> ItemUpdates;
    std::vector<TLxItemProp*> ShowStates;
    int Changings = 0;
    int RepaintsAll = 0;
    std::vector<TLxItemProp*> RepaintedItems;
    // Category item returned by Categorize, when set.
    TLxItemProp* CategoryFor = nullptr;

    void ItemNotify(TLxItemProp* Item, TCollectionNotification Action) override {
        Notices.push_back({Item, Action});
        TLxItemTree::ItemNotify(Item, Action);
    }
    // Whole-collection reports count as an editor sees them: only those
    // that arrive while the top collection is outside an update bracket.
    void ItemsUpdate(TLxItemProp* Item) override {
        if (Item)
            ItemUpdates.push_back(Item);
        else if (Items()->UpdateCount() == 0)
            ++WholeUpdates;
        TLxItemTree::ItemsUpdate(Item);
    }
    void ItemShowStateChanged(TLxItemProp* Item) override {
        ShowStates.push_back(Item);
        TLxItemTree::ItemShowStateChanged(Item);
    }
    void ItemsChanging() override { ++Changings; }
    void InvalidateAll() override { ++RepaintsAll; }
    void InvalidateItem(TLxItemProp* Item) override { RepaintedItems.push_back(Item); }
    TLxItemProp* Categorize(TLxItemProp*, const QString&) override { return CategoryFor; }

    void ResetCounts() {
        Notices.clear();
        WholeUpdates = 0;
        ItemUpdates.clear();
        ShowStates.clear();
        Changings = 0;
        RepaintsAll = 0;
        RepaintedItems.clear();
    }
    int ReportsFor(const TLxItemProp* Item) const {
        int n = 0;
        for (auto* i : ItemUpdates)
            n += i == Item;
        return n;
    }
};

// Adds each line through the line view, as a file load does.
inline void AddLines(TLxItemTree& Tree, const QStringList& Lines) {
    for (const QString& line : Lines)
        Tree.Strings()->Add(line);
}

inline QStringList SavedLines(const TLxItemTree& Tree) {
    return Tree.Strings()->ToStringList();
}

// Names of the items of a collection, in order.
inline QStringList NamesOf(const TLxItemProps* Props) {
    QStringList names;
    for (int i = 0; i < Props->Count(); ++i)
        names << Props->Items(i)->Name();
    return names;
}

// The owner's flat lists agree with a walk of the tree: all items in
// pre-order, visible rows exactly the items whose row is visible, and every
// item's descendant count matches its subtree.
inline void ExpectListsMatchTree(const TLxItemTree& Tree) {
    std::vector<TLxItemProp*> all, visible;
    struct Walk {
        static int Go(TLxItemProps* Props, std::vector<TLxItemProp*>& All,
                      std::vector<TLxItemProp*>& Visible) {
            int total = 0;
            for (int i = 0; i < Props->Count(); ++i) {
                TLxItemProp* item = Props->Items(i);
                All.push_back(item);
                if (item->IsRowVisible()) Visible.push_back(item);
                const int below = Go(item->Items(), All, Visible);
                EXPECT_EQ(item->DescendantCount(), below) << item->FullName().toStdString();
                total += 1 + below;
            }
            return total;
        }
    };
    Walk::Go(Tree.Items(), all, visible);
    ASSERT_EQ(Tree.AllItemCount(), static_cast<int>(all.size()));
    for (int i = 0; i < Tree.AllItemCount(); ++i) {
        EXPECT_EQ(Tree.AllItems(i), all[i]) << i;
        EXPECT_EQ(all[i]->AbsoluteIndex(), i);
    }
    ASSERT_EQ(Tree.VisibleItemCount(), static_cast<int>(visible.size()));
    for (int i = 0; i < Tree.VisibleItemCount(); ++i) {
        EXPECT_EQ(Tree.VisibleItems(i), visible[i]) << i;
        EXPECT_EQ(visible[i]->RowIndex(), i);
    }
}

// gtest prints QStrings readably.
inline void PrintTo(const QString& S, std::ostream* os) {
    *os << '"' << S.toStdString() << '"';
}
inline void PrintTo(const QStringList& L, std::ostream* os) {
    *os << '[' << L.join(QStringLiteral(" | ")).toStdString() << ']';
}
