#pragma once
// The walk of an item tree: every walk of the model over a subtree goes
// through it. It keeps its own stack instead of nesting calls, so trees of
// any depth are safe to walk (DeepTree tests a 200,000-level chain through
// the model and through the grid component).
//
//   Enter(item) -> bool   pre-order; true walks the item's sub-items and
//                         then calls Leave(item), false skips the subtree
//                         (a hidden, collapsed or already known part).
//   Leave(item)           post-order, for every item Enter took.
//   Abort(item)           when an exception leaves the walk: for every item
//                         entered and not left yet, innermost first, as
//                         nested calls unwind. What Abort throws is dropped;
//                         the first exception is the one that passes.
//
// Sub-items are read by position when the walk reaches them, so Enter and
// Leave may change the item they get, not the collections around it.
// Items without sub-items get no sub-collection made for them.
//
// TLxPreOrderCursor (below) is the same order one step at a time, forward
// and backward, for readers that stop between items: the line view's save
// and Text, and the finder.

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"

#include <type_traits>
#include <vector>

// Leave or Abort that does nothing.
struct TLxWalkNothing {
    template <typename P> void operator()(P) const {}
};

namespace LxTreeWalkDetail {

// One open item (or, Item nullptr, the collection a walk starts from).
template <typename P> struct TFrame {
    P Item;
    const TLxItemProps* Props;
    int Next;
};

template <typename P, typename E, typename L, typename A>
void Run(std::vector<TFrame<P>>& Stack, E& Enter, L& Leave, A& Abort) {
    constexpr bool hasLeave = !std::is_same_v<std::decay_t<L>, TLxWalkNothing>;
    auto step = [&] {
        while (!Stack.empty()) {
            TFrame<P>& f = Stack.back();
            const TLxItemProps* props =
                f.Item ? (f.Item->ItemCount() > 0 ? f.Item->Items() : nullptr) : f.Props;
            if (!props || f.Next >= props->Count()) {
                P item = f.Item;
                Stack.pop_back();
                if (item) Leave(item);
                continue;
            }
            // Siblings are where their lines put them in memory, not next
            // to each other: ask for the memory of a few ahead (the part of
            // the item with its flags and sub-items).
            constexpr int ahead = LxItemPropsDetail::PrefetchWalkItems;
            if (f.Next + ahead < props->Count())
                __builtin_prefetch(reinterpret_cast<const char*>(props->Items(f.Next + ahead)) +
                                   64);
            P child = props->Items(f.Next++);
            if (!Enter(child)) continue;
            if (child->ItemCount() > 0)
                Stack.push_back({child, nullptr, 0});
            else if constexpr (hasLeave)
                Leave(child);
        }
    };
    if constexpr (std::is_same_v<std::decay_t<A>, TLxWalkNothing>) {
        step();
    } else {
        try {
            step();
        } catch (...) {
            while (!Stack.empty()) {
                P item = Stack.back().Item;
                Stack.pop_back();
                if (!item) continue;
                try {
                    Abort(item);
                } catch (...) {
                    // The exception already passing wins.
                }
            }
            throw;
        }
    }
}

} // namespace LxTreeWalkDetail

// Walks Item and its subtree. P is TLxItemProp* or const TLxItemProp*.
template <typename P, typename E, typename L = TLxWalkNothing, typename A = TLxWalkNothing>
void LxWalk(P Item, E&& Enter, L&& Leave = {}, A&& Abort = {}) {
    if (!Enter(Item)) return;
    std::vector<LxTreeWalkDetail::TFrame<P>> stack;
    stack.push_back({Item, nullptr, 0});
    LxTreeWalkDetail::Run(stack, Enter, Leave, Abort);
}

// Walks every item under Top (Top itself is no item of the walk).
template <typename E, typename L = TLxWalkNothing, typename A = TLxWalkNothing>
void LxWalkUnder(const TLxItemProps* Top, E&& Enter, L&& Leave = {}, A&& Abort = {}) {
    std::vector<LxTreeWalkDetail::TFrame<TLxItemProp*>> stack;
    stack.push_back({nullptr, Top, 0});
    LxTreeWalkDetail::Run(stack, Enter, Leave, Abort);
}

// Pre-order only: Visit(item) says whether to walk the item's sub-items.
template <typename F> void LxWalkPreOrder(const TLxItemProps* Top, F&& Visit) {
    LxWalkUnder(Top, Visit);
}

template <typename F> void LxWalkSubtree(TLxItemProp* Item, F&& Visit) {
    LxWalk(Item, Visit);
}

// What a cursor keeps for each open item when its reader keeps nothing.
struct TLxNoFrameData {};

