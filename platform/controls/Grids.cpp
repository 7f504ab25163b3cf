#include "platform/controls/Grids.h"

#include "platform/controls/InplaceEdit.h"

#include <QPainter>

TCustomDrawGrid::TCustomDrawGrid(QWidget* Parent)
    : QAbstractScrollArea(Parent), FFont(std::make_unique<TFont>()) {
    FColWidths.assign(FColCount, FDefaultColWidth);
}
TCustomDrawGrid::~TCustomDrawGrid() = default;
void TCustomDrawGrid::SetColCount(int Value) { FColCount = Value; }
void TCustomDrawGrid::SetRowCount(int Value) { FRowCount = Value; }
void TCustomDrawGrid::SetFixedCols(int Value) { FFixedCols = Value; }
void TCustomDrawGrid::SetFixedRows(int Value) { FFixedRows = Value; }
int TCustomDrawGrid::ColWidths(int) const { return FDefaultColWidth; }
void TCustomDrawGrid::SetColWidths(int, int) {}
int TCustomDrawGrid::RowHeights(int) const { return FDefaultRowHeight; }
void TCustomDrawGrid::SetRowHeights(int, int) {}
void TCustomDrawGrid::SetDefaultColWidth(int Value) { FDefaultColWidth = Value; }
void TCustomDrawGrid::SetDefaultRowHeight(int Value) { FDefaultRowHeight = Value; }
void TCustomDrawGrid::SetGridLineWidth(int Value) { FGridLineWidth = Value; }
int TCustomDrawGrid::GridWidth() const { return 0; }
int TCustomDrawGrid::GridHeight() const { return 0; }
void TCustomDrawGrid::SetOptions(TGridOptions Value) { FOptions = Value; }
void TCustomDrawGrid::SetColor(const TColor& Value) { FColor = Value; }
void TCustomDrawGrid::SetFixedColor(const TColor& Value) { FFixedColor = Value; }
void TCustomDrawGrid::SetFont(const TFont* Value) { FFont->Assign(Value); }
void TCustomDrawGrid::SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
void TCustomDrawGrid::SetScrollBars(TScrollStyle Value) { FScrollBars = Value; }
void TCustomDrawGrid::SetCol(int) {}
void TCustomDrawGrid::SetRow(int) {}
bool TCustomDrawGrid::FocusCell(int, int, bool) { return false; }
TGridRect TCustomDrawGrid::Selection() const { return {}; }
void TCustomDrawGrid::SetSelection(const TGridRect&) {}
void TCustomDrawGrid::SetTopRow(int) {}
void TCustomDrawGrid::SetLeftCol(int) {}
int TCustomDrawGrid::VisibleRowCount() const { return 0; }
int TCustomDrawGrid::VisibleColCount() const { return 0; }
QRect TCustomDrawGrid::CellRect(int, int) const { return {}; }
TGridCoord TCustomDrawGrid::MouseCoord(int, int) const { return {}; }
void TCustomDrawGrid::MouseToCell(int, int, int& ACol, int& ARow) const { ACol = ARow = -1; }
int TCustomDrawGrid::ClientWidth() const { return 0; }
int TCustomDrawGrid::ClientHeight() const { return 0; }
void TCustomDrawGrid::CalcDrawInfo(TGridDrawInfo&) const {}
void TCustomDrawGrid::Invalidate() {}
void TCustomDrawGrid::InvalidateCell(int, int) {}
void TCustomDrawGrid::InvalidateRow(int) {}
void TCustomDrawGrid::InvalidateCol(int) {}
void TCustomDrawGrid::SetEditorMode(bool) {}
bool TCustomDrawGrid::IsActiveControl() const { return false; }
bool TCustomDrawGrid::SelectCell(int, int) { return true; }
void TCustomDrawGrid::DrawCell(int, int, const QRect&, TGridDrawState) {}
TInplaceEdit* TCustomDrawGrid::CreateEditor() { return new TInplaceEdit(this); }
bool TCustomDrawGrid::CanEditShow() { return false; }
bool TCustomDrawGrid::CanEditModify() { return true; }
bool TCustomDrawGrid::CanEditAcceptKey(QChar) { return true; }
QString TCustomDrawGrid::GetEditText(int, int) { return {}; }
QString TCustomDrawGrid::GetEditMask(int, int) { return {}; }
void TCustomDrawGrid::SetEditText(int, int, const QString&) {}
int TCustomDrawGrid::GetEditLimit() { return 0; }
TEditStyle TCustomDrawGrid::GetEditStyle(int, int) { return TEditStyle::esSimple; }
void TCustomDrawGrid::ShowEditor() {}
void TCustomDrawGrid::HideEditor() {}
void TCustomDrawGrid::InvalidateEditor() {}
void TCustomDrawGrid::UpdateEditor() {}
void TCustomDrawGrid::DeleteRow(int) {}
void TCustomDrawGrid::DeleteColumn(int) {}
void TCustomDrawGrid::MoveRow(int, int) {}
void TCustomDrawGrid::MoveColumn(int, int) {}
void TCustomDrawGrid::RowMoved(int, int) {}
void TCustomDrawGrid::ColumnMoved(int, int) {}
void TCustomDrawGrid::ColWidthsChanged() {}
void TCustomDrawGrid::RowHeightsChanged() {}
void TCustomDrawGrid::TopLeftChanged() {}
void TCustomDrawGrid::Resize() {}
void TCustomDrawGrid::ShowingChanged() {}
void TCustomDrawGrid::CreateWnd() {}
void TCustomDrawGrid::FontChanged() {}
void TCustomDrawGrid::DoEnter() {}
void TCustomDrawGrid::DoExit() {}
void TCustomDrawGrid::Click() {}
void TCustomDrawGrid::DblClick() {}
void TCustomDrawGrid::KeyDown(int&, TShiftState) {}
void TCustomDrawGrid::KeyUp(int&, TShiftState) {}
void TCustomDrawGrid::KeyPress(QChar&) {}
void TCustomDrawGrid::MouseDown(TMouseButton, TShiftState, int, int) {}
void TCustomDrawGrid::MouseMove(TShiftState, int, int) {}
void TCustomDrawGrid::MouseUp(TMouseButton, TShiftState, int, int) {}
void TCustomDrawGrid::MouseLeave() {}
void TCustomDrawGrid::CalcSizingState(int, int, TGridState& State, int& Index, int&, int&,
                                      TGridDrawInfo&) {
    State = TGridState::gsNormal;
    Index = -1;
}
bool TCustomDrawGrid::MoveCurrent(int, int, bool, bool) { return false; }
void TCustomDrawGrid::ClampInView() {}
void TCustomDrawGrid::UpdateText() {}
bool TCustomDrawGrid::event(QEvent* Event) { return QAbstractScrollArea::event(Event); }
bool TCustomDrawGrid::viewportEvent(QEvent* Event) { return QAbstractScrollArea::viewportEvent(Event); }
void TCustomDrawGrid::paintEvent(QPaintEvent*) {}
void TCustomDrawGrid::resizeEvent(QResizeEvent*) {}
void TCustomDrawGrid::showEvent(QShowEvent*) {}
void TCustomDrawGrid::hideEvent(QHideEvent*) {}
void TCustomDrawGrid::keyPressEvent(QKeyEvent*) {}
void TCustomDrawGrid::keyReleaseEvent(QKeyEvent*) {}
void TCustomDrawGrid::mousePressEvent(QMouseEvent*) {}
void TCustomDrawGrid::mouseDoubleClickEvent(QMouseEvent*) {}
void TCustomDrawGrid::mouseMoveEvent(QMouseEvent*) {}
void TCustomDrawGrid::mouseReleaseEvent(QMouseEvent*) {}
void TCustomDrawGrid::wheelEvent(QWheelEvent*) {}
void TCustomDrawGrid::focusInEvent(QFocusEvent*) {}
void TCustomDrawGrid::focusOutEvent(QFocusEvent*) {}
void TCustomDrawGrid::scrollContentsBy(int, int) {}
QSize TCustomDrawGrid::viewportSizeHint() const { return {}; }
