// Counts, sizes, geometry, current cell and the in-place editor life cycle.
#include "platform/controls/Grids.h"

#include "platform/controls/GridAccessible.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>

namespace {
// Every misuse reported through this raises EInvalidOperation carrying the translated message; it
// never returns.
[[noreturn]] void GridError(const char* Message) {
    throw EInvalidOperation(RtlConsts::Tr(Message));
}

// Copies a widget font's family, size and style into F (one change report
// at most); F keeps its colour, which a widget font does not carry.
void AssignWidgetFont(TFont& F, const QFont& Q) {
    // Starting from a copy of F keeps every attribute the code below does not set.
    TFont t;
    t.Assign(&F);
    t.SetName(Q.family());
    // Point size is preferred. A font sized in pixels sets a negative height of that many pixels
    // instead, and with neither set the size stays as it was.
    if (Q.pointSize() > 0)
        t.SetSize(Q.pointSize());
    else if (Q.pixelSize() > 0)
        t.SetHeight(-Q.pixelSize());
    // The style is built from nothing, so a flag that is off in Q is cleared in F too.
    TFontStyles style;
    if (Q.bold()) style.Include(TFontStyle::fsBold);
    if (Q.italic()) style.Include(TFontStyle::fsItalic);
    if (Q.underline()) style.Include(TFontStyle::fsUnderline);
    if (Q.strikeOut()) style.Include(TFontStyle::fsStrikeOut);
    t.SetStyle(style);
    F.Assign(&t);
}

// Counts a font matching step for as long as it lives.
struct TSyncScope {
    // The reference is the grid's own counter; scopes can nest and raise it further. Code that
    // sees it above zero knows the font change came from the grid's own syncing.
    int& Count;
    explicit TSyncScope(int& ACount) : Count(ACount) { ++Count; }
    ~TSyncScope() { --Count; }
};

} // namespace

TCustomDrawGrid::TCustomDrawGrid(QWidget* Parent)
    : QAbstractScrollArea(Parent), FColor(TColor::System(QPalette::Base)),
      FFixedColor(TColor::System(QPalette::Button)), FFont(std::make_unique<TFont>()) {
    using enum TGridOption;
    // By default all four kinds of grid line are on and range selection is allowed.
    FOptions = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

    // ParentFont: the font comes from the parent (or the application).
    AssignWidgetFont(*FFont, font());
    // The handler is hooked after the first copy, so that copy does not run FontObjectChanged.
    FFont->OnChange = [this](TObject*) { FontObjectChanged(); };
    InstallGridAccessibility();

    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // The viewport is neither auto-filled nor cleared, so Paint must cover every pixel; it does
    // this with the cells plus the background fill beside the grid.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(1);
        // Without tracking, the bar's value, and with it scrollContentsBy, changes only when the
        // thumb is released. SetOptions switches tracking on for goThumbTracking.
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    // Sets the bars' range from the start so that their values match FTopLeft.
    UpdateScrollRange();
}

TCustomDrawGrid::~TCustomDrawGrid() {
    // A derived grid is already gone: no hook of the grid may run from here
    // on. The editor is deleted without moving the focus first, which would
    // run the editor's focus hooks against the destroyed derived grid.
    FDestroying = true;
    // FDestroying makes UpdateText do nothing, so no text is handed back. Clearing the cell before
    // delete means any code reached during deletion sees an editor without a cell.
    if (FInplaceEdit) {
        FInplaceCol = FInplaceRow = -1;
        delete FInplaceEdit;
        FInplaceEdit = nullptr;
    }
}

// --- Counts and sizes ------------------------------------------------------
// Columns and rows are one TGridAxis each; every setter below works on either
// through the same code.

void TCustomDrawGrid::SetAxisCount(bool Horz, int Value) {
    // SetCount returns false when nothing changed, and then nothing is recalculated.
    if (!Axis(Horz).SetCount(Value)) return;
    SizeChanged();
    AccessibleCellsChanged();
}

void TCustomDrawGrid::SetAxisFixed(bool Horz, int Value) {
    TGridAxis& axis = Axis(Horz);
    // At least one scrollable cell must remain: with 5 rows, 0 to 4 fixed rows are allowed and 5
    // raises an error.
    if (Value < 0) GridError(RtlConsts::SGridIndexOutOfRange);
    if (Value >= axis.Count())
        GridError(Horz ? RtlConsts::SFixedColTooBig : RtlConsts::SFixedRowTooBig);
    // A change of the fixed count also moves the top-left to the first scrollable cell, whatever
    // it was before.
    if (!axis.SetFixed(Value)) return;
    (Horz ? FTopLeft.X : FTopLeft.Y) = Value;
    SizeChanged();
    AccessibleCellsChanged();
}

void TCustomDrawGrid::SetAxisSize(bool Horz, int Index, int Value) {
    TGridAxis& axis = Axis(Horz);
    if (Index < 0 || Index >= axis.Count()) GridError(RtlConsts::SGridIndexOutOfRange);
    if (!axis.SetSize(Index, Value)) return;
    SizeChanged();
    // SizeChanged runs before the hook, so an override already sees the clamped current cell and
    // top-left.
    AxisSizesChanged(Horz);
}

