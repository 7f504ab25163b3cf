// Cell painting: indentation with plus and minus glyphs, the fonts of names,
// values, categories and titles, disabled items, the current cell; and the
// reactions to font, glyph and indent changes.
#include "itemlisteditor/LxItemListEditor.h"

#include "platform/controls/InplaceEdit.h"
#include "platform/runtime/Picture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {
// Width of the raised edge the grid draws inside a fixed cell.
constexpr int FixedEdgeWidth = 1;
} // namespace

void TLxCustomItemListEditor::DrawCell(int ACol, int ARow, const QRect& ARect,
                                       TGridDrawState AState) {
    using enum TGridDrawStateMember;
    QRect R = ARect;
    if (DefaultDrawing() && Canvas()) {
        QPainter& P = *Canvas();
        const TLxLogicalCell C = LogicalCell(ACol, ARow);
        const bool Current = ACol == Col() && ARow == Row();
        const bool HiddenSelection = Current && FHideSelection && !IsGridFocused();
        // An unfocused grid with HideSelection shows its current cell like
        // any other: clear the platform's highlight over the whole cell
        // before anything is drawn on it.
        if (HiddenSelection) P.fillRect(ARect, Color().ToQColor());

        const TFont* F = nullptr;
        QColor TextColor;
        if (TLxItemProp* Item = ItemAtCell(ACol, ARow, true)) {
            F = C.Col > 0 ? Item->GetValueColumnFont(C.Col - 1) : Item->Font();
            TextColor = F->Color().ToQColor();
            if (!Item->Enabled())
                TextColor = palette().color(QPalette::Disabled, QPalette::WindowText);
            if (C.Col == 0) {
                const int Level = Item->Level();
                if (Item->HasChildren() && Item->HasShownChildren()) {
                    R.setLeft(R.left() + Level * FIndent);
                    const TPicture* Glyph = Item->Expanded() ? FMinusGlyph.get() : FPlusGlyph.get();
                    if (Glyph && !Glyph->Empty())
                        P.drawImage(QPoint(GlyphLeft(ARect, Level, AState.Contains(gdFixed)),
                                           R.top() + (DefaultRowHeight() - Glyph->Height()) / 2),
                                    Glyph->Bitmap());
                    R.setLeft(R.left() + FIndent);
                } else {
                    R.setLeft(R.left() + (Level + 1) * FIndent);
                }
            }
        } else {
            F = C.Row < C.FixedRows ? static_cast<const TFont*>(FTitleCaptionFont.get())
                : C.Col > 0         ? static_cast<const TFont*>(FValueFont.get())
                                    : Font();
            TextColor = F->Color().ToQColor();
        }
        if (Current && !HiddenSelection && AState.Contains(gdSelected) &&
            (!AState.Contains(gdFocused) || Options().Contains(TGridOption::goDrawFocusSelected) ||
             Options().Contains(TGridOption::goRowSelect)))
            TextColor = palette().color(QPalette::Active, QPalette::HighlightedText);

        const QString Text = GetCellText(ACol, ARow);
        if (!Text.isEmpty() && R.width() > 0) {
            P.save();
            P.setClipRect(R, Qt::IntersectClip);
            P.setFont(F->ToQFont());
            P.setPen(TextColor);
            const QFontMetrics M(P.font());
            P.drawText(QPoint(R.left() + 2, R.top() + 2 + M.ascent()), Text);
            P.restore();
        }
    }
    TCustomDrawGrid::DrawCell(ACol, ARow, R, AState);
}

TFont* TLxCustomItemListEditor::GetCellValueFont(int ACol, int ARow) const {
    // A name being edited shows in the font it is painted in.
    const bool NameColumn = GetLogical(TLxLogicalValue::lvCol) == 0;
    if (TLxItemProp* Item = ItemAtCell(ACol, ARow, true))
        return NameColumn ? Item->Font()
                          : Item->GetValueColumnFont(GetLogical(TLxLogicalValue::lvCol) - 1);
    return NameColumn ? Font() : FValueFont.get();
}

int TLxCustomItemListEditor::GlyphLeft(const QRect& Cell, int Level, bool Fixed) const {
    const int Left = Cell.left() + Level * FIndent;
    // The grid draws a fixed cell's raised edge after the cell's content.
    return Fixed ? std::max(Left, Cell.left() + FixedEdgeWidth) : Left;
}

