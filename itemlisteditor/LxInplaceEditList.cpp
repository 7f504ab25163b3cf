/*
 * Edits one grid cell at a time; UpdateContents asks the grid for the cell's edit style, value
 * pattern and font, and attaches the owned pop-up list only to pick-list cells. A press on the
 * button area either closes an open list or starts button tracking. A drag from the button into
 * the list is handed over to the list as synthetic mouse events. While the list is open, an
 * application-wide event filter closes it on any outside press, and keys are forwarded to it.
 * CloseList writes the chosen entry into the text and the grid, then checks the pattern and
 * validates the cell.
 */
#include "itemlisteditor/LxInplaceEditList.h"

#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/model/LxConsts.h"
#include "platform/controls/Application.h"
#include "platform/controls/SystemInfo.h"
#include "platform/runtime/RtlConsts.h"
#include "support/KRegularExpression.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {
// Item height of a fresh list; the open list grows it to fit its font.
constexpr int DefaultListItemHeight = 11;
// Frame plus inner padding of the list, top and bottom together.
constexpr int ListChrome = 4;

bool IsEnterKey(int Key) {
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

TShiftState ShiftOf(const QInputEvent* Event) {
    return ShiftStateFromQt(Event->modifiers());
}
} // namespace

// --- TPopupListbox ------------------------------------------------------------

TPopupListbox::TPopupListbox(TLxInplaceEditList* Editor) : TPopupListBox(Editor), FEditor(Editor) {
    // A one-pixel line and one pixel of padding inside it: together the
    // four pixels a list is taller than its rows.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setViewportMargins(1, 1, 1, 1);
    // The auto-filled background uses the Window role, so setting it to the Base color makes the
    // area around the rows match the rows.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TPopupListbox::KeyPress(QChar& Key) {
    const ushort code = Key.unicode();
    // These codes drop the typed prefix, and the key still goes on to the base handler below.
    if (code == Qt::Key_Backspace || code == 8 || code == 27) {
        FSearchText.clear();
    } else if (code >= 32) {
        const std::uint32_t now = GetTickCount();
        // Unsigned arithmetic keeps the elapsed time right across a tick-count wrap: with a last
        // time of 4294967000 and now 704, the difference is 1000, which is under 2000, so the
        // prefix is kept.
        if (now - FSearchTime > SearchResetMs) FSearchText.clear();
        FSearchTime = now;
        // Once 32 characters are stored, further characters are not appended, but the search still
        // runs with the stored prefix.
        if (FSearchText.size() < MaxSearchLength) FSearchText += Key;
        for (int i = 0; i < Count(); ++i) {
            // The topmost matching entry wins; when nothing matches, the selection is left where
            // it was.
            if (Items()->Get(i).startsWith(FSearchText, Qt::CaseInsensitive)) {
                SetItemIndex(i);
                break;
            }
        }
        // The character is consumed here; the base handler receives an empty QChar.
        Key = QChar();
    }
    TPopupListBox::KeyPress(Key);
}

void TPopupListbox::DragMouseDown(int X, int Y) {
    // Sent as a left press with the left button held, the same as a real press inside the list.
    MouseDown(TMouseButton::mbLeft, TShiftState{TShiftStateMember::ssLeft}, X, Y);
}

void TPopupListbox::DragMouseMove(int X, int Y) {
    MouseMove(TShiftState{TShiftStateMember::ssLeft}, X, Y);
}

void TPopupListbox::DragMouseUp(int X, int Y) {
    // The release reports no buttons held.
    MouseUp(TMouseButton::mbLeft, TShiftState{}, X, Y);
}

void TPopupListbox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPopupListBox::MouseUp(Button, Shift, X, Y);
    // The list is closed through the editor, accepting only when the release falls inside the
    // list's own bounds (list pixels).
    FEditor->CloseList(X >= 0 && Y >= 0 && X < width() && Y < height());
}

// --- TLxInplaceEditList: creation ---------------------------------------------

TLxInplaceEditList::TLxInplaceEditList(TLxCustomItemListEditor* Grid)
    : TInplaceEdit(Grid), FValueExpression(std::make_unique<TKRegularExpression>()),
      FButtonWidth(VerticalScrollBarWidth()), FCellFont(std::make_unique<TFont>()) {
    // Mouse tracking delivers moves with no button held, so UpdateCursorShape can switch to the
    // arrow over the button.
    setMouseTracking(true);
}

