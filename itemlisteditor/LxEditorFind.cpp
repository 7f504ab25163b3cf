// Finding items by text, and moving the cursor to an item's row wherever it
// lies in the tree.
#include "itemlisteditor/LxItemListEditor.h"

#include <algorithm>
#include <vector>

TLxFindResult TLxCustomItemListEditor::FindItemText(const QString& Text, const TLxItemProp* From,
                                                    TLxFindDirection Direction,
                                                    bool IncludeFrom) const {
    return TLxItemFinder(Text, FPathDelimiter).Find(FItems.get(), From, Direction, IncludeFrom);
}

bool TLxCustomItemListEditor::SelectItem(TLxItemProp* Item) {
    if (!Item || Item->Editor() != this) return false;
    std::vector<TLxItemProp*> ancestors;
    for (TLxItemProp* p = Item->ParentItem(); p; p = p->ParentItem())
        ancestors.push_back(p);
    if (!Item->CanShow()) return false;
    for (TLxItemProp* p : ancestors)
        if (!p->CanShow()) return false;
    // Outermost first; more than one collapsed parent (a deep tree may have
    // thousands) in one batch, with the rows walked once at its end.
    const auto collapsed = std::count_if(ancestors.begin(), ancestors.end(),
                                         [](const TLxItemProp* p) { return !p->Expanded(); });
    auto expand = [&] {
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
            if (!(*it)->Expanded()) (*it)->SetExpanded(true);
    };
    if (collapsed > 1)
        ExpandInOneBatch(expand);
    else
        expand();
    const int dataRow = Item->RowIndex();
    if (dataRow < 0) return false;
    const int fixed = GetLogical(TLxLogicalValue::lvFixedRows);
    const int row = dataRow + fixed;
    // A row out of view comes into the middle of it, so that the rows
    // around it show too.
    const int shown = std::max(1, VisibleRowCount());
    const bool outOfView = FOrientation == TLxGridOrientation::goVertical &&
                           (row < TopRow() || row >= TopRow() + shown);
    if (GetLogical(TLxLogicalValue::lvRow) != row) SetLogical(TLxLogicalValue::lvRow, row);
    if (CurrentItem() != Item) return false;
    if (outOfView) SetTopRow(std::max(fixed, row - shown / 2));
    ClampInView();
    return true;
}
