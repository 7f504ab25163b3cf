// Painting of the grid: only the cells in view, then the grid lines and the
// feedback of a sizing or moving drag.
#include "platform/controls/Grids.h"

#include "platform/controls/InplaceEdit.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
// Clears the grid's canvas pointer on every exit path, DrawCell may raise.
struct TCanvasScope {
    // Slot is a reference to the grid's own pointer member, so the destructor writes back into the
    // grid itself and not into a copy.
    QPainter*& Slot;
    TCanvasScope(QPainter*& ASlot, QPainter* Painter) : Slot(ASlot) { Slot = Painter; }
    ~TCanvasScope() { Slot = nullptr; }
};

// Mixes A toward B channel by channel, so T 0 gives A and T 1 gives B. With T 0.18, a white base
// and black text give 1 - 0.18 = 0.82 in each channel, a light grey. QColor::fromRgbF gets no
// alpha here, so the result is opaque.
QColor Blend(const QColor& A, const QColor& B, double T) {
    return QColor::fromRgbF(A.redF() + (B.redF() - A.redF()) * T,
                            A.greenF() + (B.greenF() - A.greenF()) * T,
                            A.blueF() + (B.blueF() - A.blueF()) * T);
}
} // namespace

// Paints on the viewport, which holds the cells, and passes only the damaged rectangle so that
// Paint can skip the cells outside it.
void TCustomDrawGrid::paintEvent(QPaintEvent* Event) {
    QPainter painter(viewport());
    Paint(painter, Event->rect());
}

// The order matters: the background beside the grid, then the cells, then the lines in the gaps
// between them, and the drag feedback last so that nothing covers it.
void TCustomDrawGrid::Paint(QPainter& Painter, const QRect& Dirty) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const QColor background = FColor.ToQColor();

    // Area right of and below the cells.
    const QRect client = viewport()->rect();
    // Fills everything right of the grid over the full height of the view.
    Painter.fillRect(
        QRect(info.Horz.GridBoundary, 0, client.width() - info.Horz.GridBoundary, client.height()),
        background);
    // Below the grid this goes only as wide as the grid, because the corner to the right of it was
    // already filled above.
    Painter.fillRect(QRect(0, info.Vert.GridBoundary, info.Horz.GridBoundary,
                           client.height() - info.Vert.GridBoundary),
                     background);

    // Rows in view: the fixed ones, then from TopRow on; likewise columns.
    auto cellsInView = [this](const TGridAxisDrawInfo& a, bool Horz) {
        // pos is the start of each cell, with the line after the previous cell added. Fixed widths
        // 64 and a line width of 1 put the next cell at 65.
        std::vector<std::pair<int, int>> cells; // index, start
        int pos = 0;
        // A cell whose start is still before GridBoundary is kept even if it is only partly in
        // view; the walk stops at the first cell that starts at or beyond it.
        for (int i = 0; i < a.FixedCellCount && pos < a.GridBoundary; ++i) {
            cells.emplace_back(i, pos);
            pos += Extent(Horz, i) + a.EffectiveLineWidth;
        }
        for (int i = a.FirstGridCell; i < a.GridCellCount && pos < a.GridBoundary; ++i) {
            cells.emplace_back(i, pos);
            pos += Extent(Horz, i) + a.EffectiveLineWidth;
        }
        return cells;
    };
    const auto cols = cellsInView(info.Horz, true);
    const auto rows = cellsInView(info.Vert, false);

    for (const auto& [row, y] : rows) {
        const int h = RowHeights(row);
        // A row counts together with the line below it. QRect::bottom() is inclusive, so a row
        // starting on the last dirty pixel is still painted.
        if (y > Dirty.bottom() || y + h + info.Vert.EffectiveLineWidth <= Dirty.top()) continue;
        for (const auto& [col, x] : cols) {
            const QRect rect(x, y, ColWidths(col), h);
            // The cell grows by its trailing lines, the same as the row test above, so a dirty
            // area that touches only a cell's line still repaints that cell.
            if (!rect.adjusted(0, 0, info.Horz.EffectiveLineWidth, info.Vert.EffectiveLineWidth)
                     .intersects(Dirty))
                continue;
            PaintCell(Painter, col, row, rect);
        }
    }
    // Lines are drawn after every cell, so a DrawCell that paints past its rectangle cannot hide
    // them; the painter's clip keeps the lines inside the damaged area.
    DrawLines(Painter, info);

    // Feedback of a drag in progress.
    const QColor mark = palette().color(QPalette::Text);
    // Sizing feedback is a 2-pixel bar that starts one pixel before FSizingPos and covers only the
    // grid's extent, not the empty area beyond it.
    if (FGridState == TGridState::gsColSizing)
        Painter.fillRect(QRect(FSizingPos - 1, 0, 2, info.Vert.GridBoundary), mark);
    else if (FGridState == TGridState::gsRowSizing)
        Painter.fillRect(QRect(0, FSizingPos - 1, info.Horz.GridBoundary, 2), mark);
    else if (FGridState == TGridState::gsRowMoving && FMovePos >= 0) {
        // The target row is measured in the first scrollable column. CellRect gives an invalid
        // rectangle when that row is out of view, and then no marker is drawn.
        const QRect r = CellRect(FCols.Fixed(), FMovePos);
        if (r.isValid()) Painter.fillRect(QRect(0, r.top() - 1, info.Horz.GridBoundary, 2), mark);
    } else if (FGridState == TGridState::gsColMoving && FMovePos >= 0) {
        const QRect r = CellRect(FMovePos, FRows.Fixed());
        if (r.isValid()) Painter.fillRect(QRect(r.left() - 1, 0, 2, info.Vert.GridBoundary), mark);
    }
}