TLxInplaceEditList::~TLxInplaceEditList() {
    // The list is a child widget; stop forwarding to it before Qt frees it.
    FShownList = nullptr;
}

TLxCustomItemListEditor* TLxInplaceEditList::ListEditor() const {
    return static_cast<TLxCustomItemListEditor*>(Grid());
}

void TLxInplaceEditList::SetButtonWidth(int Value) {
    // Negative widths are ignored, and an unchanged width skips the relayout and repaint.
    if (Value < 0 || Value == FButtonWidth) return;
    FButtonWidth = Value;
    // The text rect is recomputed so the text does not run under the resized button.
    BoundsChanged();
    update();
}

TPopupListbox* TLxInplaceEditList::PickListInstance() {
    if (!FOwnList) {
        // The list is made once, with the editor as its parent, and reused for every pick-list
        // cell.
        FOwnList = new TPopupListbox(this);
        FOwnList->hide();
        FOwnList->SetPopup(true);
        // A tool-tip window is never activated, so the list cannot take the
        // keyboard focus from the editor on any window system.
        FOwnList->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                 Qt::WindowDoesNotAcceptFocus);
        FOwnList->setAttribute(Qt::WA_ShowWithoutActivating);
        // Releases in the list reach ListMouseUp, which closes the list after a left release.
        FOwnList->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                     int Y) { ListMouseUp(Sender, Button, Shift, X, Y); };
        // OpenList sizes the list to whole rows itself.
        FOwnList->SetIntegralHeight(false);
        // This is only a starting height; OpenList raises it to the font height each time the list
        // opens.
        FOwnList->SetItemHeight(DefaultListItemHeight);
    }
    return FOwnList;
}

// --- Loading a cell -------------------------------------------------------------

void TLxInplaceEditList::UpdateContents() {
    TLxCustomItemListEditor* grid = ListEditor();
    TInplaceEdit::UpdateContents();
    // Each cell starts without a list and unloaded, so LoadList asks OnLoadList again for the new
    // cell.
    FShownList = nullptr;
    FListLoaded = false;
    FCellEditStyle = grid->GetCellEditStyle(grid->Col(), grid->Row());
    if (FCellEditStyle == TEditStyle::esPickList) FShownList = PickListInstance();
    try {
        // On a bad pattern, the pattern is cleared and the layout updated for the new style before
        // the error is rethrown, so the cell still accepts text.
        FValueExpression->SetExpression(grid->GetEditExpression(grid->Col(), grid->Row()));
    } catch (const ERXException&) {
        // A broken pattern would otherwise refuse every key in the cell.
        FValueExpression->SetExpression(QString());
        BoundsChanged();
        update();
        throw;
    }
    // A null font leaves both the editor font and FCellFont as they were.
    if (TFont* font = grid->GetCellValueFont(grid->Col(), grid->Row())) {
        FCellFont->Assign(font);
        SetFont(font);
    }
    BoundsChanged();
    update();
}

void TLxInplaceEditList::BoundsChanged() {
    // The text area is inset 2 px at the top and left. For a 100 x 20 editor, r runs from (2,2) to
    // (97,19). A 17 px button then moves the right edge to 80, or in right-to-left mode the left
    // edge to 17.
    QRect r(QPoint(2, 2), QPoint(width() - 2 - 1, height() - 1));
    if (FCellEditStyle != TEditStyle::esSimple) {
        if (ListEditor()->UseRightToLeftAlignment())
            r.setLeft(r.left() + FButtonWidth - 2);
        else
            r.setRight(r.right() - FButtonWidth);
    }
    SetEditRect(r);
}

// --- The button -------------------------------------------------------------------

QRect TLxInplaceEditList::ButtonRect() const {
    // The button spans the full height at the left edge in right-to-left mode and at the right
    // edge otherwise; at width 100 with a 17 px button, that is x 83 to 99.
    if (ListEditor()->UseRightToLeftAlignment()) return QRect(0, 0, FButtonWidth, height());
    return QRect(width() - FButtonWidth, 0, FButtonWidth, height());
}

