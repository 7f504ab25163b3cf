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
    FOrientation = Value;
    OrientationChanged();
}

void TLxCustomItemListEditor::SetDisplayOptions(TILEDisplayOptions Value) {
    using enum TILEDisplayOption;
    const TILEDisplayOptions Old = FDisplayOptions;
    if (Value.Contains(doColumnTitles) != Old.Contains(doColumnTitles))
        ShowTitleRow(Value.Contains(doColumnTitles));
    if (Value.Contains(doMultiColValues) != Old.Contains(doMultiColValues) &&
        !Value.Contains(doMultiColValues))
        SetLogical(TLxLogicalValue::lvColCount, 2);
    FDisplayOptions = Value;
    AutoSizeColumns();
    // The displayed rows always match the option: switching it either way
    // rebuilds them.
    if (Value.Contains(doShowReadOnly) != Old.Contains(doShowReadOnly)) RebuildVisibleItems();
    RefreshRows();
}

void TLxCustomItemListEditor::SetTitleCaptions(const TStrings* Value) {
    FTitleCaptions->Assign(Value);
}

void TLxCustomItemListEditor::TitleCaptionsChanged() {
    if (FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles)) RefreshRows();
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
    const bool WasEditing = EditorMode();
    HideEditor();
    TScopeGuard Show([&] { RestoreEditor(WasEditing); });
    const TGridRect Sel = Selection();
    const int OldCols = TCustomDrawGrid::ColCount();
    const int OldRows = RowCount();
    if (FOrientation == TLxGridOrientation::goVertical) {
        TCustomDrawGrid::SetColCount(OldRows);
        SetRowCount(OldCols);
    } else {
        SetRowCount(OldCols);
        TCustomDrawGrid::SetColCount(OldRows);
    }
    ShowTitleRow(FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles));
    if (GetLogical(TLxLogicalValue::lvFixedCols) == 1) SetLogical(TLxLogicalValue::lvFixedCols, 0);
    SetSelection({Sel.Top, Sel.Left, Sel.Bottom, Sel.Right});
    RefreshRows();
    // The columns now are other things (items or the name and values):
    // fit them to the client width as any new column count is fitted.
    AutoSizeColumns();
}

void TLxCustomItemListEditor::AutoSizeColumns() {
    using enum TILEDisplayOption;
    if (FAutoSizing || !HandleAllocated() || !Showing() ||
        !FDisplayOptions.Contains(doAutoColResize))
        return;
    FAutoSizing = true;
    TScopeGuard Clear([&] { FAutoSizing = false; });
    const int W = ClientWidth() - 2;
    const int Count = TCustomDrawGrid::ColCount();
    int Sum = 0;
    for (int I = 0; I < Count; ++I)
        Sum += ColWidths(I);
    if (Sum == W) return;
    // Widths computed below zero are set to zero.
    auto Share = [&](int S) {
        if (Count < 2) return;
        const int Each = std::max(0, S / (Count - 1));
        for (int I = 1; I < Count; ++I)
            SetColWidths(I, Each);
    };
    if (FDisplayOptions.Contains(doKeyColFixed)) {
        Share(W - ColWidths(0));
    } else {
        SetColWidths(0, std::max(0, W / 2));
        Share(ColWidths(0) + W % 2);
    }
}

void TLxCustomItemListEditor::CalcSizingState(int X, int Y, TGridState& State, int& Index,
                                              int& SizingPos, int& SizingOfs,
                                              TGridDrawInfo& FixedInfo) {
    using enum TGridOption;
    State = TGridState::gsNormal;
    Index = -1;
    const TGridOptions Effective = Options();
    if (!Effective.Contains(goColSizing) && !Effective.Contains(goRowSizing)) return;
    CalcDrawInfo(FixedInfo);
    FixedInfo.Vert.GridExtent = ClientHeight();
    FixedInfo.Horz.GridExtent = ClientWidth();
    // Borders are offered along the whole axis, not only in the fixed cells;
    // with column sizing on, row borders are never offered.
    if (Effective.Contains(goColSizing)) {
        const int P = UseRightToLeftAlignment() ? ClientWidth() - X : X;
        CalcAxisSizingState(FixedInfo.Horz, P, TGridState::gsColSizing, State, Index, SizingPos,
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
        QScrollBar* Bar = verticalScrollBar();
        const bool Blocked = Bar->blockSignals(true);
        Bar->setRange(0, 0);
        Bar->blockSignals(Blocked);
    }
}