// A cursor over every item under a top collection in pre-order: it stands
// on one item, with the items from the top of the tree down to it open, and
// moves to the next or the item before, the first or the last. The reader
// may pass over the subtree of the item stood on (Next with IntoSubtree
// false, Prior and Last with a Descend test). D is what the reader keeps
// for each open item: Enter(Frame, Parent) fills it in for every item the
// cursor steps onto, Parent nullptr for a top-level item.
//
// It keeps its own stack, so trees of any depth are safe, and reads no
// list of all items (a million items would take 8 MiB of it). Siblings are
// where their lines put them in memory, not side by side: each step asks
// for the memory of the sibling Ahead positions further on (and, with
// AheadNames, for the name's text of the one half as far), and entering a
// collection asks for its first Ahead items at once. The distances are
// named beside the item's size check (LxItemPropsDetail.h).
//
// The tree must not change while the cursor stands in it.
template <int Ahead, bool AheadNames = false, typename D = TLxNoFrameData> class TLxPreOrderCursor {
public:
    struct TFrame {
        const TLxItemProp* Item;
        const TLxItemProps* Siblings;
        int Index;
        [[no_unique_address]] D Data;
    };

    explicit TLxPreOrderCursor(const TLxItemProps* Top) : FTop(Top) {}

    bool Empty() const { return FFrames.empty(); }
    const TLxItemProp* Item() const { return FFrames.back().Item; }
    TFrame& Frame() { return FFrames.back(); }
    const TFrame& Frame() const { return FFrames.back(); }

    // Stands on the first item; false when the tree is empty.
    template <typename E = TLxWalkNothing> bool First(E&& Enter = {}) {
        FFrames.clear();
        if (!FTop || FTop->Count() == 0) return false;
        PrefetchFirst(FTop, 0, 1);
        Push(FTop, 0, Enter);
        return true;
    }
    // Stands on the last item, descending into the last sub-items while
    // Descend(Frame) allows; false when the tree is empty.
    template <typename T, typename E = TLxWalkNothing> bool Last(T&& Descend, E&& Enter = {}) {
        FFrames.clear();
        if (!FTop || FTop->Count() == 0) return false;
        PrefetchFirst(FTop, FTop->Count() - 1, -1);
        Push(FTop, FTop->Count() - 1, Enter);
        DescendToLast(Descend, Enter);
        return true;
    }
    // Stands on Item; false when Item is not in the tree under the top.
    template <typename E = TLxWalkNothing> bool StandOn(const TLxItemProp* Item, E&& Enter = {}) {
        FFrames.clear();
        std::vector<const TLxItemProp*> chain;
        for (const TLxItemProp* p = Item; p; p = p->ParentItem())
            chain.push_back(p);
        if (chain.empty() || chain.back()->Collection() != FTop) return false;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            Push((*it)->Collection(), (*it)->Index(), Enter);
        return true;
    }
    // The next item in pre-order: the first sub-item when IntoSubtree, else
    // the next item after the subtree; false at the end (and on).
    template <typename E = TLxWalkNothing> bool Next(bool IntoSubtree, E&& Enter = {}) {
        if (FFrames.empty()) return false;
        if (IntoSubtree && Item()->ItemCount() > 0) {
            const TLxItemProps* items = Item()->Items();
            PrefetchFirst(items, 0, 1);
            Push(items, 0, Enter);
            return true;
        }
        while (!FFrames.empty()) {
            const TFrame f = FFrames.back();
            FFrames.pop_back();
            if (f.Index + 1 < f.Siblings->Count()) {
                Prefetch(f.Siblings, f.Index + 1, 1);
                Push(f.Siblings, f.Index + 1, Enter);
                return true;
            }
        }
        return false;
    }
    // The item before in pre-order, descending into the items before as
    // Last does; false at the start.
    template <typename T, typename E = TLxWalkNothing> bool Prior(T&& Descend, E&& Enter = {}) {
        if (FFrames.empty()) return false;
        const TFrame f = FFrames.back();
        FFrames.pop_back();
        if (f.Index > 0) {
            Prefetch(f.Siblings, f.Index - 1, -1);
            Push(f.Siblings, f.Index - 1, Enter);
            DescendToLast(Descend, Enter);
            return true;
        }
        return !FFrames.empty();
    }
    // Moves on and gives the item: the first one on the first call, the
    // next one in pre-order after that, nullptr after the last.
    const TLxItemProp* Advance() {
        if (!FStarted) {
            FStarted = true;
            return First() ? Item() : nullptr;
        }
        return Next(true) ? Item() : nullptr;
    }

private:
    template <typename E> void Push(const TLxItemProps* Siblings, int Index, E& Enter) {
        FFrames.push_back({Siblings->Items(Index), Siblings, Index, {}});
        if constexpr (!std::is_same_v<std::decay_t<E>, TLxWalkNothing>) {
            const std::size_t n = FFrames.size();
            Enter(FFrames[n - 1], n > 1 ? &FFrames[n - 2] : nullptr);
        }
    }
    template <typename T, typename E> void DescendToLast(T& Descend, E& Enter) {
        while (Descend(FFrames.back()) && Item()->ItemCount() > 0) {
            const TLxItemProps* items = Item()->Items();
            PrefetchFirst(items, items->Count() - 1, -1);
            Push(items, items->Count() - 1, Enter);
        }
    }
    static void PrefetchItem(const TLxItemProp* Item) {
        const char* at = reinterpret_cast<const char*>(Item);
        __builtin_prefetch(at);
        __builtin_prefetch(at + 64);
    }
    // A step onto Index (Step 1 forward, -1 backward).
    void Prefetch(const TLxItemProps* Siblings, int Index, int Step) const {
        const int count = Siblings->Count();
        const int far = Index + Step * Ahead;
        if (far >= 0 && far < count) PrefetchItem(Siblings->Items(far));
        if constexpr (!AheadNames) return;
        // The item asked for half as far ahead is there by now: its name.
        const int near = Index + Step * (Ahead / 2);
        if (near >= 0 && near < count)
            if (const void* name = Siblings->Items(near)->FName.TextAddress())
                __builtin_prefetch(name);
    }
    // Entering a collection at Index: the items after it at once.
    void PrefetchFirst(const TLxItemProps* Items, int Index, int Step) const {
        for (int k = 1; k <= Ahead; ++k) {
            const int i = Index + Step * k;
            if (i < 0 || i >= Items->Count()) break;
            PrefetchItem(Items->Items(i));
        }
    }

    const TLxItemProps* FTop;
    bool FStarted = false;
    std::vector<TFrame> FFrames;
};
