// The item list editor's cells as assistive technology reads them: which
// lines are headers, and each cell's text, label and states, by the same
// rules that painting and editing follow (see LxItemListEditor.h and
// platform/controls/GridAccessible.h).
#include "itemlisteditor/LxItemListEditor.h"

#include <algorithm>

TGridAccessLayout TLxCustomItemListEditor::AccessLayout() const {
    TGridAccessLayout l;
    const int titles = FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles) ? 1 : 0;
    // The title line is the logical row 0, the names the logical column 0.
    if (FOrientation == TLxGridOrientation::goVertical) {
        l.HeaderRows = std::min(titles, FixedRows());
        l.NameCol = 0;
    } else {
        l.HeaderCols = std::min(titles, FixedCols());
        l.NameRow = 0;
    }
    return l;
}

TGridCellAccess TLxCustomItemListEditor::CellAccess(int ACol, int ARow) {
    TGridCellAccess a;
    if (FDestroying || ACol < 0 || ARow < 0 || ACol >= TCustomDrawGrid::ColCount() ||
        ARow >= RowCount())
        return a;
    const TLxLogicalCell c = LogicalCell(ACol, ARow);
    a.Text = GetCellText(ACol, ARow);
    const bool fixed = ACol < FixedCols() || ARow < FixedRows();
    if (c.Row == 0 && FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles)) {
        a.ReadOnly = true; // a title
        return a;
    }
    const bool value = c.Col > 0;
    TLxItemProp* item = ItemAtCell(ACol, ARow, true);
    a.IsValue = value;
    // A value is labelled by its item's name, a name by its column's title.
    if (value)
        a.Label = item ? item->Name() : QString();
    else if (FTitleCaptions->Count() > 0)
        a.Label = FTitleCaptions->Get(0);
    if (item) a.Description = item->Hint();
    const TGridOptions options = Options();
    a.ReadOnly = !options.Contains(TGridOption::goEditing) ||
                 options.Contains(TGridOption::goRowSelect) || fixed ||
                 (!value && !FPropertyOptions.Contains(TILEPropOption::propEdit)) ||
                 (item && ItemCellReadOnly(item, value));
    if (item) {
        a.Disabled = !item->Enabled();
        a.Expandable = item->HasChildren() && item->HasShownChildren();
        a.Expanded = a.Expandable && item->Expanded();
    }
    return a;
}