void TCustomDrawGrid::SetAxisDefaultSize(bool Horz, int Value) {
    if (!Axis(Horz).SetDefaultSize(Value)) return;
    SizeChanged();
    AxisSizesChanged(Horz);
}

void TCustomDrawGrid::AxisSizesChanged(bool Horz) {
    if (Horz)
        ColWidthsChanged();
    else
        RowHeightsChanged();
}

void TCustomDrawGrid::SetColCount(int Value) {
    SetAxisCount(true, Value);
}

void TCustomDrawGrid::SetRowCount(int Value) {
    SetAxisCount(false, Value);
}

void TCustomDrawGrid::SetFixedCols(int Value) {
    SetAxisFixed(true, Value);
}

void TCustomDrawGrid::SetFixedRows(int Value) {
    SetAxisFixed(false, Value);
}

void TCustomDrawGrid::SetColWidths(int Index, int Value) {
    SetAxisSize(true, Index, Value);
}

void TCustomDrawGrid::SetRowHeights(int Index, int Value) {
    SetAxisSize(false, Index, Value);
}

void TCustomDrawGrid::SetDefaultColWidth(int Value) {
    SetAxisDefaultSize(true, Value);
}

void TCustomDrawGrid::SetDefaultRowHeight(int Value) {
    SetAxisDefaultSize(false, Value);
}

void TCustomDrawGrid::SetGridLineWidth(int Value) {
    // Negative widths become 0.
    Value = std::max(0, Value);
    if (FGridLineWidth == Value) return;
    FGridLineWidth = Value;
    SizeChanged();
}

int TCustomDrawGrid::LineWidth(bool Horz) const {
    using enum TGridOption;
    // One width serves both fixed and cell lines on an axis. It is 0 only when both are off, and
    // then the cells close up with no gap.
    const bool lines = Horz ? (FOptions.Contains(goVertLine) || FOptions.Contains(goFixedVertLine))
                            : (FOptions.Contains(goHorzLine) || FOptions.Contains(goFixedHorzLine));
    return lines ? FGridLineWidth : 0;
}

int TCustomDrawGrid::GridWidth() const {
    return FCols.Extent(LineWidth(true));
}

int TCustomDrawGrid::GridHeight() const {
    return FRows.Extent(LineWidth(false));
}

// --- Options and look --------------------------------------------------------

void TCustomDrawGrid::SetOptions(TGridOptions Value) {
    using enum TGridOption;
    // Row selection and an always-shown editor exclude each other. The flag is dropped before the
    // equality test, so a value that differs only in that flag counts as no change.
    if (Value.Contains(goRowSelect)) Value.Exclude(goAlwaysShowEditor);
    if (Value == FOptions) return;
    const TGridOptions old = FOptions;
    FOptions = Value;
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->setTracking(Value.Contains(goThumbTracking));
    // Without range selection the anchor collapses onto the current cell.
    if (!Value.Contains(goRangeSelect)) FAnchor = FCurrent;
    // Line widths depend on the line options, so the whole geometry is recalculated.
    SizeChanged();
    // An editor shown only because of goAlwaysShowEditor is hidden when that option goes away, as
    // it is when editing is off or row selection is on.
    if (Value.Contains(goAlwaysShowEditor))
        ShowEditor();
    else if (!Value.Contains(goEditing) || Value.Contains(goRowSelect) ||
             old.Contains(goAlwaysShowEditor))
        HideEditor();
    viewport()->update();
}

void TCustomDrawGrid::SetColor(const TColor& Value) {
    if (FColor == Value) return;
    FColor = Value;
    viewport()->update();
}

void TCustomDrawGrid::SetFixedColor(const TColor& Value) {
    if (FFixedColor == Value) return;
    FFixedColor = Value;
    viewport()->update();
}

void TCustomDrawGrid::SetFont(const TFont* Value) {
    // When the font changes, Assign reports it through OnChange to FontObjectChanged, which
    // already makes the font the control's own.
    FFont->Assign(Value);
    // Even an equal font is the control's own from now on.
    SetParentFont(false);
}

void TCustomDrawGrid::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (!Value) {
        ApplyOwnFont();
        return;
    }
    {
        // An empty font lets the widget inherit every attribute again.
        TSyncScope scope(FSyncingFont);
        // Done inside the scope so that WidgetFontChanged ignores this change; TakeWidgetFont then
        // copies the inherited font back into FFont.
        QWidget::setFont(QFont());
    }
    TakeWidgetFont();
}

void TCustomDrawGrid::FontObjectChanged() {
    // A change with the counter at zero came from outside, through the font object, and not from
    // TakeWidgetFont.
    if (FSyncingFont == 0) {
        // A change made through Font: the control's own font from now on.
        FParentFont = false;
        ApplyOwnFont();
    }
    // The editor always follows the widget font, whether the grid's own font or an inherited one.
    if (FInplaceEdit) FInplaceEdit->setFont(font());
    viewport()->update();
    FontChanged();
}

