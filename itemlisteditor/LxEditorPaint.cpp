// Cell painting: indentation with plus and minus glyphs, the fonts of names,
// values, categories and titles, disabled items, the current cell, the line
// separators (U+2028) of a value as marks on its one line; and the
// reactions to font, glyph and indent changes.
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/model/LxIniSyntax.h"

#include "platform/controls/InplaceEdit.h"
#include "platform/controls/TextStart.h"
#include "platform/runtime/Picture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {
// Width of the raised edge the grid draws inside a fixed cell.
constexpr int FixedEdgeWidth = 1;

// Draws Text from At on one line: its parts between line breaks
// (LxValueLineBreak) in the painter's pen, a mark in Mark for each.
void DrawOneLine(QPainter& P, QPoint At, QStringView Text, const QColor& Mark) {
    const QFontMetrics m(P.font());
    const QString mark = QString::fromUtf16(LxValueLineBreakMark);
    const QPen pen = P.pen();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= Text.size(); ++i) {
        if (i < Text.size() && Text[i] != LxValueLineBreak) continue;
        const QString part = Text.sliced(start, i - start).toString();
        P.drawText(At, part);
        At.rx() += m.horizontalAdvance(part);
        if (i == Text.size()) break;
        P.setPen(Mark);
        P.drawText(At, mark);
        P.setPen(pen);
        At.rx() += m.horizontalAdvance(mark);
        start = i + 1;
    }
}
} // namespace

void TLxCustomItemListEditor::DrawCell(int ACol, int ARow, const QRect& ARect,
                                       TGridDrawState AState) {
    using enum TGridDrawStateMember;
    QRect r = ARect;
    if (DefaultDrawing() && Canvas()) {
        QPainter& p = *Canvas();
        const TLxLogicalCell c = LogicalCell(ACol, ARow);
        const bool current = ACol == Col() && ARow == Row();
        const bool hiddenSelection = current && FHideSelection && !IsGridFocused();
        // An unfocused grid with HideSelection shows its current cell like
        // any other: clear the platform's highlight over the whole cell
        // before anything is drawn on it.
        if (hiddenSelection) p.fillRect(ARect, Color().ToQColor());

        const TFont* f = nullptr;
        QColor textColor;
        TLxRowLook look;
        if (TLxItemProp* item = ItemAtCell(ACol, ARow, true)) {
            f = c.Col > 0 ? item->GetValueColumnFont(c.Col - 1) : item->Font();
            textColor = f->Color().ToQColor();
            if (OnGetRowLook) OnGetRowLook(this, item, look);
            if (!item->Enabled() || look.Dimmed)
                textColor = palette().color(QPalette::Disabled, QPalette::WindowText);
            if (c.Col == 0) {
                const int level = item->Level();
                if (item->HasChildren() && item->HasShownChildren()) {
                    r.setLeft(r.left() + level * FIndent);
                    const TPicture* glyph = item->Expanded() ? FMinusGlyph.get() : FPlusGlyph.get();
                    if (glyph && !glyph->Empty())
                        p.drawImage(QPoint(GlyphLeft(ARect, level, AState.Contains(gdFixed)),
                                           r.top() + (DefaultRowHeight() - glyph->Height()) / 2),
                                    glyph->Bitmap());
                    r.setLeft(r.left() + FIndent);
                } else {
                    r.setLeft(r.left() + (level + 1) * FIndent);
                }
            }
        } else {
            f = c.Row < c.FixedRows ? static_cast<const TFont*>(FTitleCaptionFont.get())
                : c.Col > 0         ? static_cast<const TFont*>(FValueFont.get())
                                    : Font();
            textColor = f->Color().ToQColor();
        }
        if (current && !hiddenSelection && AState.Contains(gdSelected) &&
            (!AState.Contains(gdFocused) || Options().Contains(TGridOption::goDrawFocusSelected) ||
             Options().Contains(TGridOption::goRowSelect)))
            textColor = palette().color(HighlightGroup(), QPalette::HighlightedText);

        // What fits in the cell: a long value's start alone is laid out.
        const QString text = ShownTextStart(GetCellText(ACol, ARow));
        if (!text.isEmpty() && r.width() > 0) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
            QFont font = f->ToQFont();
            if (look.Strong && c.Col == 0) font.setBold(true);
            p.setFont(font);
            p.setPen(textColor);
            const QFontMetrics m(p.font());
            const QPoint at(r.left() + 2, r.top() + 2 + m.ascent());
            if (c.Col > 0 && text.contains(QChar(LxValueLineBreak))) {
                // A value over lines: its parts with marks between them,
                // dimmed unless the cell is drawn highlighted.
                const bool highlighted =
                    textColor == palette().color(QPalette::Active, QPalette::HighlightedText);
                DrawOneLine(p, at, text,
                            highlighted
                                ? textColor
                                : palette().color(QPalette::Disabled, QPalette::WindowText));
            } else {
                p.drawText(at, text);
            }
            p.restore();
        }
    }
    TCustomDrawGrid::DrawCell(ACol, ARow, r, AState);
}

