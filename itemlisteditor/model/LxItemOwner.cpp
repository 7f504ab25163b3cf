#include "itemlisteditor/model/LxItemOwner.h"

int TLxItemOwner::IndexOfAllItem(const TLxItemProp* Item) const {
    const int n = AllItemCount();
    for (int i = 0; i < n; ++i)
        if (AllItems(i) == Item) return i;
    return -1;
}

int TLxItemOwner::IndexOfVisibleItem(const TLxItemProp* Item) const {
    const int n = VisibleItemCount();
    for (int i = 0; i < n; ++i)
        if (VisibleItems(i) == Item) return i;
    return -1;
}
