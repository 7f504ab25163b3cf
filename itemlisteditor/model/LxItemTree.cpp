#include "itemlisteditor/model/LxItemTree.h"

#include "itemlisteditor/model/LxTreeWalk.h"

TLxItemTree::TLxItemTree()
    : FFont(std::make_unique<TFont>()), FCategoryFont(std::make_unique<TFont>()),
      FValueFont(std::make_unique<TFont>()), FStrings(std::make_unique<TLxItemStrings>(this)),
      FItems(std::make_unique<TLxItemProps>(this)) {
    FRows.SetRoot(FItems.get());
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
    // The items go first; the lists are emptied before, and their reports
    // are no longer followed.
    FDestroying = true;
    FRows.Clear();
    FItems.reset();
}

void TLxItemTree::SetDisplayOptions(TILEDisplayOptions Value) {
    if (Value == FDisplayOptions) return;
    const bool showRule = Value.Contains(TILEDisplayOption::doShowReadOnly) !=
                          FDisplayOptions.Contains(TILEDisplayOption::doShowReadOnly);
    FDisplayOptions = Value;
    if (showRule) Items()->ShowRuleChanged();
    FRows.MarkVisibleItems();
}

void TLxItemTree::SetCaseSensitive(bool Value) {
    if (Value == FCaseSensitive) return;
    FCaseSensitive = Value;
    TLxItemProps::NameRuleChanged();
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

TLxItemProp* TLxItemTree::AllItems(int Index) const {
    if (Index < 0 || Index >= FRows.AllItemCount()) throw EListError::IndexError(Index);
    return FRows.AllItems(Index);
}

int TLxItemTree::VisibleItemCount() const {
    return FRows.VisibleItemCount();
}

TLxItemProp* TLxItemTree::VisibleItems(int Index) const {
    if (Index < 0 || Index >= FRows.VisibleItemCount()) throw EListError::IndexError(Index);
    return FRows.VisibleItems(Index);
}

int TLxItemTree::IndexOfAllItem(const TLxItemProp* Item) const {
    return FRows.IndexOfAllItem(Item);
}

int TLxItemTree::IndexOfVisibleItem(const TLxItemProp* Item) const {
    return FRows.IndexOfVisibleItem(Item);
}

// ---------------------------------------------------------------- reports

bool TLxItemTree::Updating() const {
    return FItems && FItems->UpdateCount() > 0;
}

void TLxItemTree::ItemNotify(TLxItemProp* Item, TCollectionNotification Action) {
    if (FDestroying) return;
    // An item that joins or leaves brings or takes its subtree along. The
    // list of all items is walked afresh when next read; the rows follow
    // at once outside an update bracket (loading, inside one, pays nothing
    // for them).
    switch (Action) {
    case TCollectionNotification::cnAdded:
        FRows.MarkAllItems(1 + Item->DescendantCount());
        if (Updating())
            FRows.MarkVisibleItems();
        else if (Item->IsRowVisible() && !FRows.HasRow(Item))
            FRows.UpdateItemRows(Item, true);
        break;
    case TCollectionNotification::cnExtracting:
        FRows.MarkAllItems(-1 - Item->DescendantCount());
        if (Item == FCurrentItem) FCurrentItem = nullptr;
        // Rows of a leaving item must not outlive it.
        if (Updating())
            FRows.MarkVisibleItems();
        else
            FRows.RemoveSubtreeRows(Item);
        break;
    case TCollectionNotification::cnDeleting:
        break;
    }
}

void TLxItemTree::ItemsUpdate(TLxItemProp* Item) {
    if (FDestroying) return;
    // A whole-collection report may stand for a move. A change of one item
    // leaves both lists: whatever changes its row runs ShowStateChanged.
    if (!Item) {
        FRows.MarkAllItems(0);
        FRows.MarkVisibleItems();
    }
}

void TLxItemTree::ItemShowStateChanged(TLxItemProp* Item) {
    if (FDestroying || !Item) return;
    if (Updating())
        FRows.MarkVisibleItems();
    else
        FRows.UpdateItemRows(Item, true);
}