bool TLxInplaceEditList::IsOverButton(const QPoint& P) const {
    return ButtonRect().contains(P);
}

void TLxInplaceEditList::PaintWindow(QPainter& Painter) {
    if (FCellEditStyle == TEditStyle::esSimple) return;
    const QRect r = ButtonRect();
    QStyle* st = style();
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    // Focus and hover are stripped so the button looks the same whether or not the editor has
    // focus.
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (FButtonPressed)
        opt.state |= QStyle::State_Sunken;
    else
        opt.state |= QStyle::State_Raised;
    Painter.save();
    // Clipping keeps the style's panel drawing inside the button.
    Painter.setClipRect(r);
    if (FCellEditStyle == TEditStyle::esEllipsis) {
        opt.state |= QStyle::State_Enabled;
        st->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &Painter, this);
        // The dot side is a width/8, at least 1. With a 17 px button at x 83, the dots are 2 px
        // and sit at x 86, 90 and 94, one dot-width apart.
        const int w = FButtonWidth <= 7 ? 1 : FButtonWidth / 8;
        int x = r.left() + r.width() / 2 - 1;
        int y = r.top() + r.height() / 2 - 1;
        // When pressed, the dots shift one pixel down and right, like the sunken panel.
        if (FButtonPressed) {
            ++x;
            ++y;
        }
        const QColor dots = palette().color(QPalette::Active, QPalette::ButtonText);
        Painter.fillRect(QRect(x - 2 * w, y, w, w), dots);
        Painter.fillRect(QRect(x, y, w, w), dots);
        Painter.fillRect(QRect(x + 2 * w, y, w, w), dots);
    } else {
        // The drop-down button, greyed when the cell has no list.
        if (FShownList)
            opt.state |= QStyle::State_Enabled;
        else
            opt.state &= ~QStyle::State_Enabled;
        // Besides the cleared Enabled state, the disabled color group is selected so that styles
        // painting from the palette also show the button greyed.
        if (!FShownList) opt.palette.setCurrentColorGroup(QPalette::Disabled);
        st->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &Painter, this);
        QStyleOption arrow(opt);
        // The arrow square is half the button's smaller side, at least 5 px: a 17 x 20 button gets
        // an 8 px arrow, centred.
        const int side = std::max(5, std::min(r.width(), r.height()) / 2);
        arrow.rect = QRect(0, 0, side, side);
        arrow.rect.moveCenter(r.center());
        if (FButtonPressed) arrow.rect.translate(1, 1);
        st->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &Painter, this);
    }
    Painter.restore();
}

void TLxInplaceEditList::TrackButton(int X, int Y) {
    // The pressed look follows whether the pointer is over the button, and it is repainted only
    // when that changes.
    const bool pressed = ButtonRect().contains(X, Y);
    if (pressed == FButtonPressed) return;
    FButtonPressed = pressed;
    update(ButtonRect());
}

void TLxInplaceEditList::StopTracking() {
    if (!FButtonTracking) return;
    // (-1,-1) lies outside any button rect, so the pressed look is cleared before tracking ends.
    TrackButton(-1, -1);
    FButtonTracking = false;
}

void TLxInplaceEditList::ClickButton() {
    if (OnButtonClick) OnButtonClick(ListEditor()->Self());
}

// --- Mouse ------------------------------------------------------------------------

void TLxInplaceEditList::mousePressEvent(QMouseEvent* Event) {
    // DblClick uses this position to tell a double click on the button from one on the text.
    FLastMousePos = Event->position().toPoint();
    TInplaceEdit::mousePressEvent(Event);
}

void TLxInplaceEditList::mouseDoubleClickEvent(QMouseEvent* Event) {
    FLastMousePos = Event->position().toPoint();
    TInplaceEdit::mouseDoubleClickEvent(Event);
}

void TLxInplaceEditList::moveEvent(QMoveEvent* Event) {
    TInplaceEdit::moveEvent(Event);
    // The list is placed against the editor's screen position, so a move closes it unaccepted.
    if (FListShown) CloseList(false);
}

