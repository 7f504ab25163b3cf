// Item hints: the hint window over a cell whose text does not fit or whose
// item has a hint.
#include "itemlisteditor/LxItemListEditor.h"

#include "itemlisteditor/LxHintWindow.h"
#include "platform/controls/SystemInfo.h"
#include "platform/controls/TextStart.h"

void TLxCustomItemListEditor::MouseMove(TShiftState Shift, int X, int Y) {
    HandleMouseMove(Shift, X, Y);
    TCustomDrawGrid::MouseMove(Shift, X, Y);
}

void TLxCustomItemListEditor::MouseLeave() {
    HandleMouseLeave();
}

void TLxCustomItemListEditor::HandleMouseLeave() {
    if (FHintWindow) FHintWindow->HideHint();
}

void TLxCustomItemListEditor::HandleMouseMove(TShiftState, int X, int Y) {
    if (!FHintWindow || FShowItemHintStyle == TGridShowHints::shNone ||
        QPoint(X, Y) == FLastHintPoint)
        return;
    FLastHintPoint = QPoint(X, Y);
    int col = -1;
    int row = -1;
    MouseToCell(X, Y, col, row);
    const bool dataCell =
        FOrientation == TLxGridOrientation::goVertical ? row >= FixedRows() : col >= FixedCols();
    // A point outside the cells (-1 on either axis) shows no hint either.
    if (!dataCell || col < 0 || row < 0) {
        FHintWindow->HideHint();
        return;
    }
    TLxItemProp* item = ItemAtCell(col, row, true);
    if (!item) return;
    QString hintString;
    GetItemHint(item, col, row, hintString);
    if (hintString.isEmpty()) {
        FHintWindow->HideHint();
        return;
    }
    const bool valueCell = IsValueColumn(col, row);
    const QRect cellR = CellRect(col, row);
    QRect needed = MeasureHintText(ScreenSize().width(), hintString,
                                   valueCell ? item->ValueFont() : item->Font());
    const int textStart = valueCell ? 0 : (item->Level() + 1) * FIndent;
    needed.translate(textStart, 0);
    // The right edge of the needed rectangle, as an exclusive coordinate.
    const int neededRight = needed.left() + needed.width();
    if (hintString == GetCellText(col, row) && cellR.width() >= neededRight) {
        FHintWindow->HideHint();
        return;
    }
    const QPoint p(cellR.left() + textStart, cellR.top());
    FHintWindow->ShowHintAt(viewport()->mapToGlobal(p), hintString);
}

void TLxCustomItemListEditor::GetItemHint(TLxItemProp* Item, int ACol, int ARow,
                                          QString& HintString) {
    // A long text's start, as the cell shows it: the hint is measured and
    // laid out whole, on every move of the mouse.
    const QString whole = GetCellText(ACol, ARow);
    QString text = ShownTextStart(whole);
    if (text.size() < whole.size()) text += QChar(0x2026);
    if (IsValueColumn(ACol, ARow)) {
        switch (FShowItemHintStyle) {
        case TGridShowHints::shNone:
            break;
        case TGridShowHints::shValueOnly:
            HintString = text;
            break;
        case TGridShowHints::shHintOnly:
            HintString = Item->Hint();
            break;
        case TGridShowHints::shValueAndHint:
            HintString = text;
            if (!Item->Hint().isEmpty())
                HintString += QStringLiteral("\r\n(") + Item->Hint() + QLatin1Char(')');
            break;
        }
    } else {
        HintString = text;
    }
    if (OnShowHints) OnShowHints(Self(), Item, HintString);
}