QRect TLxCustomItemListEditor::MeasureHintText(int MaxWidth, const QString& Text,
                                               const TFont* Font) const {
    const QFontMetrics M(Font ? Font->ToQFont() : font());
    int Flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    if (layoutDirection() == Qt::RightToLeft) Flags |= Qt::AlignRight;
    // Hint texts join lines with CR LF; measure them as the window shows them.
    QString Lines = Text;
    Lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRect Needed = M.boundingRect(QRect(0, 0, MaxWidth, 0), Flags, Lines);
    return QRect(0, 0, Needed.width() + 6, Needed.height() + 2);
}

bool TLxCustomItemListEditor::IsGridFocused() const {
    // The focus widget of the window (kept while the window is inactive):
    // the grid itself or a control inside it, such as its in-place editor.
    const QWidget* Focus = window()->focusWidget();
    if (!Focus) Focus = QApplication::focusWidget();
    for (const QWidget* W = Focus; W; W = W->parentWidget())
        if (W == this) return true;
    return false;
}

bool TLxCustomItemListEditor::RepaintAtBracketEnd() {
    // Inside an update bracket of Items (a load, a batch) the rows are
    // rebuilt when it ends: one repaint then stands for all asked for.
    if (!FItems || FItems->UpdateCount() == 0) return false;
    FRepaintAtBracketEnd = true;
    return true;
}

void TLxCustomItemListEditor::InvalidateAll() {
    if (RepaintAtBracketEnd()) return;
    Invalidate();
}

void TLxCustomItemListEditor::InvalidateItem(TLxItemProp* Item) {
    if (RepaintAtBracketEnd()) return;
    // Only a row in view needs painting, so only the rows in view are
    // searched: an edit costs the same however many rows there are.
    const bool Vertical = FOrientation == TLxGridOrientation::goVertical;
    const int First = Vertical ? TopRow() : LeftCol();
    // The last line in view may show only in part.
    const int Last = First + std::max(0, Vertical ? VisibleRowCount() : VisibleColCount());
    const int Fixed = GetLogical(TLxLogicalValue::lvFixedRows);
    for (int Line = First; Line <= Last; ++Line) {
        const int Row = Line - Fixed;
        if (Row < 0 || Row >= VisibleItemCount() || FRowMap.VisibleItems(Row) != Item) continue;
        if (Vertical)
            InvalidateRow(Line);
        else
            InvalidateCol(Line);
        return;
    }
}

// ---------------------------------------------------------------- settings

void TLxCustomItemListEditor::SetIndent(int Value) {
    if (Value == FIndent || Value < 0) return;
    FIndent = Value;
    Invalidate();
}

void TLxCustomItemListEditor::SetHideSelection(bool Value) {
    if (Value == FHideSelection) return;
    FHideSelection = Value;
    Invalidate();
}

void TLxCustomItemListEditor::SetValueFont(const TFont* Value) {
    FValueFont->Assign(Value);
}
void TLxCustomItemListEditor::SetCategoryFont(const TFont* Value) {
    FCategoryFont->Assign(Value);
}
void TLxCustomItemListEditor::SetTitleCaptionFont(const TFont* Value) {
    FTitleCaptionFont->Assign(Value);
}
void TLxCustomItemListEditor::SetPlusGlyph(const TPicture* Value) {
    FPlusGlyph->Assign(Value);
}
void TLxCustomItemListEditor::SetMinusGlyph(const TPicture* Value) {
    FMinusGlyph->Assign(Value);
}

// ---------------------------------------------------------------- font changes

void TLxCustomItemListEditor::FontChanged() {
    TCustomDrawGrid::FontChanged();
    // The delta fonts first, so that category items re-derive from the
    // category font as it now is, not as it was before this change.
    for (TLxCustomDeltaFont* F : {FTitleCaptionFont.get(), FCategoryFont.get(), FValueFont.get()})
        if (F) F->ApplyBase(Font());
    if (FItems)
        for (int I = 0; I < FItems->Count(); ++I)
            FItems->Items(I)->InheritFont(nullptr);
    // The grid gave its in-place editor its own font; the editor shows the
    // font of the cell it holds.
    if (TInplaceEdit* Edit = InplaceEditor(); Edit && Edit->isVisible())
        Edit->SetFont(GetCellValueFont(Col(), Row()));
    Invalidate();
}

void TLxCustomItemListEditor::ValueFontChanged() {
    if (FItems)
        for (int I = 0; I < FItems->Count(); ++I)
            FItems->Items(I)->InheritValueFont();
}

void TLxCustomItemListEditor::TitleCaptionFontChanged() {
    if (FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles)) Invalidate();
}

void TLxCustomItemListEditor::CategoryFontChanged() {
    if (FArrangeByCategory) Invalidate();
}