void TLxInplaceEditList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A left press on the button closes an open list, or else starts tracking and opens the list
    // when the cell has one. In an ellipsis cell this only tracks; the click fires on release.
    if (Button == TMouseButton::mbLeft && FCellEditStyle != TEditStyle::esSimple &&
        IsOverButton(QPoint(X, Y))) {
        if (FListShown) {
            CloseList(false);
        } else {
            FButtonTracking = true;
            TrackButton(X, Y);
            if (FShownList) OpenList();
        }
        // The press belongs to the button, not to the text.
        return;
    }
    TInplaceEdit::MouseDown(Button, Shift, X, Y);
}

void TLxInplaceEditList::MouseMove(TShiftState Shift, int X, int Y) {
    UpdateCursorShape(QPoint(X, Y));
    // During a handed-over drag, each move is mapped from editor pixels through global coordinates
    // into the list viewport.
    if (FListDragging && FOwnList && FListShown) {
        const QPoint p = FOwnList->viewport()->mapFromGlobal(mapToGlobal(QPoint(X, Y)));
        FOwnList->DragMouseMove(p.x(), p.y());
        return;
    }
    if (FButtonTracking) {
        TrackButton(X, Y);
        // Tracking ends once the pointer enters the open list's viewport, and the drag continues
        // there as a synthetic press.
        if (FListShown && FShownList == FOwnList && FOwnList) {
            const QPoint p = FOwnList->viewport()->mapFromGlobal(mapToGlobal(QPoint(X, Y)));
            if (FOwnList->viewport()->rect().contains(p)) {
                StopTracking();
                FListDragging = true;
                FOwnList->DragMouseDown(p.x(), p.y());
                return;
            }
        }
        return;
    }
    TInplaceEdit::MouseMove(Shift, X, Y);
}

void TLxInplaceEditList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FListDragging) {
        FListDragging = false;
        if (FOwnList && FListShown) {
            const QPoint p = FOwnList->viewport()->mapFromGlobal(mapToGlobal(QPoint(X, Y)));
            FOwnList->DragMouseUp(p.x(), p.y());
        }
        return;
    }
    // Both flags are saved first because StopTracking clears them.
    const bool wasPressed = FButtonPressed;
    const bool wasTracking = FButtonTracking;
    StopTracking();
    // The ellipsis click fires only when the release comes while the pointer is still over the
    // button.
    if (Button == TMouseButton::mbLeft && FCellEditStyle == TEditStyle::esEllipsis && wasPressed)
        ClickButton();
    // A press that began on the button never reached the base handler, so its release does not
    // reach it either.
    if (wasTracking) return;
    TInplaceEdit::MouseUp(Button, Shift, X, Y);
}

void TLxInplaceEditList::UpdateCursorShape(const QPoint& P) {
    if (FCellEditStyle != TEditStyle::esSimple && IsOverButton(P))
        setCursor(Qt::ArrowCursor);
    else
        setCursor(Qt::IBeamCursor);
}

void TLxInplaceEditList::ListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != TMouseButton::mbLeft || !FOwnList) return;
    // Only a left release closes the list, and it accepts only inside the list's client area.
    CloseList(X >= 0 && Y >= 0 && X < FOwnList->ClientWidth() && Y < FOwnList->ClientHeight());
}

void TLxInplaceEditList::DblClick() {
    TLxCustomItemListEditor* grid = ListEditor();
    // When the current item is read-only, a double click in a pick-list cell does nothing.
    const bool ownList = FCellEditStyle == TEditStyle::esPickList && FShownList == FOwnList;
    if (ownList) {
        TLxItemProp* item = grid->ItemAtCell(grid->Col(), grid->Row(), true);
        if (item && item->ReadOnly()) return;
    }
    // A double-click handler on the grid takes priority over cycling and the ellipsis click.
    if (FCellEditStyle == TEditStyle::esSimple || grid->OnDblClick) {
        TInplaceEdit::DblClick();
    } else if (FCellEditStyle == TEditStyle::esPickList) {
        // A double click on the button is ignored here; its presses already opened and closed the
        // list.
        if (IsOverButton(FLastMousePos)) return;
        LoadList();
        if (FShownList && FShownList->Count() > 0) {
            // Moves to the next entry, wrapping: with 3 entries, index 2 becomes 0, and no
            // selection (-1) also becomes 0.
            int k = FShownList->ItemIndex() + 1;
            if (k >= FShownList->Count()) k = 0;
            FShownList->SetItemIndex(k);
            const QString value = FShownList->Items()->Get(k);
            WriteText(value);
            SetModified(true);
            // The new value is handed to the grid at once rather than on leaving the cell.
            grid->StoreEditText(grid->Col(), grid->Row(), value);
            SelectAll();
        }
    } else if (FCellEditStyle == TEditStyle::esEllipsis) {
        // A double click on the button itself was already clicked by its
        // presses and releases.
        if (!IsOverButton(FLastMousePos)) ClickButton();
    }
    // Pick-list cells are validated even when the list was empty and nothing cycled.
    if (ownList) grid->ValidateCell();
}