void TCustomDrawGrid::WidgetFontChanged() {
    // Changes the grid makes itself are ignored here, which keeps ApplyOwnFont and TakeWidgetFont
    // from calling each other.
    if (FSyncingFont > 0) return;
    // QWidget::setFont from outside sets the control's own font, like Font.
    if (FParentFont && testAttribute(Qt::WA_SetFont)) FParentFont = false;
    TakeWidgetFont();
    // The copied font goes back to the widget, normalised to what FFont can hold.
    if (!FParentFont) ApplyOwnFont();
}

void TCustomDrawGrid::ApplyOwnFont() {
    TSyncScope scope(FSyncingFont);
    QWidget::setFont(FFont->ToQFont());
}

void TCustomDrawGrid::TakeWidgetFont() {
    TSyncScope scope(FSyncingFont);
    AssignWidgetFont(*FFont, font());
}

// ---------------------------------------------------------------- control settings

TBorderStyle TCustomDrawGrid::BorderStyle() const {
    // Any frame shape other than NoFrame reads as a single border.
    return frameShape() == QFrame::NoFrame ? TBorderStyle::bsNone : TBorderStyle::bsSingle;
}

void TCustomDrawGrid::SetBorderStyle(TBorderStyle Value) {
    if (Value == BorderStyle()) return;
    if (Value == TBorderStyle::bsNone)
        setFrameStyle(QFrame::NoFrame);
    else
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

bool TCustomDrawGrid::Visible() const {
    // The control counts as visible unless it was explicitly hidden: a widget never explicitly
    // shown or hidden counts as visible.
    return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
}

namespace {
// The child controls of Parent in the order the keyboard focus visits them.
std::vector<QWidget*> TabSiblings(QWidget* Parent) {
    std::vector<QWidget*> result;
    // Without a parent there are no siblings, and TabOrder then reports -1.
    if (!Parent) return result;
    const auto children = Parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The focus chain is a ring through the whole window.
    for (QWidget* w = Parent->nextInFocusChain(); w && w != Parent; w = w->nextInFocusChain()) {
        // Only direct, non-window children are kept, each once, in the order the chain meets them.
        if (w->parentWidget() == Parent && !w->isWindow() &&
            std::find(result.begin(), result.end(), w) == result.end())
            result.push_back(w);
        // Stops once every child has been found. Children that never appear in the chain leave the
        // loop to go the full ring.
        if (result.size() == static_cast<size_t>(children.size())) break;
    }
    return result;
}
} // namespace

int TCustomDrawGrid::TabOrder() const {
    const auto order = TabSiblings(parentWidget());
    const auto it = std::find(order.begin(), order.end(), this);
    // -1 when the grid is not among the siblings.
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void TCustomDrawGrid::SetTabOrder(int Value) {
    auto order = TabSiblings(parentWidget());
    const auto it = std::find(order.begin(), order.end(), this);
    // A negative value is ignored.
    if (Value < 0 || it == order.end()) return;
    order.erase(it);
    // A position past the end puts the grid last: with 3 siblings, 10 becomes min(10, 2) = 2 once
    // the grid is removed.
    order.insert(order.begin() + std::min<size_t>(Value, order.size()), this);
    // Chains every neighbouring pair, so the whole order is rebuilt and not only the grid's place
    // in it.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

QMenu* TCustomDrawGrid::PopupMenu() const {
    return FPopupMenu;
}

void TCustomDrawGrid::SetPopupMenu(QMenu* Value) {
    // Only the pointer is stored; the grid does not take ownership of the menu.
    FPopupMenu = Value;
}

void TCustomDrawGrid::SetDefaultDrawing(bool Value) {
    if (FDefaultDrawing == Value) return;
    FDefaultDrawing = Value;
    viewport()->update();
}

void TCustomDrawGrid::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    const bool h = Value == TScrollStyle::ssHorizontal || Value == TScrollStyle::ssBoth;
    const bool v = Value == TScrollStyle::ssVertical || Value == TScrollStyle::ssBoth;
    // A bar that is allowed appears only as needed; ssNone turns both off.
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// --- Geometry ------------------------------------------------------------------

int TCustomDrawGrid::ClientWidth() const {
    return viewport()->width();
}

int TCustomDrawGrid::ClientHeight() const {
    return viewport()->height();
}

// Fills the layout of one axis for painting and hit testing: where the fixed band ends, which cell
// is the last one wholly in view, and where the drawn cells end.
void TCustomDrawGrid::CalcAxis(TGridAxisDrawInfo& A, bool Horz) const {
    A.EffectiveLineWidth = LineWidth(Horz);
    A.FixedCellCount = Horz ? FCols.Fixed() : FRows.Fixed();
    A.GridCellCount = Horz ? FCols.Count() : FRows.Count();
    A.FirstGridCell = Horz ? FTopLeft.X : FTopLeft.Y;
    A.GridExtent = Horz ? ClientWidth() : ClientHeight();
    // The function captures this grid, so it must not be called after the grid is gone.
    A.GetExtent = [this, Horz](int Index) { return Extent(Horz, Index); };
    const int lw = A.EffectiveLineWidth;
    int pos = 0;
    for (int i = 0; i < A.FixedCellCount; ++i)
        pos += Extent(Horz, i) + lw;
    A.FixedBoundary = pos;
    A.GridBoundary = pos;
    A.FullVisBoundary = pos;
    // Every boundary starts at the end of the fixed band, and the last fully visible cell starts
    // at FirstGridCell even when not even that one fits.
    A.LastFullVisibleCell = A.FirstGridCell;
    if (Axis(Horz).Uniform()) {
        // Cells of one size: no walk over them, whatever their number.
        const int step = Axis(Horz).DefaultSize() + lw;
        const int rows = A.GridCellCount - A.FirstGridCell;
        if (step <= 0 || rows <= 0) return;
        // The line after the last cell may fall outside the view, hence the + lw. An extent of
        // 200, lw 1, fixed band 65 and size 24 give step 25 and room 136. Then full is 5, the last
        // full cell is FirstGridCell + 4, and FullVisBoundary is 190.
        const int room = A.GridExtent + lw - pos;
        const int full = std::clamp(room / step, 0, rows);
        if (full > 0) {
            A.LastFullVisibleCell = A.FirstGridCell + full - 1;
            A.FullVisBoundary = pos + full * step;
        }
        // When cells remain beyond the full ones, a partial cell reaches the edge of the view;
        // otherwise the grid ends after the last cell's line.
        A.GridBoundary = full < rows ? A.GridExtent : pos + full * step;
        return;
    }
    for (int i = A.FirstGridCell; i < A.GridCellCount; ++i) {
        pos += Extent(Horz, i) + lw;
        // The cell does not fit even without its own trailing line. It is drawn cut off, so the
        // grid reaches the view edge, and it is not counted as fully visible.
        if (pos > A.GridExtent + lw) {
            A.GridBoundary = A.GridExtent;
            return;
        }
        A.LastFullVisibleCell = i;
        A.FullVisBoundary = pos;
        A.GridBoundary = pos;
    }
}

void TCustomDrawGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) const {
    CalcAxis(DrawInfo.Horz, true);
    CalcAxis(DrawInfo.Vert, false);
}

// Returns the pixel start of a cell on one axis, or -1 when the index is out of range, scrolled
// away under the fixed band, or starting at or past the view's edge.
int TCustomDrawGrid::CellStart(bool Horz, int Index) const {
    const int fixed = Horz ? FCols.Fixed() : FRows.Fixed();
    const int first = Horz ? FTopLeft.X : FTopLeft.Y;
    const int count = Horz ? FCols.Count() : FRows.Count();
    const int extent = Horz ? ClientWidth() : ClientHeight();
    const int lw = LineWidth(Horz);
    if (Index < 0 || Index >= count) return -1;
    int pos = 0;
    for (int i = 0; i < std::min(Index, fixed); ++i)
        pos += Extent(Horz, i) + lw;
    if (Index < fixed) return pos;
    if (Index < first) return -1;
    if (Axis(Horz).Uniform()) {
        // long long because the offset times the step can exceed int for very large counts.
        const long long start =
            pos + static_cast<long long>(Index - first) * (Axis(Horz).DefaultSize() + lw);
        return start < extent ? static_cast<int>(start) : -1;
    }
    for (int i = first; i < Index; ++i) {
        pos += Extent(Horz, i) + lw;
        if (pos >= extent) return -1;
    }
    return pos < extent ? pos : -1;
}

QRect TCustomDrawGrid::CellRect(int ACol, int ARow) const {
    const int x = CellStart(true, ACol);
    const int y = CellStart(false, ARow);
    // An empty QRect when either axis is out of view; callers test isValid.
    if (x < 0 || y < 0) return QRect();
    return QRect(x, y, ColWidths(ACol), RowHeights(ARow));
}

TGridCoord TCustomDrawGrid::MouseCoord(int X, int Y) const {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    auto axisCoord = [this](const TGridAxisDrawInfo& a, bool Horz, int P) {
        // The walk adds each line with its cell, so a pixel on a cell's trailing line belongs to
        // that cell.
        if (P < 0 || P >= a.GridBoundary) return -1;
        const int lw = a.EffectiveLineWidth;
        int pos = 0;
        for (int i = 0; i < a.FixedCellCount; ++i) {
            pos += Extent(Horz, i) + lw;
            if (P < pos) return i;
        }
        if (Axis(Horz).Uniform()) {
            const int step = Axis(Horz).DefaultSize() + lw;
            if (step <= 0) return -1;
            // Plain division: with a fixed band ending at 65 and step 25, P 100 gives (100 - 65) /
            // 25 = 1, so cell FirstGridCell + 1.
            const int i = a.FirstGridCell + (P - pos) / step;
            return i < a.GridCellCount ? i : -1;
        }
        for (int i = a.FirstGridCell; i < a.GridCellCount; ++i) {
            pos += Extent(Horz, i) + lw;
            if (P < pos) return i;
        }
        return -1;
    };
    TGridCoord c{axisCoord(info.Horz, true, X), axisCoord(info.Vert, false, Y)};
    // When either axis misses, both come back as the default coordinate, never half a cell.
    if (c.X < 0 || c.Y < 0) return TGridCoord{};
    return c;
}

void TCustomDrawGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

int TCustomDrawGrid::VisibleRowCount() const {
    TGridAxisDrawInfo a;
    CalcAxis(a, false);
    // LastFullVisibleCell starts at FirstGridCell, so the count is never below 1, even when no row
    // fits wholly.
    return a.LastFullVisibleCell - a.FirstGridCell + 1;
}

int TCustomDrawGrid::VisibleColCount() const {
    TGridAxisDrawInfo a;
    CalcAxis(a, true);
    return a.LastFullVisibleCell - a.FirstGridCell + 1;
}

// Returns the largest top-left index for which the cells from it to the last one fill the view.
// Uniform: room 136, step 25, 20 cells and 1 fixed give fit 5, so 15, and cells 15 to 19 are
// shown.
int TCustomDrawGrid::MaxTopLeft(bool Horz) const {
    const int fixed = Horz ? FCols.Fixed() : FRows.Fixed();
    const int count = Horz ? FCols.Count() : FRows.Count();
    const int lw = LineWidth(Horz);
    int room = (Horz ? ClientWidth() : ClientHeight()) + lw;
    for (int i = 0; i < fixed; ++i)
        room -= Extent(Horz, i) + lw;
    if (Axis(Horz).Uniform()) {
        const int step = Axis(Horz).DefaultSize() + lw;
        // When not even one step fits, fit is still 1, so the last cell alone can be scrolled to.
        const int fit = step > 0 ? std::max(1, room / step) : count;
        // The upper bound keeps hi at least lo, which std::clamp requires, even when count does
        // not exceed fixed.
        return std::clamp(count - fit, fixed, std::max(fixed, count - 1));
    }
    int i = count - 1;
    int used = Extent(Horz, i) + lw;
    // The last cell always counts, even if it is wider than the room; earlier cells are added
    // while they still fit whole.
    while (i > fixed && used + Extent(Horz, i - 1) + lw <= room) {
        --i;
        used += Extent(Horz, i) + lw;
    }
    return std::max(fixed, i);
}

// --- Scrolling ------------------------------------------------------------------

void TCustomDrawGrid::SetTopRow(int Value) {
    MoveTopLeft(FTopLeft.X, Value);
}

void TCustomDrawGrid::SetLeftCol(int Value) {
    MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomDrawGrid::MoveTopLeft(int ALeft, int ATop) {
    // Both indices are kept between the first scrollable cell and MaxTopLeft, so a scroll can
    // never leave empty space after the last cell.
    ALeft = std::clamp(ALeft, FCols.Fixed(), MaxTopLeft(true));
    ATop = std::clamp(ATop, FRows.Fixed(), MaxTopLeft(false));
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
    FTopLeft = {ALeft, ATop};
    // Bars, editor and repaint are brought up to date before the hook runs, so TopLeftChanged sees
    // a consistent grid.
    UpdateScrollRange();
    PlaceEditorIfShown();
    viewport()->update();
    TopLeftChanged();
}

void TCustomDrawGrid::UpdateScrollRange() {
    // Setting range and value can make Qt call scrollContentsBy; the counter makes that call do
    // nothing instead of moving the top-left again.
    ++FUpdatingScroll;
    QScrollBar* v = verticalScrollBar();
    v->setRange(FRows.Fixed(), MaxTopLeft(false));
    // A page is the number of rows in view, at least 1.
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setValue(FTopLeft.Y);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(FCols.Fixed(), MaxTopLeft(true));
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setValue(FTopLeft.X);
    --FUpdatingScroll;
}

void TCustomDrawGrid::scrollContentsBy(int, int) {
    if (FUpdatingScroll) return;
    // The pixel deltas are ignored: the bars' values are cell indices and are used as the new
    // top-left.
    MoveTopLeft(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TCustomDrawGrid::ClampInView() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int left = FTopLeft.X;
    int top = FTopLeft.Y;
    auto clampAxis = [this](const TGridAxisDrawInfo& a, bool Horz, int Cur, int First) {
        // A fixed current cell is always in view, so the top-left stays.
        if (Cur < a.FixedCellCount) return First;
        // A cell scrolled away before the first scrollable one becomes the new first.
        if (Cur < First) return Cur;
        // Stays put when the cell is wholly in view, which needs at least one cell to be fully
        // shown.
        if (Cur <= a.LastFullVisibleCell && a.FullVisBoundary > a.FixedBoundary) return First;
        // Scroll so that Cur is the last cell wholly in view (or the first,
        // when it is wider than the view).
        const int room = a.GridExtent + a.EffectiveLineWidth - a.FixedBoundary;
        if (Axis(Horz).Uniform()) {
            const int step = Axis(Horz).DefaultSize() + a.EffectiveLineWidth;
            // A step of 0 counts as one cell fitting, so Cur becomes the first scrollable cell.
            const int fit = step > 0 ? std::max(1, room / step) : 1;
            return std::max(a.FixedCellCount, Cur - fit + 1);
        }
        int i = Cur;
        int used = Extent(Horz, i) + a.EffectiveLineWidth;
        while (i > a.FixedCellCount && used + Extent(Horz, i - 1) + a.EffectiveLineWidth <= room) {
            --i;
            used += Extent(Horz, i) + a.EffectiveLineWidth;
        }
        return i;
    };
    // With row selection the whole row is the selection, so the column of the current cell does
    // not scroll the view sideways.
    if (!FOptions.Contains(TGridOption::goRowSelect))
        left = clampAxis(info.Horz, true, FCurrent.X, FTopLeft.X);
    top = clampAxis(info.Vert, false, FCurrent.Y, FTopLeft.Y);
    MoveTopLeft(left, top);
}

void TCustomDrawGrid::SizeChanged() {
    // The current cell comes first, then the top-left, the bars, and last the editor, which
    // depends on both.
    ClampCurrent();
    FTopLeft.X = std::clamp(FTopLeft.X, FCols.Fixed(), MaxTopLeft(true));
    FTopLeft.Y = std::clamp(FTopLeft.Y, FRows.Fixed(), MaxTopLeft(false));
    UpdateScrollRange();
    // An editor whose cell is gone has nothing to hand its text back to; in
    // editor mode it comes back on the (clamped) current cell.
    bool dropped = false;
    if (FInplaceEdit && FInplaceCol != -1 &&
        (FInplaceCol >= FCols.Count() || FInplaceRow >= FRows.Count())) {
        FInplaceCol = FInplaceRow = -1;
        HideEditorWidget();
        dropped = true;
    }
    // The clamp above may have moved the current cell away from the cell the editor holds.
    const bool moved =
        FInplaceCol != -1 && (FInplaceCol != FCurrent.X || FInplaceRow != FCurrent.Y);
    if (FInplaceEdit && (moved || (dropped && FEditorMode))) UpdateEdit();
    PlaceEditorIfShown();
    viewport()->update();
}

void TCustomDrawGrid::ClampCurrent() {
    auto clampCoord = [this](TGridCoord& c) {
        // Both corners are kept within the scrollable cells, so the current cell and the anchor
        // are never fixed.
        c.X = std::clamp(c.X, FCols.Fixed(), FCols.Count() - 1);
        c.Y = std::clamp(c.Y, FRows.Fixed(), FRows.Count() - 1);
    };
    clampCoord(FCurrent);
    clampCoord(FAnchor);
}

// --- Current cell and selection -----------------------------------------------

void TCustomDrawGrid::SetCol(int Value) {
    // Moving through Col or Row always collapses a range to the new cell.
    if (Value != FCurrent.X) FocusCell(Value, FCurrent.Y, true);
}

void TCustomDrawGrid::SetRow(int Value) {
    if (Value != FCurrent.Y) FocusCell(FCurrent.X, Value, true);
}

bool TCustomDrawGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    // Click runs only when the cell really changed.
    if (!MoveCurrent(ACol, ARow, MoveAnchor, true)) return false;
    Click();
    return true;
}

bool TCustomDrawGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
    // An index out of range is an error; a fixed cell or one refused by SelectCell only returns
    // false.
    if (ACol < 0 || ARow < 0 || ACol >= FCols.Count() || ARow >= FRows.Count())
        GridError(RtlConsts::SGridIndexOutOfRange);
    if (IsFixed(ACol, ARow)) return false;
    if (!SelectCell(ACol, ARow)) return false;
    // SelectCell may have changed the grid (rows removed, cell moved).
    if (ACol >= FCols.Count() || ARow >= FRows.Count() || IsFixed(ACol, ARow)) return false;
    // Leaving the edited cell hands its text back first; a refusal there
    // keeps the cursor where it is.
    if (FInplaceEdit && FInplaceCol != -1 && (FInplaceCol != ACol || FInplaceRow != ARow)) {
        // The text goes to the old cell before FCurrent changes. Clearing the cell afterwards
        // makes UpdateEdit load the new cell without handing text back a second time.
        UpdateText();
        FInplaceCol = FInplaceRow = -1;
    }
    FCurrent = {ACol, ARow};
    // A range grows only when the anchor stays and range selection is allowed.
    if (MoveAnchor || !FOptions.Contains(TGridOption::goRangeSelect)) FAnchor = FCurrent;
    viewport()->update();
    if (Show) ClampInView();
    if (FOptions.Contains(TGridOption::goAlwaysShowEditor))
        ShowEditor();
    else
        HideEditor();
    AccessibleCurrentMoved();
    return true;
}

TGridRect TCustomDrawGrid::Selection() const {
    // Normalised whatever the direction of the drag: anchor (3,5) and current (1,2) give Left 1,
    // Top 2, Right 3, Bottom 5.
    TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
                std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y)};
    if (FOptions.Contains(TGridOption::goRowSelect)) {
        // Row selection spans every scrollable column, whatever the current column.
        r.Left = FCols.Fixed();
        r.Right = FCols.Count() - 1;
    }
    return r;
}

