/*
 * Gives the owner its default lookups in the flat lists and its list of listeners, which
 * ReportNotify and ReportUpdate tell after the owner.
 */
#include "itemlisteditor/model/LxItemOwner.h"

#include <algorithm>

// Scans from index 0, so the first equal entry wins; an empty list gives -1.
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

void TLxItemOwner::AddItemListener(TLxItemListener* Listener) {
    if (Listener && !HasItemListener(Listener)) FItemListeners.push_back(Listener);
}

void TLxItemOwner::RemoveItemListener(TLxItemListener* Listener) {
    const auto at = std::find(FItemListeners.begin(), FItemListeners.end(), Listener);
    if (at == FItemListeners.end()) return;
    // Erasing during a report would shift the entries TellListeners is stepping through, so the
    // slot is blanked instead.
    if (FTelling > 0)
        *at = nullptr;
    else
        FItemListeners.erase(at);
}

bool TLxItemOwner::HasItemListener(const TLxItemListener* Listener) const {
    return Listener && std::find(FItemListeners.begin(), FItemListeners.end(), Listener) !=
                           FItemListeners.end();
}

void TLxItemOwner::TellListeners(TLxItemProp* Item, const TCollectionNotification* Action) {
    const TLxChangeOrigin origin = FOrigin;
    ++FTelling;
    // The destructor runs on every exit, a throwing listener included; only the outermost report,
    // bringing the count to 0, erases the blanks.
    struct TDone {
        TLxItemOwner* Owner;
        ~TDone() {
            if (--Owner->FTelling == 0)
                std::erase(Owner->FItemListeners, static_cast<TLxItemListener*>(nullptr));
        }
    } done{this};
    // Listeners added meanwhile hear the next report.
    const size_t n = FItemListeners.size();
    for (size_t i = 0; i < n; ++i) {
        TLxItemListener* listener = FItemListeners[i];
        // A slot blanked by RemoveItemListener during this report or an enclosing one.
        if (!listener) continue;
        if (Action)
            listener->ItemNotified(Item, *Action, origin);
        else
            listener->ItemUpdated(Item, origin);
    }
}
