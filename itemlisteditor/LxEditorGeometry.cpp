// Grid geometry: column count and fitting of column widths, the title row,
// display options, transposition, and the draggable borders.
#include "itemlisteditor/LxItemListEditor.h"

#include "platform/runtime/ScopeGuard.h"

#include <QScrollBar>

void TLxCustomItemListEditor::SetColCount(int Value) {
    TCustomDrawGrid::SetColCount(Value);
    if (FDisplayOptions.Contains(TILEDisplayOption::doAutoColResize)) AutoSizeColumns();
}

void TLxCustomItemListEditor::SetOrientation(TLxGridOrientation Value) {
    if (Value == FOrientation) return;
    // The in-place editor hands its text back while its cell still means
    // the item it was opened on, and comes back on the new layout's cell.
    const bool wasEditing = EditorMode();
    HideEditor();
    TScopeGuard show([&] { RestoreEditor(wasEditing); });
    FOrientation = Value;
    OrientationChanged();
}

void TLxCustomItemListEditor::SetDisplayOptions(TILEDisplayOptions Value) {
    using enum TILEDisplayOption;
    const TILEDisplayOptions old = FDisplayOptions;
    if (Value.Contains(doColumnTitles) != old.Contains(doColumnTitles))
        ShowTitleRow(Value.Contains(doColumnTitles));
    if (Value.Contains(doMultiColValues) != old.Contains(doMultiColValues) &&
        !Value.Contains(doMultiColValues))
        SetLogical(TLxLogicalValue::lvColCount, 2);
    FDisplayOptions = Value;
    AutoSizeColumns();
    // The displayed rows always match the option: switching it either way
    // rebuilds them.
    if (Value.Contains(doShowReadOnly) != old.Contains(doShowReadOnly)) {
        FItems->ShowRuleChanged();
        RebuildVisibleItems();
    }
    RefreshRows();
    // The title line became a header or data, or went.
    if (Value.Contains(doColumnTitles) != old.Contains(doColumnTitles)) AccessibleCellsChanged();
}

void TLxCustomItemListEditor::SetTitleCaptions(const TStrings* Value) {
    FTitleCaptions->Assign(Value);
}

void TLxCustomItemListEditor::TitleCaptionsChanged() {
    if (!FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles)) return;
    RefreshRows();
    AccessibleCellsChanged();
}

void TLxCustomItemListEditor::ShowTitleRow(bool Show) {
    if (FOrientation == TLxGridOrientation::goVertical) {
        if (Show) {
            if (RowCount() < 2) SetRowCount(2);
            SetFixedRows(1);
        } else {
            SetFixedRows(0);
        }
    } else {
        if (Show) {
            if (TCustomDrawGrid::ColCount() < 2) TCustomDrawGrid::SetColCount(2);
            SetFixedCols(1);
        } else {
            SetFixedCols(0);
        }
    }
}

void TLxCustomItemListEditor::OrientationChanged() {
    const TGridRect sel = Selection();
    const int oldCols = TCustomDrawGrid::ColCount();
    const int oldRows = RowCount();
    if (FOrientation == TLxGridOrientation::goVertical) {
        TCustomDrawGrid::SetColCount(oldRows);
        SetRowCount(oldCols);
    } else {
        SetRowCount(oldCols);
        TCustomDrawGrid::SetColCount(oldRows);
    }
    ShowTitleRow(FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles));
    if (GetLogical(TLxLogicalValue::lvFixedCols) == 1) SetLogical(TLxLogicalValue::lvFixedCols, 0);
    SetSelection({sel.Top, sel.Left, sel.Bottom, sel.Right});
    RefreshRows();
    // The columns now are other things (items or the name and values):
    // fit them to the client width as any new column count is fitted.
    AutoSizeColumns();
    AccessibleCellsChanged();
}

void TLxCustomItemListEditor::AutoSizeColumns() {
    using enum TILEDisplayOption;
    if (FAutoSizing || !HandleAllocated() || !Showing() ||
        !FDisplayOptions.Contains(doAutoColResize))
        return;
    FAutoSizing = true;
    TScopeGuard clear([&] { FAutoSizing = false; });
    const int w = ClientWidth() - 2;
    const int count = TCustomDrawGrid::ColCount();
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += ColWidths(i);
    if (sum == w) return;
    // Widths computed below zero are set to zero.
    auto share = [&](int S) {
        if (count < 2) return;
        const int each = std::max(0, S / (count - 1));
        for (int i = 1; i < count; ++i)
            SetColWidths(i, each);
    };
    if (FDisplayOptions.Contains(doKeyColFixed)) {
        share(w - ColWidths(0));
    } else {
        SetColWidths(0, std::max(0, w / 2));
        share(ColWidths(0) + w % 2);
    }
}

void TLxCustomItemListEditor::CalcSizingState(int X, int Y, TGridState& State, int& Index,
                                              int& SizingPos, int& SizingOfs,
                                              TGridDrawInfo& FixedInfo) {
    using enum TGridOption;
    State = TGridState::gsNormal;
    Index = -1;
    const TGridOptions effective = Options();
    if (!effective.Contains(goColSizing) && !effective.Contains(goRowSizing)) return;
    CalcDrawInfo(FixedInfo);
    FixedInfo.Vert.GridExtent = ClientHeight();
    FixedInfo.Horz.GridExtent = ClientWidth();
    // Borders are offered along the whole axis, not only in the fixed cells;
    // with column sizing on, row borders are never offered.
    if (effective.Contains(goColSizing)) {
        const int p = UseRightToLeftAlignment() ? ClientWidth() - X : X;
        CalcAxisSizingState(FixedInfo.Horz, p, TGridState::gsColSizing, State, Index, SizingPos,
                            SizingOfs);
    } else {
        CalcAxisSizingState(FixedInfo.Vert, Y, TGridState::gsRowSizing, State, Index, SizingPos,
                            SizingOfs);
    }
}

void TLxCustomItemListEditor::ColWidthsChanged() {
    AutoSizeColumns();
    TCustomDrawGrid::ColWidthsChanged();
}

void TLxCustomItemListEditor::Resize() {
    TCustomDrawGrid::Resize();
    AutoSizeColumns();
}

void TLxCustomItemListEditor::ShowingChanged() {
    TCustomDrawGrid::ShowingChanged();
    if (Showing()) AutoSizeColumns();
}

void TLxCustomItemListEditor::CreateWnd() {
    TCustomDrawGrid::CreateWnd();
    // No vertical scroll bar until rows need one.
    if (GridHeight() <= ClientHeight()) {
        QScrollBar* bar = verticalScrollBar();
        const bool blocked = bar->blockSignals(true);
        bar->setRange(0, 0);
        bar->blockSignals(blocked);
    }
}