void TCustomDrawGrid::PaintCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect) {
    using enum TGridDrawStateMember;
    using enum TGridOption;
    // Fixed cells get only gdFixed below, so focus and selection are never shown on them.
    const bool fixed = IsFixed(ACol, ARow);
    const bool current = ACol == FCurrent.X && ARow == FCurrent.Y;
    // The editor covers its cell; nothing to paint under it.
    if (current && FInplaceEdit && FInplaceCol == ACol && FInplaceRow == ARow &&
        FInplaceEdit->isVisible())
        return;

    TGridDrawState state;
    if (fixed) {
        state.Include(gdFixed);
    } else {
        if (current && IsActiveControl()) state.Include(gdFocused);
        if (Selection().Contains(ACol, ARow)) state.Include(gdSelected);
    }

    const QPalette& pal = palette();
    // A selected cell is highlighted unless it is the focused cell. goDrawFocusSelected or
    // goRowSelect highlight the focused cell too; otherwise it keeps its normal colours and gets
    // the dotted frame below.
    const bool highlight = state.Contains(gdSelected) &&
                           (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) ||
                            FOptions.Contains(goRowSelect));
    QColor fill = fixed ? FFixedColor.ToQColor() : FColor.ToQColor();
    QColor text = FFont->Color().ToQColor();
    if (highlight) {
        const QPalette::ColorGroup group = HighlightGroup();
        fill = pal.color(group, QPalette::Highlight);
        text = pal.color(group, QPalette::HighlightedText);
    }

    // The clip, font, pen and brush set for DrawCell are undone by restore, so they do not leak
    // into the next cell or into the bevel drawn afterwards.
    Painter.save();
    Painter.setClipRect(Rect);
    Painter.setFont(font());
    Painter.setPen(text);
    Painter.setBrush(fill);
    // With default drawing off, the cell is not filled first: DrawCell gets an unpainted area,
    // with the pen and brush already set.
    if (FDefaultDrawing) Painter.fillRect(Rect, fill);
    {
        // FCanvas points at this painter only while DrawCell runs.
        TCanvasScope scope(FCanvas, &Painter);
        DrawCell(ACol, ARow, Rect, state);
    }
    Painter.restore();

    // The bevel and the focus frame belong to default drawing only.
    if (!FDefaultDrawing) return;
    if (fixed) {
        // Raised look of the fixed cells.
        Painter.save();
        // The top and left edges are light and the bottom and right edges mid-toned, drawn on the
        // cell's own edge pixels inside the clip.
        Painter.setPen(pal.color(QPalette::Light));
        Painter.drawLine(Rect.topLeft(), Rect.topRight());
        Painter.drawLine(Rect.topLeft(), Rect.bottomLeft());
        Painter.setPen(pal.color(QPalette::Mid));
        Painter.drawLine(Rect.bottomLeft(), Rect.bottomRight());
        Painter.drawLine(Rect.topRight(), Rect.bottomRight());
        Painter.restore();
    } else if (state.Contains(gdFocused) && !FOptions.Contains(goRowSelect) &&
               !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor))) {
        // A dotted frame inside the current cell.
        Painter.save();
        // A cosmetic pen stays 1 pixel wide under any transform. The rectangle is shrunk by 1
        // because drawRect with a 1-pixel pen reaches one pixel past width and height.
        QPen pen(text, 1, Qt::DotLine);
        pen.setCosmetic(true);
        Painter.setPen(pen);
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
        Painter.restore();
    }
}

