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

#include "itemlisteditor/model/LxItemProps.h"

#include <type_traits>
#include <vector>

// Leave or Abort that does nothing.
struct TLxWalkNothing {
    template <typename P> void operator()(P) const {}
};

namespace LxTreeWalkDetail {

// How many siblings ahead a walk asks for an item's memory.
constexpr int WalkPrefetch = 4;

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
            if (f.Next + WalkPrefetch < props->Count())
                __builtin_prefetch(
                    reinterpret_cast<const char*>(props->Items(f.Next + WalkPrefetch)) + 64);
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
