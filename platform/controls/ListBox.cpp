/*
 * Implements the pop-up string list as a scroll area whose viewport paints rows of FItemHeight
 * pixels from FTopIndex down, with the vertical scroll bar's value kept equal to FTopIndex. Keys
 * reach it only through KeyDown and KeyPress, called by the owner. Mouse input comes either from
 * Qt's mouse events or from the owner calling MouseDown, MouseMove and MouseUp directly. Both
 * paths end in SelectByUser, which changes the selection and raises OnClick only when the index
 * really changes. A change of items, item height or size recomputes the scroll range, so the top
 * index never passes the start of the last full page.
 */
#include "platform/controls/ListBox.h"

#include "platform/controls/Application.h"
#include "platform/controls/GuardedEvent.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int TextPadding = 2;
}

TPopupListBox::TPopupListBox(QWidget* Parent)
    : QAbstractScrollArea(Parent), FItems(std::make_unique<TStringList>()),
      FColor(TColor::System(QPalette::Base)), FFont(std::make_unique<TFont>()) {
    // None of the list's widgets takes the focus, so the owner keeps the keyboard and forwards
    // keys to KeyDown and KeyPress.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // Tracking on the viewport, which receives the mouse events, delivers moves without a pressed
    // button, so OnMouseMove also hears hovering.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // A change to the items clears a selection that fell off the end and recomputes the scroll
    // range; a font change repaints with the new Qt font.
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    FFont->OnChange = [this](TObject*) {
        setFont(FFont->ToQFont());
        viewport()->update();
    };
    setFont(FFont->ToQFont());
}

TPopupListBox::~TPopupListBox() = default;

TStrings* TPopupListBox::Items() const {
    return FItems.get();
}

int TPopupListBox::Count() const {
    return FItems->Count();
}

void TPopupListBox::SetItemIndex(int Value) {
    // Any index outside 0..Count()-1 becomes -1, so selecting 5 in a five-entry list clears the
    // selection.
    if (Value < -1 || Value >= Count()) Value = -1;
    if (FItemIndex == Value) return;
    FItemIndex = Value;
    if (Value >= 0) {
        // With a client height of 100 and item height 16, six whole rows show; selecting 10 with
        // top 0 sets the top to 10-6+1 = 5, making row 10 the last full row. The max(1) keeps a
        // list shorter than one row from counting zero rows.
        const int visible = std::max(1, ClientHeight() / FItemHeight);
        if (Value < FTopIndex)
            SetTopIndex(Value);
        else if (Value >= FTopIndex + visible)
            SetTopIndex(Value - visible + 1);
    }
    viewport()->update();
}

void TPopupListBox::SetItemHeight(int Value) {
    // Heights below 1 are refused, which keeps every division by FItemHeight defined.
    if (Value < 1 || Value == FItemHeight) return;
    FItemHeight = Value;
    UpdateScrollRange();
    viewport()->update();
}

void TPopupListBox::SetTopIndex(int Value) {
    const int visible = std::max(1, ClientHeight() / FItemHeight);
    // The top is clamped so that the last page is full: with 20 entries and 6 visible rows, the
    // top is at most 14, and a shorter list stays at 0.
    Value = std::clamp(Value, 0, std::max(0, Count() - visible));
    if (FTopIndex == Value) return;
    FTopIndex = Value;
    verticalScrollBar()->setValue(Value);
    viewport()->update();
}

int TPopupListBox::ItemAtPos(const QPoint& P, bool Existing) const {
    // Left or right of the list, or above it, there is no entry: -1 with Existing, otherwise
    // Count(), the place after the last entry. For example, with top 3 and rows of 16, y = 40
    // gives 3 + 2 = 5.
    if (P.x() < 0 || P.x() >= ClientWidth() || P.y() < 0) return Existing ? -1 : Count();
    const int i = FTopIndex + P.y() / FItemHeight;
    if (i >= Count()) return Existing ? -1 : Count();
    return i;
}

QRect TPopupListBox::ItemRect(int Index) const {
    return QRect(0, (Index - FTopIndex) * FItemHeight, ClientWidth(), FItemHeight);
}

int TPopupListBox::ClientWidth() const {
    return viewport()->width();
}

int TPopupListBox::ClientHeight() const {
    return viewport()->height();
}

void TPopupListBox::SetClientWidth(int Value) {
    // The difference between widget and viewport width (frame plus any scroll bar) is kept and
    // added to Value.
    resize(width() - ClientWidth() + Value, height());
}

int TPopupListBox::MaxItemWidth() const {
    QFontMetrics fm(font());
    int w = 0;
    for (int i = 0; i < Count(); ++i)
        w = std::max(w, fm.horizontalAdvance(FItems->Get(i)));
    // Both sides get the padding, matching the inset DrawItem draws the text with.
    return w + 2 * TextPadding;
}

void TPopupListBox::SetColor(const TColor& Value) {
    if (FColor == Value) return;
    FColor = Value;
    viewport()->update();
}

void TPopupListBox::SetFont(const TFont* Value) {
    FFont->Assign(Value);
}

void TPopupListBox::SetPopup(bool Value) {
    // Changing the window flags hides the widget, so the visibility from before is restored
    // afterwards.
    const bool visible = isVisible();
    if (Value) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
    } else {
        setWindowFlags(Qt::Widget);
    }
    setVisible(visible);
}

void TPopupListBox::ShowAt(const QPoint& ScreenPos) {
    move(ScreenPos);
    show();
    raise();
}