QPalette::ColorGroup TCustomDrawGrid::HighlightGroup() const {
    // The highlight turns to the inactive colours when focus is neither on the grid nor in one of
    // its children, such as the editor.
    return IsActiveControl() ? QPalette::Active : QPalette::Inactive;
}

bool TCustomDrawGrid::CurrentCellHighlighted() const {
    return true;
}

void TCustomDrawGrid::RefreshCurrentCellLook() {
    // Repaints the whole viewport rather than one cell, and lets the editor update its own
    // selection colours.
    viewport()->update();
    if (FInplaceEdit) FInplaceEdit->RefreshSelectionLook();
}

void TCustomDrawGrid::DrawLines(QPainter& Painter, const TGridDrawInfo& Info) {
    using enum TGridOption;
    const QPalette& pal = palette();
    // The line between ordinary cells is the cell colour moved 18% toward the text colour, so it
    // follows both settings.
    const QColor cellLine = Blend(FColor.ToQColor(), pal.color(QPalette::Text), 0.18);
    const QColor fixedLine = pal.color(QPalette::Dark);
    const QColor background = FColor.ToQColor();
    const QColor fixedBackground = FFixedColor.ToQColor();

    // Vertical lines after each column, horizontal lines after each row; a
    // line the options switch off leaves its gap in the cells' colour.
    auto paintAxis = [&](const TGridAxisDrawInfo& a, const TGridAxisDrawInfo& other, bool Horz) {
        // The width is 0 when the options turn off both kinds of line on this axis, and then there
        // is no gap to fill.
        const int lw = a.EffectiveLineWidth;
        if (lw <= 0) return;
        // Horz walks columns, whose separators are vertical lines, so the vertical options apply
        // to it.
        const bool fixedOn = FOptions.Contains(Horz ? goFixedVertLine : goFixedHorzLine);
        const bool cellOn = FOptions.Contains(Horz ? goVertLine : goHorzLine);
        auto line = [&](int pos, int from, int to, const QColor& c) {
            // Empty spans are skipped, for example the fixed band when the other axis has no fixed
            // cells and FixedBoundary is 0.
            if (to <= from) return;
            if (Horz)
                Painter.fillRect(QRect(pos, from, lw, to - from), c);
            else
                Painter.fillRect(QRect(from, pos, to - from, lw), c);
        };
        auto paintLine = [&](int pos, bool fixedCell) {
            // Across the fixed band of the other axis the line is a fixed
            // line; across the scrollable cells it is a fixed line only
            // beside fixed cells.
            line(pos, 0, other.FixedBoundary, fixedOn ? fixedLine : fixedBackground);
            // An option that is off still fills the gap, in the fixed or cell background, because
            // the cells do not cover their lines.
            const QColor rest = fixedCell ? (fixedOn ? fixedLine : fixedBackground)
                                          : (cellOn ? cellLine : background);
            line(pos, other.FixedBoundary, other.GridBoundary, rest);
        };
        // Same walk as the one that places the cells, but the cell's extent is added before the
        // line, so each line sits at its cell's trailing edge. Widths 64 and a line width of 1
        // draw the first line at 64 and start the next cell at 65.
        int pos = 0;
        for (int i = 0; i < a.FixedCellCount && pos < a.GridBoundary; ++i) {
            pos += Extent(Horz, i);
            paintLine(pos, true);
            pos += lw;
        }
        for (int i = a.FirstGridCell; i < a.GridCellCount && pos < a.GridBoundary; ++i) {
            pos += Extent(Horz, i);
            paintLine(pos, false);
            pos += lw;
        }
    };
    paintAxis(Info.Horz, Info.Vert, true);
    paintAxis(Info.Vert, Info.Horz, false);
}