void TCustomDrawGrid::SetSelection(const TGridRect& Value) {
    // Left and Top become the anchor and Right and Bottom the current cell, so the cursor ends at
    // the bottom-right corner.
    FAnchor = {Value.Left, Value.Top};
    FCurrent = {Value.Right, Value.Bottom};
    ClampCurrent();
    if (!FOptions.Contains(TGridOption::goRangeSelect)) FAnchor = FCurrent;
    viewport()->update();
    ClampInView();
    // The editor moves to the new current cell, if it held one.
    if (FInplaceEdit && FInplaceCol != -1) UpdateEdit();
    AccessibleCurrentMoved();
}

// --- Repaint ---------------------------------------------------------------------

void TCustomDrawGrid::Invalidate() {
    viewport()->update();
}

void TCustomDrawGrid::InvalidateCell(int ACol, int ARow) {
    const QRect r = CellRect(ACol, ARow);
    // Grows by the line width so that the cell's trailing lines are repainted too.
    if (r.isValid()) viewport()->update(r.adjusted(0, 0, FGridLineWidth, FGridLineWidth));
}

void TCustomDrawGrid::InvalidateRow(int ARow) {
    const int y = CellStart(false, ARow);
    if (y >= 0) viewport()->update(QRect(0, y, ClientWidth(), RowHeights(ARow) + FGridLineWidth));
}

