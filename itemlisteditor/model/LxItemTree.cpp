#include "itemlisteditor/model/LxItemTree.h"

#include "itemlisteditor/model/LxTreeWalk.h"

TLxItemTree::TLxItemTree()
    : FFont(std::make_unique<TFont>()), FCategoryFont(std::make_unique<TFont>()),
      FValueFont(std::make_unique<TFont>()), FStrings(std::make_unique<TLxItemStrings>(this)),
      FItems(std::make_unique<TLxItemProps>(this)) {
    // Items that follow the tree's fonts take their changes, as in an editor.
    FFont->OnChange = [this](TObject*) {
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Items(i)->InheritFont(nullptr);
    };
    FValueFont->OnChange = [this](TObject*) {
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Items(i)->InheritValueFont();
    };
}

TLxItemTree::~TLxItemTree() {
    // The items go first; their reports find the lists still there but
    // are no longer followed.
    FDestroying = true;
    FItems.reset();
}

void TLxItemTree::SetDisplayOptions(TILEDisplayOptions Value) {
    if (Value == FDisplayOptions) return;
    FDisplayOptions = Value;
    FVisibleDirty = true;
}

int TLxItemTree::CompareNames(const QString& S1, const QString& S2) const {
    return LxCompareNames(S1, S2, FCaseSensitive);
}

void TLxItemTree::SetCurrent(TLxItemProp* Item, int LogicalCol) {
    FCurrentItem = Item;
    FCurrentCol = LogicalCol;
}

int TLxItemTree::GetLogical(TLxLogicalValue Which) const {
    switch (Which) {
    case TLxLogicalValue::lvColCount:
        return 1 + FValueColumnCount;
    case TLxLogicalValue::lvCol:
        return FCurrentCol;
    case TLxLogicalValue::lvRowCount:
        return VisibleItemCount();
    case TLxLogicalValue::lvRow:
        return FCurrentItem ? IndexOfVisibleItem(FCurrentItem) : -1;
    case TLxLogicalValue::lvFixedCols:
    case TLxLogicalValue::lvFixedRows:
        return 0;
    }
    return 0;
}

TLxItemProps* TLxItemTree::CreateItems(TPersistent* Owner) {
    return new TLxItemProps(Owner);
}

// ------------------------------------------------------------------ lists

void TLxItemTree::RebuildAll() const {
    FAllItems.clear();
    FAllItems.reserve(FAllCount);
    FAllIndex.clear();
    FAllIndexed = false;
    LxWalkPreOrder(FItems.get(), [this](TLxItemProp* item) {
        FAllItems.push_back(item);
        return true;
    });
    FAllDirty = false;
}

void TLxItemTree::RebuildVisible() const {
    FVisibleItems.clear();
    FVisibleIndex.clear();
    FVisibleIndexed = false;
    // Every item walked has a shown, expanded parent, so it has a row
    // exactly when it can show.
    LxWalkPreOrder(FItems.get(), [this](TLxItemProp* item) {
        if (!item->CanShow()) return false;
        FVisibleItems.push_back(item);
        return item->Expanded();
    });
    FVisibleDirty = false;
}

TLxItemProp* TLxItemTree::AllItems(int Index) const {
    if (FAllDirty) RebuildAll();
    if (Index < 0 || Index >= static_cast<int>(FAllItems.size()))
        throw EListError::IndexError(Index);
    return FAllItems[Index];
}

int TLxItemTree::VisibleItemCount() const {
    if (FVisibleDirty) RebuildVisible();
    return static_cast<int>(FVisibleItems.size());
}

TLxItemProp* TLxItemTree::VisibleItems(int Index) const {
    if (FVisibleDirty) RebuildVisible();
    if (Index < 0 || Index >= static_cast<int>(FVisibleItems.size()))
        throw EListError::IndexError(Index);
    return FVisibleItems[Index];
}

// The maps from item to position are made on the first question after a
// rebuild: loading and saving never ask, and need not pay for them.

int TLxItemTree::IndexOfAllItem(const TLxItemProp* Item) const {
    if (FAllDirty) RebuildAll();
    if (!FAllIndexed) {
        FAllIndex.reserve(static_cast<qsizetype>(FAllItems.size()));
        for (size_t i = 0; i < FAllItems.size(); ++i)
            FAllIndex.insert(FAllItems[i], static_cast<int>(i));
        FAllIndexed = true;
    }
    return FAllIndex.value(Item, -1);
}

int TLxItemTree::IndexOfVisibleItem(const TLxItemProp* Item) const {
    if (FVisibleDirty) RebuildVisible();
    if (!FVisibleIndexed) {
        FVisibleIndex.reserve(static_cast<qsizetype>(FVisibleItems.size()));
        for (size_t i = 0; i < FVisibleItems.size(); ++i)
            FVisibleIndex.insert(FVisibleItems[i], static_cast<int>(i));
        FVisibleIndexed = true;
    }
    return FVisibleIndex.value(Item, -1);
}

// ---------------------------------------------------------------- reports

void TLxItemTree::ItemNotify(TLxItemProp* Item, TCollectionNotification Action) {
    if (FDestroying) return;
    // An item that joins or leaves brings or takes its subtree along.
    const int size = 1 + Item->DescendantCount();
    if (Action == TCollectionNotification::cnAdded) {
        FAllCount += size;
    } else if (Action == TCollectionNotification::cnExtracting) {
        FAllCount -= size;
        if (Item == FCurrentItem) FCurrentItem = nullptr;
    } else {
        return;
    }
    FAllDirty = true;
    FVisibleDirty = true;
}

void TLxItemTree::ItemsUpdate(TLxItemProp* Item) {
    if (FDestroying) return;
    // A whole-collection report may stand for a move. A change of one item
    // leaves both lists: whatever changes its row runs ShowStateChanged.
    if (!Item) {
        FAllDirty = true;
        FVisibleDirty = true;
    }
}

void TLxItemTree::ItemShowStateChanged(TLxItemProp*) {
    if (FDestroying) return;
    FVisibleDirty = true;
}