void TPopupListBox::KeyDown(int& Key, TShiftState) {
    const int page = std::max(1, ClientHeight() / FItemHeight);
    int target = FItemIndex;
    switch (Key) {
    case Qt::Key_Up:
        // Up from no selection (-1) or from the first entry goes to 0; Down from -1 also gives 0.
        target = FItemIndex <= 0 ? 0 : FItemIndex - 1;
        break;
    case Qt::Key_Down:
        target = FItemIndex + 1;
        break;
    case Qt::Key_PageUp:
        target = std::max(0, FItemIndex - page);
        break;
    case Qt::Key_PageDown:
        target = FItemIndex + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = Count() - 1;
        break;
    default:
        return;
    }
    // A handled key is consumed even in an empty list; Key 0 tells the owner to stop it.
    if (Count() > 0) SelectByUser(std::clamp(target, 0, Count() - 1));
    Key = 0;
}

void TPopupListBox::KeyPress(QChar& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TPopupListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft) {
        FTracking = true;
        // With Existing, a press below the last entry selects nothing, though it still starts
        // tracking.
        const int i = ItemAtPos(QPoint(X, Y), true);
        if (i >= 0) SelectByUser(i);
    }
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TPopupListBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (FTracking) {
        // Dragging above or below the list scrolls it.
        int i = ItemAtPos(QPoint(std::clamp(X, 0, std::max(0, ClientWidth() - 1)), Y), true);
        // Above the list, the row above the top is selected, and SetItemIndex scrolls it in, one
        // row per move. Below the list, it is the row just past the last full one: with top 3 and
        // six full rows, row 9.
        if (Y < 0 && FTopIndex > 0)
            i = FTopIndex - 1;
        else if (Y >= ClientHeight() && Count() > 0)
            i = std::min(Count() - 1, FTopIndex + ClientHeight() / FItemHeight);
        if (i >= 0) SelectByUser(i);
    }
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TPopupListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Releasing any button ends the drag.
    FTracking = false;
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TPopupListBox::DrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected) {
    const QPalette& pal = palette();
    if (Selected) {
        // The active colour group is used even though the list never has the focus, so the
        // selection looks focused.
        Painter.fillRect(Rect, pal.color(QPalette::Active, QPalette::Highlight));
        Painter.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        Painter.setPen(FFont->Color().ToQColor());
    }
    Painter.drawText(Rect.adjusted(TextPadding, 0, -TextPadding, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FItems->Get(Index));
}

bool TPopupListBox::event(QEvent* Event) {
    return GuardedEvent(this, Event, [&] { return QAbstractScrollArea::event(Event); });
}

bool TPopupListBox::viewportEvent(QEvent* Event) {
    return GuardedEvent(this, Event, [&] { return QAbstractScrollArea::viewportEvent(Event); });
}

void TPopupListBox::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), FColor.ToQColor());
    p.setFont(font());
    // One extra row covers a partly visible last row; the cap at Count()-1 makes an empty list
    // paint no rows.
    const int last = std::min(Count() - 1, FTopIndex + ClientHeight() / FItemHeight + 1);
    for (int i = FTopIndex; i <= last; ++i)
        DrawItem(p, i, ItemRect(i), i == FItemIndex);
}

void TPopupListBox::mousePressEvent(QMouseEvent* Event) {
    // Positions are in viewport pixels, the client coordinates ItemAtPos expects.
    const QPoint p = Event->position().toPoint();
    MouseDown(MouseButtonFromQt(Event->button()),
              ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TPopupListBox::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    MouseMove(ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TPopupListBox::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    MouseUp(MouseButtonFromQt(Event->button()),
            ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TPopupListBox::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    if (FIntegralHeight) {
        // Measured from the list's own height: the event may be the
        // viewport's, and the viewport may not be laid out yet.
        const int chrome = 2 * frameWidth();
        const int h = height();
        // Frame width 1, height 103, items 16: chrome 2, (101)/16 = 6 rows, so the wanted height
        // is 98. At least one row is kept.
        const int wanted = std::max(1, (h - chrome) / FItemHeight) * FItemHeight + chrome;
        if (wanted != h) {
            // The resize raises another resize event, which finds the height right and updates the
            // scroll range, so this one stops here.
            resize(width(), wanted);
            return;
        }
    }
    UpdateScrollRange();
}

void TPopupListBox::scrollContentsBy(int, int) {
    // After the user scrolls, the scroll bar's value becomes the top; the offsets are unused
    // because the whole viewport repaints from FTopIndex.
    FTopIndex = verticalScrollBar()->value();
    viewport()->update();
}

void TPopupListBox::ItemsChanged() {
    // A selection past the end after a removal is cleared without raising OnClick.
    if (FItemIndex >= Count()) FItemIndex = -1;
    UpdateScrollRange();
    viewport()->update();
}

void TPopupListBox::UpdateScrollRange() {
    const int visible = std::max(1, ClientHeight() / FItemHeight);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, Count() - visible));
    bar->setPageStep(visible);
    // The top is pulled back into the new range when items were removed or the list grew taller.
    if (FTopIndex > bar->maximum()) FTopIndex = bar->maximum();
    bar->setValue(FTopIndex);
}

void TPopupListBox::SelectByUser(int Index) {
    // Picking the entry already selected raises no OnClick.
    if (Index == FItemIndex) return;
    SetItemIndex(Index);
    if (OnClick) OnClick(this);
}