void TCustomDrawGrid::InvalidateCol(int ACol) {
    const int x = CellStart(true, ACol);
    if (x >= 0) viewport()->update(QRect(x, 0, ColWidths(ACol) + FGridLineWidth, ClientHeight()));
}

// --- Rows and columns ------------------------------------------------------------

void TCustomDrawGrid::DeleteAxisCell(bool Horz, int Index) {
    TGridAxis& axis = Axis(Horz);
    if (Index < 0 || Index >= axis.Count()) GridError(RtlConsts::SGridIndexOutOfRange);
    axis.Delete(Index);
    for (TGridCoord* c : {&FCurrent, &FAnchor}) {
        int& at = Horz ? c->X : c->Y;
        // Indices past the deleted cell shift down by one. An index on the deleted cell stays, and
        // SizeChanged clamps it if it is now past the end.
        if (at > Index) --at;
    }
    SizeChanged();
    AccessibleCellsChanged();
}

bool TCustomDrawGrid::MoveAxisCell(bool Horz, int FromIndex, int ToIndex) {
    TGridAxis& axis = Axis(Horz);
    if (FromIndex < 0 || FromIndex >= axis.Count() || ToIndex < 0 || ToIndex >= axis.Count())
        GridError(RtlConsts::SGridIndexOutOfRange);
    if (FromIndex == ToIndex) return false;
    axis.Move(FromIndex, ToIndex);
    for (TGridCoord* c : {&FCurrent, &FAnchor}) {
        int& at = Horz ? c->X : c->Y;
        // The current cell and the anchor follow the cells they were on.
        at = TGridAxis::MovedIndex(at, FromIndex, ToIndex);
    }
    SizeChanged();
    AccessibleCellsChanged();
    return true;
}