// --- Keys -----------------------------------------------------------------------

bool TLxInplaceEditList::event(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::Hide:
        // The grid hid the editor: the list goes with it, unaccepted.
        StopTracking();
        FListDragging = false;
        if (FListShown) CloseList(false);
        break;
    case QEvent::Leave:
        setCursor(Qt::IBeamCursor);
        break;
    case QEvent::ShortcutOverride: {
        // The edit keeps Ctrl+Z while it has typing of this cell to revert;
        // otherwise, like the redo keys, which it has no use for, the key
        // goes to the program's shortcuts (an undo history of the tree).
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Ignoring a ShortcutOverride lets the key be matched as an application shortcut, and
        // returning true keeps the base edit from claiming it.
        const bool ownUndo = key->matches(QKeySequence::Undo) && CanUndo() && Modified();
        if ((key->matches(QKeySequence::Undo) && !ownUndo) || key->matches(QKeySequence::Redo)) {
            Event->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TInplaceEdit::event(Event);
}

void TLxInplaceEditList::keyPressEvent(QKeyEvent* Event) {
    if (FCellEditStyle == TEditStyle::esPickList) {
        const TShiftState shift = ShiftOf(Event);
        int key = Event->key();
        // HandleListKeys sets key to 0 for the keys it used up; those keys are accepted and go no
        // further.
        HandleListKeys(key, shift);
        if (key == 0) {
            Event->accept();
            return;
        }
        // While the list is open, keys navigate the list and the first typed character feeds its
        // incremental search; the edit text is not touched.
        if (FListShown && FShownList) {
            FShownList->KeyDown(key, shift);
            const QString text = Event->text();
            if (key != 0 && !text.isEmpty()) {
                QChar ch = text.at(0);
                FShownList->KeyPress(ch);
            }
            Event->accept();
            return;
        }
    }
    TInplaceEdit::keyPressEvent(Event);
}

void TLxInplaceEditList::HandleListKeys(int& Key, TShiftState Shift) {
    const bool alt = Shift.Contains(TShiftStateMember::ssAlt);
    // Alt+Up and Alt+Down toggle the list, as does F4 but only without Alt.
    const bool toggle =
        ((Key == Qt::Key_Up || Key == Qt::Key_Down) && alt) || (Key == Qt::Key_F4 && !alt);
    if (toggle) {
        if (FListShown)
            CloseList(true);
        else
            OpenList();
        Key = 0;
    } else if ((IsEnterKey(Key) || Key == Qt::Key_Escape) && !alt && FListShown) {
        // Enter closes the list accepting its selection; Escape closes it without accepting.
        CloseList(IsEnterKey(Key));
        Key = 0;
    }
}

void TLxInplaceEditList::KeyDown(int& Key, TShiftState Shift) {
    const bool alt = Shift.Contains(TShiftStateMember::ssAlt);
    // Plain Home and End move the caret in the text, also when the whole
    // text is selected (as it is after a click on the cell); with Ctrl they
    // move in the grid.
    if ((Key == Qt::Key_Home || Key == Qt::Key_End) && Shift.Empty()) return;
    // Ctrl+Right and Ctrl+Left (with Shift too) expand and collapse in the
    // tree, as long as the user is not editing the text: once the text was
    // changed in the cell, or where the editor shows only for editing, they
    // move (and select) by words in the text.
    const bool ctrl = Shift == TShiftState{TShiftStateMember::ssCtrl} ||
                      Shift == TShiftState{TShiftStateMember::ssCtrl, TShiftStateMember::ssShift};
    if ((Key == Qt::Key_Left || Key == Qt::Key_Right) && ctrl) {
        if (Modified() || !ListEditor()->Options().Contains(TGridOption::goAlwaysShowEditor))
            return;
        // The grid handles the key, and Key is set to 0 so the base edit does not act on it too.
        ListEditor()->HandleKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // These keys first check the text, and CheckText throws on an invalid text, which stops the
    // key before the base handling.
    switch (Key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!alt) CheckText();
        break;
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        CheckText();
        break;
    case Qt::Key_Insert:
        if (Shift.Empty()) CheckText();
        break;
    default:
        break;
    }
    if (IsEnterKey(Key)) {
        CheckText();
        if (Shift == TShiftState{TShiftStateMember::ssCtrl} &&
            FCellEditStyle == TEditStyle::esEllipsis) {
            // Ctrl+Enter reaches the ellipsis button from the keyboard.
            Key = 0;
            ClickButton();
            return;
        }
        // After the check, Enter goes to the grid and is consumed here.
        ListEditor()->HandleKeyDown(Key, Shift);
        Key = 0;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TLxInplaceEditList::CheckText() {
    if (!IsTextValid()) RaiseInvalidText();
    // Only a loaded pick list is resynced to the text.
    if (FListLoaded && FCellEditStyle == TEditStyle::esPickList) SelectTextInList();
}

void TLxInplaceEditList::RaiseInvalidText() {
    // The message is built before Undo so that it quotes the rejected text.
    const QString message = Format(LxConsts::Tr(LxConsts::SInvalidPropertyValue), {Text()});
    Undo();
    throw Exception(message);
}

bool TLxInplaceEditList::IsTextValid() {
    // An empty pattern accepts any text.
    if (FValueExpression->Expression().isEmpty()) return true;
    // The text is wrapped in LF and CR before matching, and only a result above zero counts as
    // valid.
    const QString surrounded = QChar(u'\n') + Text() + QChar(u'\r');
    return FValueExpression->FindMatch(surrounded) > 0;
}

void TLxInplaceEditList::SelectTextInList() {
    if (!FShownList) return;
    FShownList->SetItemIndex(FShownList->Items()->IndexOf(Text()));
}

void TLxInplaceEditList::FocusLost(QWidget* NewFocus) {
    TInplaceEdit::FocusLost(NewFocus);
    // Focus moving into the list or one of its children keeps the list open.
    if (NewFocus && FOwnList && (NewFocus == FOwnList || FOwnList->isAncestorOf(NewFocus))) return;
    CloseList(false);
}

// --- The list ---------------------------------------------------------------------

void TLxInplaceEditList::CloseList(bool Accept) {
    TLxCustomItemListEditor* grid = ListEditor();
    TLxItemProp* item = grid->ItemAtCell(grid->Col(), grid->Row(), true);
    // A read-only item turns an accept into a plain close.
    const bool take = Accept && (!item || !item->ReadOnly());
    if (FListShown && FShownList && FShownList == FOwnList) {
        // Any mouse grab is released so the next press goes to its normal target.
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        StopTracking();
        FListDragging = false;
        // The selection is read before the list hides.
        const int index = FShownList->ItemIndex();
        const bool hasValue = index >= 0;
        const QString value = hasValue ? FShownList->Items()->Get(index) : QString();
        FShownList->hide();
        FListShown = false;
        // The filter installed by OpenList is removed together with the list.
        qApp->removeEventFilter(this);
        update();
        // The text is written only when a row is selected and it differs from the current text.
        if (take && hasValue && value != Text()) {
            WriteText(value);
            SetModified(true);
            grid->StoreEditText(grid->Col(), grid->Row(), value);
        }
    }
    // The pattern check and cell validation run on every accepting close that is not blocked by
    // read-only, even when no list was open.
    if (take) {
        if (!IsTextValid()) RaiseInvalidText();
        grid->ValidateCell();
    }
}

void TLxInplaceEditList::LoadList() {
    // Loads once per cell; an empty result leaves FListLoaded false, so the next call asks
    // OnLoadList again.
    if (FListLoaded || !FShownList) return;
    TLxCustomItemListEditor* grid = ListEditor();
    if (OnLoadList) OnLoadList(grid->Col(), grid->Row(), FShownList->Items());
    FListLoaded = FShownList->Count() > 0;
    SelectTextInList();
}

void TLxInplaceEditList::ReloadList() {
    LoadList();
}

void TLxInplaceEditList::OpenList() {
    if (FListShown || !FShownList) return;
    // The list starts as wide as the editor and is widened further down only when needed.
    FShownList->resize(width(), FShownList->height());
    if (FShownList == FOwnList) {
        LoadList();
        FOwnList->SetColor(TColor(palette().color(QPalette::Base)));
        TFont font;
        font.Assign(FCellFont.get());
        // The cell's value font is used without its styles.
        font.SetStyle(TFontStyles{});
        FOwnList->SetFont(&font);
        const int fontHeight = QFontMetrics(font.ToQFont()).height();
        FOwnList->SetItemHeight(std::max(DefaultListItemHeight, fontHeight));
        const int itemHeight = FOwnList->ItemHeight();
        const int count = FOwnList->Count();
        int rows = 1;
        // Rows are capped at FDropDownRows, with at least 1. With 8 drop-down rows, 20 entries
        // give 8 rows, 3 give 3 and 0 give 1; at a 16 px item height, 8 rows are 132 px tall.
        if (FDropDownRows > 0 && count >= FDropDownRows)
            rows = FDropDownRows;
        else if (count > 0)
            rows = count;
        const int listHeight = rows * itemHeight + ListChrome;
        FOwnList->resize(FOwnList->width(), listHeight);
        FOwnList->SetItemIndex(Text().isEmpty() ? -1 : FOwnList->Items()->IndexOf(Text()));
        // Wide enough for the widest entry (and the scroll bar when it shows).
        const int chrome = ListChrome + (count > rows ? VerticalScrollBarWidth() : 0);
        const int wanted = FOwnList->MaxItemWidth() + chrome;
        if (wanted > FOwnList->width()) FOwnList->resize(wanted, listHeight);
    }
    const QPoint p = mapToGlobal(QPoint(0, 0));
    const QRect screen = ScreenWorkAreaAt(p);
    int y = p.y() + height();
    // The list flips above the editor when it does not fit below. With the work area ending at
    // 1079, an editor at y 1000 and 20 px high, and a 132 px list, y would be 1020 and the bottom
    // 1152, so the list is placed at 868.
    if (y + FShownList->height() > screen.bottom() + 1) y = p.y() - FShownList->height();
    int x = p.x();
    // A list too wide for the screen is shifted left, but never past the work area's left edge.
    if (x + FShownList->width() > screen.right() + 1)
        x = std::max(screen.left(), screen.right() + 1 - FShownList->width());
    if (FShownList == FOwnList)
        FOwnList->ShowAt(QPoint(x, y));
    else {
        FShownList->move(x, y);
        FShownList->show();
    }
    FListShown = true;
    // An application-wide filter sees presses in every window, including ones outside the editor.
    qApp->installEventFilter(this);
    update();
    // Focus returns to the editor so keys keep arriving here and are forwarded to the list.
    SetFocus();
}

bool TLxInplaceEditList::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type type = Event->type();
    // Only presses matter, and only while the list is open. The filter always returns false, so a
    // press still reaches its target after the list closes.
    if (!FListShown || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
                        type != QEvent::NonClientAreaMouseButtonPress))
        return false;
    auto* target = qobject_cast<QWidget*>(Watched);
    if (!target) return false;
    if (FShownList && (target == FShownList || FShownList->isAncestorOf(target))) return false;
    // A press on the editor's own button is left to MouseDown, which closes the list itself.
    if (target == this && IsOverButton(static_cast<QMouseEvent*>(Event)->position().toPoint()))
        return false;
    // The unaccepted close runs through TApplication::Guard.
    TApplication::Guard(this, [this] { CloseList(false); });
    return false;
}

// --- Restoring -----------------------------------------------------------------

void TLxInplaceEditList::RestoreText() {
    Reset();
    TLxCustomItemListEditor* grid = ListEditor();
    // After the reset, the restored text is handed to the grid unless Col or Row is -1.
    if (grid->Col() != -1 && grid->Row() != -1)
        grid->StoreEditText(grid->Col(), grid->Row(), Text());
}
