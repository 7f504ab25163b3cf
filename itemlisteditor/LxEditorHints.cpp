// Item hints: the hint window over a cell whose text does not fit or whose
// item has a hint.
#include "itemlisteditor/LxItemListEditor.h"

#include "itemlisteditor/LxHintWindow.h"
#include "platform/controls/SystemInfo.h"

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
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    const bool DataCell =
        FOrientation == TLxGridOrientation::goVertical ? ARow >= FixedRows() : ACol >= FixedCols();
    // A point outside the cells (-1 on either axis) shows no hint either.
    if (!DataCell || ACol < 0 || ARow < 0) {
        FHintWindow->HideHint();
        return;
    }
    TLxItemProp* Item = ItemAtCell(ACol, ARow, true);
    if (!Item) return;
    QString HintString;
    GetItemHint(Item, ACol, ARow, HintString);
    if (HintString.isEmpty()) {
        FHintWindow->HideHint();
        return;
    }
    const bool ValueCell = IsValueColumn(ACol, ARow);
    const QRect CellR = CellRect(ACol, ARow);
    QRect Needed = MeasureHintText(ScreenSize().width(), HintString,
                                   ValueCell ? Item->ValueFont() : Item->Font());
    const int TextStart = ValueCell ? 0 : (Item->Level() + 1) * FIndent;
    Needed.translate(TextStart, 0);
    // The right edge of the needed rectangle, as an exclusive coordinate.
    const int NeededRight = Needed.left() + Needed.width();
    if (HintString == GetCellText(ACol, ARow) && CellR.width() >= NeededRight) {
        FHintWindow->HideHint();
        return;
    }
    const QPoint P(CellR.left() + TextStart, CellR.top());
    FHintWindow->ShowHintAt(viewport()->mapToGlobal(P), HintString);
}

void TLxCustomItemListEditor::GetItemHint(TLxItemProp* Item, int ACol, int ARow,
                                          QString& HintString) {
    const QString Text = GetCellText(ACol, ARow);
    if (IsValueColumn(ACol, ARow)) {
        switch (FShowItemHintStyle) {
        case TGridShowHints::shNone:
            break;
        case TGridShowHints::shValueOnly:
            HintString = Text;
            break;
        case TGridShowHints::shHintOnly:
            HintString = Item->Hint();
            break;
        case TGridShowHints::shValueAndHint:
            HintString = Text;
            if (!Item->Hint().isEmpty())
                HintString += QStringLiteral("\r\n(") + Item->Hint() + QLatin1Char(')');
            break;
        }
    } else {
        HintString = Text;
    }
    if (OnShowHints) OnShowHints(Self(), Item, HintString);
}
