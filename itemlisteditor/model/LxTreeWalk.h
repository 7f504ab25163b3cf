#pragma once
// Pre-order walk of an item tree without recursion, so that trees of any
// depth are safe to walk.

#include "itemlisteditor/model/LxItemProps.h"

#include <utility>
#include <vector>

// Calls Visit(item) for every item under Top in pre-order; Visit returns
// whether to walk that item's sub-items. Items without sub-items get no
// sub-collection made for them.
template <typename F>
void LxWalkPreOrder(const TLxItemProps* Top, F&& Visit) {
    std::vector<std::pair<const TLxItemProps*, int>> stack{{Top, 0}};
    while (!stack.empty()) {
        auto& [props, next] = stack.back();
        if (next >= props->Count()) {
            stack.pop_back();
            continue;
        }
        TLxItemProp* item = props->Items(next++);
        if (Visit(item) && item->ItemCount() > 0) stack.push_back({item->Items(), 0});
    }
}

// The same for Item and then, when Visit(Item) says so, its subtree.
template <typename F>
void LxWalkSubtree(TLxItemProp* Item, F&& Visit) {
    if (Visit(Item) && Item->ItemCount() > 0) LxWalkPreOrder(Item->Items(), Visit);
}
