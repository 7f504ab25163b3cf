#include "platform/controls/InplaceEdit.h"

#include "platform/controls/Grids.h"

TInplaceEdit::TInplaceEdit(TCustomDrawGrid* Grid) : QLineEdit(Grid->viewport()), FGrid(Grid) {}
TInplaceEdit::~TInplaceEdit() = default;
void TInplaceEdit::SetText(const QString& Value) { setText(Value); }
void TInplaceEdit::WriteText(const QString& Value) { setText(Value); }
void TInplaceEdit::SetEditMask(const QString& Value) { setInputMask(Value); }
void TInplaceEdit::SetMaxLength(int Value) { setMaxLength(Value); }
void TInplaceEdit::Undo() {}
void TInplaceEdit::Reset() {}
void TInplaceEdit::SetFont(const TFont*) {}
void TInplaceEdit::SetColor(const TColor&) {}
void TInplaceEdit::Move(const QRect& Loc) { setGeometry(Loc); show(); }
void TInplaceEdit::Hide() { hide(); }
void TInplaceEdit::SetFocus() { setFocus(); }
void TInplaceEdit::UpdateContents() {}
void TInplaceEdit::BoundsChanged() {}
void TInplaceEdit::Change() {}
void TInplaceEdit::PaintWindow(QPainter&) {}
void TInplaceEdit::KeyDown(int&, TShiftState) {}
void TInplaceEdit::KeyPress(QChar&) {}
void TInplaceEdit::KeyUp(int&, TShiftState) {}
void TInplaceEdit::MouseDown(TMouseButton, TShiftState, int, int) {}
void TInplaceEdit::MouseMove(TShiftState, int, int) {}
void TInplaceEdit::MouseUp(TMouseButton, TShiftState, int, int) {}
void TInplaceEdit::DblClick() {}
void TInplaceEdit::FocusLost(QWidget*) {}
void TInplaceEdit::SetEditRect(const QRect&) {}
bool TInplaceEdit::event(QEvent* Event) { return QLineEdit::event(Event); }
void TInplaceEdit::keyPressEvent(QKeyEvent* Event) { QLineEdit::keyPressEvent(Event); }
void TInplaceEdit::keyReleaseEvent(QKeyEvent* Event) { QLineEdit::keyReleaseEvent(Event); }
void TInplaceEdit::mousePressEvent(QMouseEvent* Event) { QLineEdit::mousePressEvent(Event); }
void TInplaceEdit::mouseMoveEvent(QMouseEvent* Event) { QLineEdit::mouseMoveEvent(Event); }
void TInplaceEdit::mouseReleaseEvent(QMouseEvent* Event) { QLineEdit::mouseReleaseEvent(Event); }
void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* Event) { QLineEdit::mouseDoubleClickEvent(Event); }
void TInplaceEdit::paintEvent(QPaintEvent* Event) { QLineEdit::paintEvent(Event); }
void TInplaceEdit::resizeEvent(QResizeEvent* Event) { QLineEdit::resizeEvent(Event); }
void TInplaceEdit::moveEvent(QMoveEvent* Event) { QLineEdit::moveEvent(Event); }
void TInplaceEdit::focusInEvent(QFocusEvent* Event) { QLineEdit::focusInEvent(Event); }
void TInplaceEdit::focusOutEvent(QFocusEvent* Event) { QLineEdit::focusOutEvent(Event); }
void TInplaceEdit::contextMenuEvent(QContextMenuEvent* Event) { QLineEdit::contextMenuEvent(Event); }
void TInplaceEdit::TextChanged() {}
void TInplaceEdit::RefreshReadOnly() {}
bool TInplaceEdit::KeyModifiesText(const QKeyEvent*) const { return false; }
