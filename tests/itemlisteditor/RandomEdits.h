#pragma once
// Seeded random edits of an item tree, and the one oracle they are checked
// against after every step: a fresh walk of the tree. The owner is the
// headless TLxItemTree (model tests) or the grid component (its tests);
// both keep their flat lists in the row map.
//
// The oracle (ExpectMatchesFreshWalk):
//   - the list of all items is the tree in pre-order, the visible list the
//     items whose row is visible, both with their positions (the owner's
//     maps, AbsoluteIndex and RowIndex);
//   - every item's descendant count is the size of its subtree, its row
//     count the rows a walk counts below it;
//   - the line view's whole text, which walks the tree by itself, is line
//     for line what the list's items give.

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace randomedits {

class TRandom {
public:
    explicit TRandom(unsigned Seed) : FRng(Seed) {}
    // 0 to N - 1.
    int Pick(int N) { return static_cast<int>(FRng() % static_cast<unsigned>(N)); }

private:
    std::mt19937 FRng;
};

// The edits every run makes, in the order Pick draws them.
enum class TEdit {
    AddItem,    // a new item at the top or under any item
    AddLine,    // a line through the line view, up to four levels deep
    Delete,     // an item with its subtree
    Rename,     // another name
    MoveWithin, // to another place in its collection
    MoveUnder,  // under another item, never into its own subtree
    Expand,     // expanded or collapsed
    Show,       // hidden or shown
    ReadOnly,   // read-only or not
    Enable,     // enabled or disabled
    Category,   // a category or not
    ShowOption, // the owner's doShowReadOnly on or off
    ExpandAll,  // ExpandAll or CollapseAll of an item
    Sort,       // a collection sorted or not, or the top sorted once
    Count
};

template <typename O> TLxItemProp* AnyItem(O& Owner, TRandom& R) {
    const int n = Owner.AllItemCount();
    return n ? Owner.AllItems(R.Pick(n)) : nullptr;
}

// Makes one random edit of the kind Edit; false when the tree had no item
// to make it on (an edit of the top or the owner is made all the same).
template <typename O> bool ApplyEdit(O& Owner, TRandom& R, TEdit Edit, int Step) {
    static const char* const names[] = {"a", "b", "C", "d", "E"};
    TLxItemProp* item = AnyItem(Owner, R);
    switch (Edit) {
    case TEdit::AddItem: {
        TLxItemProps* into = (item && R.Pick(3) > 0) ? item->Items() : Owner.Items();
        into->Add()->SetName(QStringLiteral("n%1").arg(Step));
        break;
    }
    case TEdit::AddLine: {
        QString path = QString::fromLatin1(names[R.Pick(5)]);
        for (int d = R.Pick(4); d > 0; --d)
            path += QLatin1Char('.') + QString::fromLatin1(names[R.Pick(5)]);
        Owner.Strings()->Add(path + QStringLiteral("=v"));
        break;
    }
    case TEdit::Delete:
        if (item && R.Pick(2) == 0) delete item;
        break;
    case TEdit::Rename:
        if (item)
            item->SetName(R.Pick(2) ? QString::fromLatin1(names[R.Pick(5)])
                                    : QStringLiteral("r%1").arg(R.Pick(50)));
        break;
    case TEdit::MoveWithin:
        if (item) item->SetIndex(R.Pick(item->Collection()->Count()));
        break;
    case TEdit::MoveUnder:
        if (item) {
            TLxItemProp* target = AnyItem(Owner, R);
            bool inside = false;
            for (TLxItemProp* p = target; p; p = p->ParentItem())
                inside = inside || p == item;
            if (!inside) item->SetCollection(target ? target->Items() : Owner.Items());
        }
        break;
    case TEdit::Expand:
        if (item) item->SetExpanded(!item->Expanded());
        break;
    case TEdit::Show:
        if (item) item->SetVisible(R.Pick(3) > 0);
        break;
    case TEdit::ReadOnly:
        if (item) item->SetReadOnly(R.Pick(2) == 0);
        break;
    case TEdit::Enable:
        if (item) item->SetEnabled(R.Pick(3) != 0);
        break;
    case TEdit::Category:
        if (item) item->SetCategory(R.Pick(3) == 0);
        break;
    case TEdit::ShowOption: {
        const auto options = Owner.DisplayOptions();
        const auto option = TILEDisplayOption::doShowReadOnly;
        Owner.SetDisplayOptions(options.Contains(option) ? options.Without(option)
                                                         : options.With(option));
        break;
    }
    case TEdit::ExpandAll:
        if (item) R.Pick(2) ? item->ExpandAll() : item->CollapseAll();
        break;
    case TEdit::Sort:
        if (item)
            item->Collection()->SetSorted(R.Pick(2) == 0);
        else
            Owner.Items()->Sort();
        break;
    case TEdit::Count:
        break;
    }
    return item != nullptr;
}

// Rows beneath an item, counted by walking the tree.
inline int CountRowsBelow(const TLxItemProp* Item) {
    if (!Item->Visible() || !Item->Expanded()) return 0;
    int rows = 0;
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const TLxItemProp* child = Item->Items()->Items(i);
        if (child->CanShow()) rows += 1 + CountRowsBelow(child);
    }
    return rows;
}

