#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"

#include "itemlisteditor/model/LxTreeWalk.h"
#include "platform/runtime/ScopeGuard.h"

#include <vector>

using namespace LxItemPropsDetail;

namespace {

// Quicksort of positions L to R: Compare(I, J) compares the items at two
// positions, Exchange(I, J) swaps them. The pivot is followed by position.
// The smaller part is sorted by a nested call and the larger one by the
// loop, so the nesting stays logarithmic; the parts are disjoint, so the
// order in which they are sorted does not change the result.
template <typename C, typename X> void QuickSortPositions(int L, int R, C& Compare, X& Exchange) {
    for (;;) {
        int i = L;
        int j = R;
        int p = (L + R) / 2;
        do {
            while (Compare(i, p) < 0)
                ++i;
            while (Compare(j, p) > 0)
                --j;
            if (i <= j) {
                Exchange(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            if (L < j) QuickSortPositions(L, j, Compare, Exchange);
            if (i >= R) return;
            L = i;
        } else {
            if (i < R) QuickSortPositions(i, R, Compare, Exchange);
            if (L >= j) return;
            R = j;
        }
    }
}

} // namespace

// ----------------------------------------------------------------- sorting

void TLxItemProps::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // Every collection of the subtree, parents before children: with Value
    // True its update bracket opens, its children follow, it sorts itself,
    // takes the flag and closes the bracket (also on error) and the editor
    // repaints. A collection that has the flag already is not walked.
    auto finish = [Value](TLxItemProps* props) {
        if (!Value) return;
        props->EndUpdate();
        if (TLxItemOwner* editor = props->Editor()) editor->InvalidateAll();
    };
    auto sortAndFinish = [&](TLxItemProps* props) {
        TScopeGuard end([&] { finish(props); });
        if (Value) props->Sort(true);
        props->SetSortedFlag(Value);
    };
    auto open = [&](TLxItemProp* child) {
        if (TLxItemProps* sub = child->SubItems()) {
            if (sub->FSorted == Value) return false;
            if (Value) sub->BeginUpdate();
            return true;
        }
        if (child->FItemsSorted != Value) {
            // What an empty collection does: with Value True its bracket
            // opens and closes and the editor repaints.
            if (Value) child->UnmadeItemsChanging();
            child->FItemsSorted = Value;
            if (Value) {
                child->UnmadeItemsChanged();
                if (TLxItemOwner* editor = child->Editor()) editor->InvalidateAll();
            }
        }
        return false;
    };
    auto close = [&](TLxItemProp* child) { sortAndFinish(child->SubItems()); };
    auto abort = [&](TLxItemProp* child) { finish(child->SubItems()); };
    if (Value) BeginUpdate();
    {
        // This collection's bracket closes when a collection below fails.
        TScopeGuard closeOnError([&] { finish(this); });
        LxWalkUnder(this, open, close, abort);
        closeOnError.Dismiss();
    }
    sortAndFinish(this);
}

void TLxItemProps::SetSortedFlag(bool Value) {
    FSorted = Value;
    if (FCategories) FCategories->SetSorted(Value);
}

void TLxItemProps::Sort(bool NonRecursive) {
    // With the locale-aware rule the names are folded once, not on every
    // comparison; the comparisons and so the order stay the same.
    if (UsesNameIndex()) {
        SortByName(NonRecursive);
        return;
    }
    CustomSort(
        [](TLxItemProps* List, int Index1, int Index2) {
            return List->CompareNames(List->Items(Index1)->Name(), List->Items(Index2)->Name());
        },
        NonRecursive);
}

namespace {

// Sorts Top and, unless NonRecursive, every collection below it, as nested
// sort calls do: each collection sorts inside its own update bracket, which
// closes after its sub-collections are done (also on error). SortOne sorts
// one plain collection; Derived runs the sort of a collection of a derived
// class, which takes its own way down.
template <typename S, typename D>
void SortSubtree(TLxItemProps* Top, bool NonRecursive, S& SortOne, D& Derived) {
    auto open = [&](TLxItemProps* props) {
        props->BeginUpdate();
        TScopeGuard close([props] { props->EndUpdate(); });
        SortOne(props);
        close.Dismiss();
    };
    auto enter = [&](TLxItemProp* child) {
        // An empty collection has nothing to sort and reports nothing.
        if (child->ItemCount() == 0) return false;
        TLxItemProps* sub = child->Items();
        if (!IsPlainProps(sub)) {
            Derived(sub);
            return false;
        }
        if (sub->Sorted() || sub->Count() == 0) return false;
        open(sub);
        return true;
    };
    auto leave = [](TLxItemProp* child) { child->Items()->EndUpdate(); };
    TUpdateScope<TLxItemProps> update(Top);
    SortOne(Top);
    if (!NonRecursive) LxWalkUnder(Top, enter, leave, leave);
}

} // namespace

void TLxItemProps::CustomSort(const TLxItemPropsCompare& Compare, bool NonRecursive) {
    if (FSorted || Count() == 0) return;
    auto sortOne = [&](TLxItemProps* props) { props->QuickSort(0, props->Count() - 1, Compare); };
    auto derived = [&](TLxItemProps* props) { props->CustomSort(Compare, false); };
    SortSubtree(this, NonRecursive, sortOne, derived);
}

void TLxItemProps::SortByName(bool NonRecursive) {
    if (FSorted || Count() == 0) return;
    // The locale-aware rule with case keeps "a" and "A" apart.
    const bool caseSensitive = CompareNames(QStringLiteral("a"), QStringLiteral("A")) != 0;
    std::vector<QString> keys;
    auto sortOne = [&](TLxItemProps* props) {
        const int n = props->Count();
        keys.clear();
        keys.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QString name = props->Items(i)->FName.ToString();
            keys.push_back(caseSensitive ? name : name.toLower());
        }
        auto compare = [&](int i, int j) { return QString::localeAwareCompare(keys[i], keys[j]); };
        auto exchange = [&](int i, int j) {
            // Inside the update bracket an exchange reports nothing.
            props->SwapItems(i, j);
            std::swap(keys[i], keys[j]);
        };
        props->DropNameIndex();
        QuickSortPositions(0, n - 1, compare, exchange);
    };
    auto derived = [&](TLxItemProps* props) { props->Sort(false); };
    SortSubtree(this, NonRecursive, sortOne, derived);
}

void TLxItemProps::QuickSort(int L, int R, const TLxItemPropsCompare& Compare) {
    auto compare = [&](int i, int j) { return Compare(this, i, j); };
    auto exchange = [&](int i, int j) { Exchange(i, j); };
    QuickSortPositions(L, R, compare, exchange);
}

void TLxItemProps::Exchange(int Index1, int Index2) {
    BeforeChange();
    DropNameIndex();
    SwapItems(Index1, Index2);
    Changed();
}

bool TLxItemProps::Find(const QString& Name, int& Index) const {
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int m = (lo + hi) / 2;
        const int c = CompareNames(Items(m)->Name(), Name);
        if (c < 0) {
            lo = m + 1;
        } else {
            hi = m - 1;
            if (c == 0) found = true;
        }
    }
    Index = lo;
    return found;
}