void TCustomDrawGrid::DeleteRow(int ARow) {
    DeleteAxisCell(false, ARow);
}

void TCustomDrawGrid::DeleteColumn(int ACol) {
    DeleteAxisCell(true, ACol);
}

void TCustomDrawGrid::MoveRow(int FromIndex, int ToIndex) {
    // The hook runs only when a move really happened, not for equal indices.
    if (MoveAxisCell(false, FromIndex, ToIndex)) RowMoved(FromIndex, ToIndex);
}

void TCustomDrawGrid::MoveColumn(int FromIndex, int ToIndex) {
    if (MoveAxisCell(true, FromIndex, ToIndex)) ColumnMoved(FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(int FromIndex, int ToIndex) {
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

// --- Hooks with a default ----------------------------------------------------------

bool TCustomDrawGrid::SelectCell(int ACol, int ARow) {
    bool can = true;
    // The handler may set can to false to refuse the cell.
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    return can;
}

void TCustomDrawGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) {
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TCustomDrawGrid::ColWidthsChanged() {}
void TCustomDrawGrid::RowHeightsChanged() {}

void TCustomDrawGrid::TopLeftChanged() {
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomDrawGrid::Resize() {
    if (OnResize) OnResize(this);
}

void TCustomDrawGrid::ShowingChanged() {}
void TCustomDrawGrid::CreateWnd() {}
void TCustomDrawGrid::FontChanged() {
    viewport()->update();
}

void TCustomDrawGrid::Click() {
    if (OnClick) OnClick(this);
}

void TCustomDrawGrid::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// --- In-place editor -------------------------------------------------------------

TInplaceEdit* TCustomDrawGrid::CreateEditor() {
    // UpdateEdit reparents the new editor to the viewport and hides it at once.
    return new TInplaceEdit(this);
}

bool TCustomDrawGrid::CanEditShow() {
    using enum TGridOption;
    // Editing must be on, row selection off, and the editor mode set; then focus in the grid, or
    // the always-show option, lets the editor show.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
           (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

bool TCustomDrawGrid::CanEditModify() {
    return true;
}
bool TCustomDrawGrid::CanEditAcceptKey(QChar) {
    return true;
}

QString TCustomDrawGrid::GetEditText(int ACol, int ARow) {
    QString value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

QString TCustomDrawGrid::GetEditMask(int ACol, int ARow) {
    QString value;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int ACol, int ARow, const QString& Value) {
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

int TCustomDrawGrid::GetEditLimit() {
    return 0;
}

TEditStyle TCustomDrawGrid::GetEditStyle(int, int) {
    return TEditStyle::esSimple;
}

bool TCustomDrawGrid::IsActiveControl() const {
    QWidget* f = QApplication::focusWidget();
    // Focus on the grid or on any of its children, such as the editor, counts as active.
    return f && (f == this || isAncestorOf(f));
}

void TCustomDrawGrid::SetEditorMode(bool Value) {
    // Turning the mode off is ignored while goAlwaysShowEditor is on.
    if (Value)
        ShowEditor();
    else if (!FOptions.Contains(TGridOption::goAlwaysShowEditor))
        HideEditor();
}

void TCustomDrawGrid::ShowEditor() {
    FEditorMode = true;
    UpdateEdit();
}

void TCustomDrawGrid::HideEditor() {
    FEditorMode = false;
    HideEdit();
}

void TCustomDrawGrid::InvalidateEditor() {
    // With no cell remembered, UpdateEdit reloads the current cell's contents and hands no text
    // back.
    FInplaceCol = FInplaceRow = -1;
    UpdateEdit();
}

void TCustomDrawGrid::UpdateEditor() {
    UpdateEdit();
}

void TCustomDrawGrid::UpdateText() {
    // During destruction no text is handed back, since the hooks could reach a derived grid that
    // is already gone.
    if (FDestroying) return;
    if (FInplaceEdit && FInplaceCol != -1 && FInplaceRow != -1)
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

void TCustomDrawGrid::HideEdit() {
    if (!FInplaceEdit) return;
    if (FInplaceCol != -1) UpdateText();
    FInplaceCol = FInplaceRow = -1;
    HideEditorWidget();
}

void TCustomDrawGrid::UpdateEdit() {
    if (!CanEditShow()) {
        // An editor that holds no cell must not stay on screen.
        if (FInplaceEdit && FInplaceCol == -1) HideEditorWidget();
        return;
    }
    // Read before the editor is created or placed, since showing it can itself move the focus.
    const bool hadFocus = IsActiveControl();
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->setParent(viewport());
        FInplaceEdit->setFont(font());
        FInplaceEdit->hide();
    }
    if (FInplaceCol != FCurrent.X || FInplaceRow != FCurrent.Y) {
        // Hand the old cell its text, then load the new one.
        UpdateText();
        FInplaceCol = FCurrent.X;
        FInplaceRow = FCurrent.Y;
        FInplaceEdit->UpdateContents();
        FInplaceEdit->SelectAll();
        AccessibleEditorLoaded();
    }
    PlaceEditor();
    // The editor takes the focus only when the grid had it, so a grid without focus never steals
    // it.
    if (hadFocus && FInplaceEdit->isVisible() && !FInplaceEdit->hasFocus())
        FInplaceEdit->setFocus(Qt::OtherFocusReason);
}

void TCustomDrawGrid::HideEditorWidget() {
    // Qt moves the focus away from a widget it hides, possibly out of the
    // grid; handing it to the grid first keeps it inside the control.
    if (!FInplaceEdit || !FInplaceEdit->isVisible()) return;
    if (FInplaceEdit->hasFocus()) {
        // FFocusToGrid is nonzero only while this setFocus runs.
        ++FFocusToGrid;
        setFocus(Qt::OtherFocusReason);
        --FFocusToGrid;
    }
    // The qualified call runs QLineEdit's own hide, not any hide of the editor class.
    FInplaceEdit->QLineEdit::hide();
}

void TCustomDrawGrid::PlaceEditor() {
    if (!FInplaceEdit || FInplaceCol == -1) return;
    const QRect r = CellRect(FInplaceCol, FInplaceRow);
    // Out of view, or sized zero, the editor is hidden but keeps its cell, so a later PlaceEditor
    // shows it again.
    if (r.isValid() && !r.isEmpty())
        FInplaceEdit->Move(r);
    else
        HideEditorWidget();
}

void TCustomDrawGrid::PlaceEditorIfShown() {
    if (!FInplaceEdit || FInplaceCol == -1) return;
    const bool hadFocus = IsActiveControl();
    // Called after a scroll or resize, so it only repositions an editor that already holds a cell
    // and never loads one.
    PlaceEditor();
    if (hadFocus && FInplaceEdit->isVisible() && !FInplaceEdit->hasFocus())
        FInplaceEdit->setFocus(Qt::OtherFocusReason);
}

void TCustomDrawGrid::ShowEditorChar(QChar Ch) {
    ShowEditor();
    // Nothing is typed when the editor could not be shown, for example with editing off.
    if (!FInplaceEdit || FInplaceCol == -1 || !FInplaceEdit->isVisible()) return;
    FInplaceEdit->setFocus(Qt::OtherFocusReason);
    FInplaceEdit->SelectAll();
    // Qt's key codes for letters and digits equal their uppercase ASCII codes, so 'a' becomes
    // 0x41, Qt::Key_A. Other characters get Key_unknown, and the event's text always carries the
    // real character.
    const int key = Ch.unicode() < 0x80 ? Ch.toUpper().unicode() : int(Qt::Key_unknown);
    QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString(Ch));
    // The event is delivered at once; after SelectAll the typed character replaces the whole text.
    QCoreApplication::sendEvent(FInplaceEdit, &typed);
}