// The oracle: the owner's lists, maps and counts and the line view's text
// against a fresh walk of the tree. Stops at the first difference (a fatal
// failure).
template <typename O> void ExpectMatchesFreshWalk(const O& Owner) {
    // Pre-order without nesting calls, with the size of each item's subtree.
    std::vector<TLxItemProp*> all;
    std::vector<int> below;
    struct TOpen {
        const TLxItemProps* Props;
        int Next;
        int Owner; // the position of the item that owns Props, -1 for the top
    };
    std::vector<TOpen> stack{{Owner.Items(), 0, -1}};
    while (!stack.empty()) {
        TOpen& open = stack.back();
        if (open.Next >= open.Props->Count()) {
            if (open.Owner >= 0) below[open.Owner] = static_cast<int>(all.size()) - open.Owner - 1;
            stack.pop_back();
            continue;
        }
        TLxItemProp* item = open.Props->Items(open.Next++);
        all.push_back(item);
        below.push_back(0);
        if (item->ItemCount() > 0)
            stack.push_back({item->Items(), 0, static_cast<int>(all.size()) - 1});
    }
    std::vector<TLxItemProp*> shown;
    for (TLxItemProp* item : all)
        if (item->IsRowVisible()) shown.push_back(item);

    ASSERT_EQ(Owner.AllItemCount(), static_cast<int>(all.size()));
    ASSERT_EQ(Owner.VisibleItemCount(), static_cast<int>(shown.size()));
    for (int k = 0; k < Owner.AllItemCount(); ++k)
        ASSERT_EQ(Owner.AllItems(k), all[k]) << k;
    for (int k = 0; k < Owner.VisibleItemCount(); ++k)
        ASSERT_EQ(Owner.VisibleItems(k), shown[k]) << k;
    for (size_t k = 0; k < all.size(); ++k) {
        const TLxItemProp* item = all[k];
        SCOPED_TRACE(item->FullName().toStdString());
        const auto row = std::find(shown.begin(), shown.end(), item);
        const int expected = row == shown.end() ? -1 : static_cast<int>(row - shown.begin());
        // The position maps answer what a plain search of the lists finds.
        ASSERT_EQ(Owner.IndexOfAllItem(item), static_cast<int>(k));
        ASSERT_EQ(item->AbsoluteIndex(), static_cast<int>(k));
        ASSERT_EQ(Owner.IndexOfVisibleItem(item), expected);
        ASSERT_EQ(item->RowIndex(), expected);
        // The counts kept in the collections.
        ASSERT_EQ(item->DescendantCount(), below[k]);
        ASSERT_EQ(item->SubRowCount(), CountRowsBelow(item));
    }
    // The line view's whole text walks the tree by itself, not through the
    // list: line for line what the list's items give.
    QString lines;
    for (int k = 0; k < Owner.AllItemCount(); ++k)
        lines += Owner.Strings()->Get(k) + QStringLiteral("\r\n");
    ASSERT_EQ(Owner.Strings()->Text(), lines);
}

// What a run adds to the shared edits and checks: edits of the owner's own
// (Edit(Index, ...) for Index below ExtraEdits), steps around each edit,
// and checks beside the oracle's.
struct TNoHooks {
    static constexpr int ExtraEdits = 0;
    template <typename O> void Edit(O&, TRandom&, int, int) {}
    template <typename O> void BeforeStep(O&, TRandom&) {}
    // Whether the lists are to be checked after the step (Edit is Count for
    // an edit of the owner's own; OnItem: it had an item to work on).
    template <typename O> bool AfterStep(O&, TEdit, bool) { return true; }
    template <typename O> void Check(O&) {}
};

// Steps random edits of Owner's tree from an empty one, checking after each
// step; stops at the first fatal failure.
template <typename O, typename H = TNoHooks>
void Run(O& Owner, unsigned Seed, int Steps, H&& Hooks = {}) {
    SCOPED_TRACE(::testing::Message() << "seed " << Seed);
    Owner.Items()->Clear();
    TRandom r(Seed);
    for (int step = 0; step < Steps; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        Hooks.BeforeStep(Owner, r);
        const int op = r.Pick(static_cast<int>(TEdit::Count) + Hooks.ExtraEdits);
        const TEdit edit =
            op < static_cast<int>(TEdit::Count) ? static_cast<TEdit>(op) : TEdit::Count;
        SCOPED_TRACE(::testing::Message() << "edit " << op);
        bool onItem = true;
        if (edit == TEdit::Count)
            Hooks.Edit(Owner, r, op - static_cast<int>(TEdit::Count), step);
        else
            onItem = ApplyEdit(Owner, r, edit, step);
        if (!Hooks.AfterStep(Owner, edit, onItem)) continue;
        ExpectMatchesFreshWalk(Owner);
        if (::testing::Test::HasFatalFailure()) return;
        Hooks.Check(Owner);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

} // namespace randomedits