TFont* TLxCustomItemListEditor::GetCellValueFont(int ACol, int ARow) const {
    // A name being edited shows in the font it is painted in.
    const bool nameColumn = GetLogical(TLxLogicalValue::lvCol) == 0;
    if (TLxItemProp* item = ItemAtCell(ACol, ARow, true))
        return nameColumn ? item->Font()
                          : item->GetValueColumnFont(GetLogical(TLxLogicalValue::lvCol) - 1);
    return nameColumn ? Font() : FValueFont.get();
}

int TLxCustomItemListEditor::GlyphLeft(const QRect& Cell, int Level, bool Fixed) const {
    const int left = Cell.left() + Level * FIndent;
    // The grid draws a fixed cell's raised edge after the cell's content.
    return Fixed ? std::max(left, Cell.left() + FixedEdgeWidth) : left;
}

QRect TLxCustomItemListEditor::MeasureHintText(int MaxWidth, const QString& Text,
                                               const TFont* Font) const {
    const QFontMetrics m(Font ? Font->ToQFont() : font());
    int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    if (layoutDirection() == Qt::RightToLeft) flags |= Qt::AlignRight;
    // Hint texts join lines with CR LF; measure them as the window shows them.
    QString lines = Text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRect needed = m.boundingRect(QRect(0, 0, MaxWidth, 0), flags, lines);
    return QRect(0, 0, needed.width() + 6, needed.height() + 2);
}

bool TLxCustomItemListEditor::CurrentCellHighlighted() const {
    return !FHideSelection || IsGridFocused();
}

bool TLxCustomItemListEditor::IsGridFocused() const {
    // The focus widget of the window (kept while the window is inactive):
    // the grid itself or a control inside it, such as its in-place editor.
    const QWidget* focus = window()->focusWidget();
    if (!focus) focus = QApplication::focusWidget();
    for (const QWidget* w = focus; w; w = w->parentWidget())
        if (w == this) return true;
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
    const bool vertical = FOrientation == TLxGridOrientation::goVertical;
    const int first = vertical ? TopRow() : LeftCol();
    // The last line in view may show only in part.
    const int last = first + std::max(0, vertical ? VisibleRowCount() : VisibleColCount());
    const int fixed = GetLogical(TLxLogicalValue::lvFixedRows);
    for (int line = first; line <= last; ++line) {
        const int row = line - fixed;
        if (row < 0 || row >= VisibleItemCount() || FRowMap.VisibleItems(row) != Item) continue;
        if (vertical)
            InvalidateRow(line);
        else
            InvalidateCol(line);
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
    RefreshCurrentCellLook();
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
    for (TLxCustomDeltaFont* f : {FTitleCaptionFont.get(), FCategoryFont.get(), FValueFont.get()})
        if (f) f->ApplyBase(Font());
    if (FItems)
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Items(i)->InheritFont(nullptr);
    // The grid gave its in-place editor its own font; the editor shows the
    // font of the cell it holds.
    if (TInplaceEdit* edit = InplaceEditor(); edit && edit->isVisible())
        edit->SetFont(GetCellValueFont(Col(), Row()));
    Invalidate();
}

void TLxCustomItemListEditor::ValueFontChanged() {
    if (FItems)
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Items(i)->InheritValueFont();
}

void TLxCustomItemListEditor::TitleCaptionFontChanged() {
    if (FDisplayOptions.Contains(TILEDisplayOption::doColumnTitles)) Invalidate();
}

void TLxCustomItemListEditor::CategoryFontChanged() {
    if (FArrangeByCategory) Invalidate();
}
