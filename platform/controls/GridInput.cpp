// Keyboard, mouse and focus handling of the grid, and its Qt event plumbing.
// Every event handler runs under the application's error guard: an
// exception from a hook is reported and never leaves Qt's event processing.
#include "platform/controls/Grids.h"

#include "platform/controls/GuardedEvent.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/runtime/ScopeGuard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

// --- Qt plumbing ----------------------------------------------------------------

bool TCustomDrawGrid::event(QEvent* Event) {
    return GuardedEvent(this, Event, [&] {
        // Tab belongs to the grid: KeyDown decides between moving the
        // current cell (goTabs) and moving the focus on.
        if (QKeyEvent* tab = OwnTabKey(Event)) {
            // The Tab key goes straight to keyPressEvent, and returning true keeps QWidget from
            // moving the focus itself.
            keyPressEvent(tab);
            return true;
        }
        // Without ShowHint the control's tool tip stays hidden.
        if (Event->type() == QEvent::ToolTip && !FShowHint) {
            QToolTip::hideText();
            Event->accept();
            return true;
        }
        // The base class handles the event first, so a font change is already applied when
        // WidgetFontChanged runs.
        const bool result = QAbstractScrollArea::event(Event);
        // The widget's font changed: inherited from the parent, or set
        // through QWidget::setFont.
        if (Event->type() == QEvent::FontChange) WidgetFontChanged();
        return result;
    });
}

bool TCustomDrawGrid::viewportEvent(QEvent* Event) {
    return GuardedEvent(this, Event, [&] {
        if (Event->type() == QEvent::Leave) MouseLeave();
        // The base class passes the viewport's resize on to resizeEvent;
        // only that one means the client area changed.
        if (Event->type() != QEvent::Resize) return QAbstractScrollArea::viewportEvent(Event);
        // The counter is raised only for this call and restored after it; resizeEvent acts only
        // while it is non-zero.
        TFlagScope<int> clientResize(FClientResize, FClientResize + 1);
        return QAbstractScrollArea::viewportEvent(Event);
    });
}

void TCustomDrawGrid::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    // A resize of the frame without one of the viewport changes nothing here.
    if (!FClientResize) return;
    // The scroll position is kept between the fixed lines and the largest top-left that still
    // fills the new view.
    FTopLeft.X = std::clamp(FTopLeft.X, FCols.Fixed(), MaxTopLeft(true));
    FTopLeft.Y = std::clamp(FTopLeft.Y, FRows.Fixed(), MaxTopLeft(false));
    UpdateScrollRange();
    PlaceEditorIfShown();
    Resize();
}

void TCustomDrawGrid::showEvent(QShowEvent* Event) {
    QAbstractScrollArea::showEvent(Event);
    // Shows and hides sent by the window system (spontaneous) are ignored; only the widget's own
    // show counts.
    if (Event->spontaneous()) return;
    // CreateWnd runs once, on the first show.
    if (!FHandleAllocated) {
        FHandleAllocated = true;
        CreateWnd();
    }
    UpdateScrollRange();
    ShowingChanged();
}

void TCustomDrawGrid::hideEvent(QHideEvent* Event) {
    QAbstractScrollArea::hideEvent(Event);
    if (Event->spontaneous()) return;
    ShowingChanged();
}

QSize TCustomDrawGrid::viewportSizeHint() const {
    // The preferred viewport size is the grid's, capped at 800 by 600 pixels.
    return QSize(std::min(GridWidth(), 800), std::min(GridHeight(), 600));
}

// --- Focus -------------------------------------------------------------------------

void TCustomDrawGrid::focusInEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusInEvent(Event);
    // Taken before EnteredGrid sets FFocusInside, so it tells whether the focus came from outside
    // the grid.
    const bool entering = !FFocusInside;
    EnteredGrid();
    if (FFocusToGrid) {
        // The editor is being hidden; the grid keeps the focus.
    } else if (FInplaceEdit && FInplaceCol != -1 && FInplaceEdit->isVisible())
        FInplaceEdit->setFocus(Qt::OtherFocusReason);
    else if (entering && FOptions.Contains(TGridOption::goAlwaysShowEditor))
        ShowEditor();
    RefreshCurrentCellLook();
}

void TCustomDrawGrid::focusOutEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusOutEvent(Event);
    // The new focus widget is passed so that a move into the editor does not count as leaving.
    LeftGrid(QApplication::focusWidget(), Event->reason());
    RefreshCurrentCellLook();
}

void TCustomDrawGrid::EnteredGrid() {
    if (FFocusInside || FDestroying) return;
    FFocusInside = true;
    DoEnter();
    AccessibleCurrentMoved(true);
}

void TCustomDrawGrid::LeftGrid(QWidget* NewFocus, Qt::FocusReason Reason) {
    // Losing the active window or opening a menu is not leaving the control.
    if (Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason) return;
    if (FDestroying) return;
    // Focus moving to the grid itself or a child of it, such as the editor, is not leaving.
    if (!FFocusInside || (NewFocus && (NewFocus == this || isAncestorOf(NewFocus)))) return;
    // The flag stays set while DoExit runs, so a handler that gives the focus
    // back does not count as entering again.
    try {
        DoExit();
    } catch (...) {
        // On an exception the flag is recomputed the same way before the exception goes on.
        FFocusInside = IsActiveControl();
        throw;
    }
    // The focus counts as inside only if the grid is still the active control after the handler.
    FFocusInside = IsActiveControl();
}

void TCustomDrawGrid::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TCustomDrawGrid::DoExit() {
    if (OnExit) OnExit(this);
    // Leaving hides the editor unless it is always shown.
    if (!FOptions.Contains(TGridOption::goAlwaysShowEditor)) HideEditor();
}

void TCustomDrawGrid::FocusNextControl(bool Forward) {
    // Walk the focus chain from the grid, skipping its own children (the
    // editor), to the next control that takes the focus by Tab.
    QWidget* w = this;
    // The walk stops when the chain ends or comes back to the grid, so no control is found and the
    // focus stays.
    for (;;) {
        w = Forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this) return;
        if (isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// --- Keys --------------------------------------------------------------------------

void TCustomDrawGrid::keyPressEvent(QKeyEvent* Event) {
    // Accepted keys stop here; ignored ones travel on to the parent.
    if (DispatchKey(Event))
        Event->accept();
    else
        Event->ignore();
}

void TCustomDrawGrid::keyReleaseEvent(QKeyEvent* Event) {
    // The keypad's Enter reaches KeyUp as Return, matching KeyDown; the release is always ignored
    // so parents see it too.
    int key = Event->key() == Qt::Key_Enter ? int(Qt::Key_Return) : Event->key();
    KeyUp(key, ShiftStateFromQt(Event->modifiers()));
    Event->ignore();
}

bool TCustomDrawGrid::DispatchKey(QKeyEvent* Event) {
    int key = 0;
    TShiftState shift;
    KeyFromQt(Event, key, shift);
    // Decided before KeyDown: Enter that ends editing is still the grid's.
    bool used = IsGridKey(key);
    KeyDown(key, shift);
    // A handler that zeroed the key consumed it.
    if (key == 0) return true;
    const QString text = Event->text();
    // A printable character other than Tab goes on to KeyPress, which can open the editor with it.
    if (!text.isEmpty() && text[0].isPrint() && key != Qt::Key_Tab) {
        QChar ch = text[0];
        KeyPress(ch);
        used = true;
    }
    return used;
}

bool TCustomDrawGrid::IsGridKey(int Key) const {
    switch (Key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_F2:
        return true;
    case Qt::Key_Return:
        // Return is the grid's only when editing is allowed.
        return FOptions.Contains(TGridOption::goEditing);
    case Qt::Key_Escape:
        // Escape is the grid's only while the editor is placed on a cell.
        return FInplaceEdit && FInplaceCol != -1;
    default:
        return false;
    }
}

void TCustomDrawGrid::KeyDown(int& Key, TShiftState Shift) {
    using enum TGridOption;
    using enum TShiftStateMember;
    // OnKeyDown may set Key to 0, which ends all handling.
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    if (Key == 0) return;
    if (EditorKeyDown(Key)) return;
    // The move starts at the current cell; the anchor moves with it unless Shift extends a range
    // under goRangeSelect.
    TKeyMove move{FCurrent, -1, !(Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect))};
    const bool moves =
        Key == Qt::Key_Tab ? TabKeyMove(Shift, move) : NavigationKeyMove(Key, Shift, move);
    if (moves) ApplyKeyMove(move);
}

bool TCustomDrawGrid::EditorKeyDown(int Key) {
    using enum TGridOption;
    switch (Key) {
    case Qt::Key_Return:
        // Return toggles the editor; with goAlwaysShowEditor it changes nothing yet is still
        // consumed.
        if (FOptions.Contains(goEditing) && !FOptions.Contains(goAlwaysShowEditor)) {
            if (FEditorMode)
                HideEditor();
            else
                ShowEditor();
        }
        return true;
    case Qt::Key_Escape:
        if (FInplaceEdit && FInplaceCol != -1) {
            // Escape first restores the editor's text, then hides it.
            FInplaceEdit->Reset();
            if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
        }
        return true;
    case Qt::Key_F2:
        ShowEditor();
        // F2 opens the editor with nothing of its text selected.
        if (FInplaceEdit && FInplaceCol != -1) FInplaceEdit->deselect();
        return true;
    default:
        return false;
    }
}

bool TCustomDrawGrid::NavigationKeyMove(int Key, TShiftState Shift, TKeyMove& Move) {
    const bool ctrl = Shift.Contains(TShiftStateMember::ssCtrl);
    const bool rowSelect = FOptions.Contains(TGridOption::goRowSelect);
    TGridCoord& target = Move.Target;
    switch (Key) {
    case Qt::Key_Up:
        --target.Y;
        return true;
    case Qt::Key_Down:
        ++target.Y;
        return true;
    case Qt::Key_Left:
        // With whole rows selected, Left and Right scroll the columns instead of moving the
        // current cell.
        if (rowSelect)
            SetLeftCol(FTopLeft.X - 1);
        else
            --target.X;
        return true;
    case Qt::Key_Right:
        if (rowSelect)
            SetLeftCol(FTopLeft.X + 1);
        else
            ++target.X;
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page is the visible row count, at least 1: with 12 rows in view, PageDown moves both
        // the target and the top row down by 12.
        const int page = std::max(1, VisibleRowCount()) * (Key == Qt::Key_PageUp ? -1 : 1);
        target.Y += page;
        Move.NewTop = FTopLeft.Y + page;
        return true;
    }
    case Qt::Key_Home:
        // Home alone goes to the first non-fixed column of the row; with Ctrl, or in row select,
        // it also goes to the first non-fixed row.
        if (ctrl || rowSelect) target.Y = FRows.Fixed();
        if (!rowSelect) target.X = FCols.Fixed();
        return true;
    case Qt::Key_End:
        if (ctrl || rowSelect) target.Y = FRows.Count() - 1;
        if (!rowSelect) target.X = FCols.Count() - 1;
        return true;
    default:
        return false;
    }
}

bool TCustomDrawGrid::TabKeyMove(TShiftState Shift, TKeyMove& Move) {
    using enum TShiftStateMember;
    // Alt+Tab is the window system's. Ctrl+Tab and Ctrl+Shift+Tab leave the
    // grid for the next or the previous control, as in every Qt widget that
    // takes Tab for itself (the in-place editor hands on the same keys).
    if (Shift.Contains(ssAlt)) return false;
    if (!FOptions.Contains(TGridOption::goTabs) || Shift.Contains(ssCtrl)) {
        FocusNextControl(!Shift.Contains(ssShift));
        return false;
    }
    const bool rowSelect = FOptions.Contains(TGridOption::goRowSelect);
    TGridCoord& target = Move.Target;
    // Tab always moves the anchor, so Shift+Tab steps back rather than extending a selection.
    Move.MoveAnchor = true;
    if (!Shift.Contains(ssShift)) {
        // Past the last column Tab goes to the first non-fixed column of the next row; on the last
        // cell the target does not change.
        if (target.X < FCols.Count() - 1 && !rowSelect) {
            ++target.X;
        } else if (target.Y < FRows.Count() - 1) {
            target.X = FCols.Fixed();
            ++target.Y;
        }
    } else {
        if (target.X > FCols.Fixed() && !rowSelect) {
            --target.X;
        } else if (target.Y > FRows.Fixed()) {
            target.X = FCols.Count() - 1;
            --target.Y;
        }
    }
    return true;
}

void TCustomDrawGrid::ApplyKeyMove(TKeyMove Move) {
    TGridCoord target = Move.Target;
    const int newTop = Move.NewTop;
    // The target is kept inside the non-fixed cells: Up on the first non-fixed row stays on it.
    target.X = std::clamp(target.X, FCols.Fixed(), FCols.Count() - 1);
    target.Y = std::clamp(target.Y, FRows.Fixed(), FRows.Count() - 1);
    // Nothing moves and the selection is a single cell, so a page key only scrolls.
    if (target == FCurrent && Move.MoveAnchor && FAnchor == FCurrent) {
        if (newTop >= 0) SetTopRow(newTop);
        return;
    }
    if (MoveCurrent(target.X, target.Y, Move.MoveAnchor, newTop < 0)) {
        // A page key sets its own top row after the move, then keeps the view inside the grid.
        if (newTop >= 0) {
            SetTopRow(newTop);
            ClampInView();
        }
        // Click follows only a move MoveCurrent reports as made.
        Click();
    }
}

void TCustomDrawGrid::KeyUp(int& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TCustomDrawGrid::KeyPress(QChar& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
    // OnKeyPress may clear the character to drop it.
    if (Key.isNull()) return;
    // With editing allowed a printable character is consumed and opens the editor with it.
    if (FOptions.Contains(TGridOption::goEditing) && Key.isPrint()) {
        const QChar ch = Key;
        Key = QChar();
        ShowEditorChar(ch);
    }
}

// --- Mouse -------------------------------------------------------------------------

void TCustomDrawGrid::mousePressEvent(QMouseEvent* Event) {
    // The grid takes the focus before MouseDown, so its enter handling runs first.
    if (!IsActiveControl()) setFocus(Qt::MouseFocusReason);
    const QPoint p = Event->position().toPoint();
    MouseDown(MouseButtonFromQt(Event->button()),
              ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TCustomDrawGrid::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (!IsActiveControl()) setFocus(Qt::MouseFocusReason);
    const QPoint p = Event->position().toPoint();
    // DblClick comes first; the double click then reaches MouseDown with ssDouble, where it opens
    // the editor on the current cell.
    if (Event->button() == Qt::LeftButton) DblClick();
    MouseDown(
        MouseButtonFromQt(Event->button()),
        ShiftStateFromQt(Event->modifiers(), Event->buttons()).With(TShiftStateMember::ssDouble),
        p.x(), p.y());
}

void TCustomDrawGrid::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    MouseMove(ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TCustomDrawGrid::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    MouseUp(MouseButtonFromQt(Event->button()),
            ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TCustomDrawGrid::wheelEvent(QWheelEvent* Event) {
    // A notch is 120 units; 240 is two notches, and deltas under 120, as fine-grained wheels send,
    // give 0 and are left to the parent.
    const int steps = Event->angleDelta().y() / 120;
    if (steps == 0) {
        Event->ignore();
        return;
    }
    const TShiftState shift = ShiftStateFromQt(Event->modifiers(), Event->buttons());
    const QPoint pos = viewport()->mapFromGlobal(Event->globalPosition().toPoint());
    // Each notch goes to its event first; only notches left unhandled scroll.
    int scroll = 0;
    // Each notch asks its handler first: 3 notches down with none handled give scroll -3, and the
    // top row moves down by 3 times wheelScrollLines.
    for (int i = 0; i < std::abs(steps); ++i) {
        const bool handled = steps < 0 ? DoMouseWheelDown(shift, pos) : DoMouseWheelUp(shift, pos);
        if (!handled) scroll += steps < 0 ? -1 : 1;
    }
    if (scroll != 0) SetTopRow(FTopLeft.Y - scroll * QApplication::wheelScrollLines());
    Event->accept();
}

bool TCustomDrawGrid::DoMouseWheelDown(TShiftState Shift, const QPoint& MousePos) {
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TCustomDrawGrid::DoMouseWheelUp(TShiftState Shift, const QPoint& MousePos) {
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TCustomDrawGrid::contextMenuEvent(QContextMenuEvent* Event) {
    const bool fromKeyboard = Event->reason() == QContextMenuEvent::Keyboard;
    // (-1, -1) marks a menu asked for from the keyboard.
    const QPoint pos =
        fromKeyboard ? QPoint(-1, -1) : viewport()->mapFromGlobal(Event->globalPos());
    bool handled = false;
    DoContextPopup(pos, handled);
    if (handled)
        Event->accept();
    else
        Event->ignore();
}

void TCustomDrawGrid::DoContextPopup(const QPoint& MousePos, bool& Handled) {
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
    // A handler that took the event, or no popup menu, ends it here.
    if (Handled || !FPopupMenu) return;
    // From the keyboard the menu opens over the current cell.
    QPoint at = MousePos;
    if (at == QPoint(-1, -1)) {
        const QRect cell = CellRect(FCurrent.X, FCurrent.Y);
        at = cell.isValid() ? cell.center() : viewport()->rect().center();
    }
    FPopupMenu->popup(viewport()->mapToGlobal(at));
    Handled = true;
}

void TCustomDrawGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    using enum TGridOption;
    using enum TShiftStateMember;
    if (Button == TMouseButton::mbLeft) {
        const TGridCoord cell = MouseCoord(X, Y);
        // A double click only opens the editor, and only on the current cell.
        if (Shift.Contains(ssDouble)) {
            if (FOptions.Contains(goEditing) && cell == FCurrent) ShowEditor();
        } else {
            TGridDrawInfo info;
            TGridState state = TGridState::gsNormal;
            int index = -1, pos = 0, ofs = 0;
            // The border test comes first, so a sizing border wins over the cell beneath it.
            CalcSizingState(X, Y, state, index, pos, ofs, info);
            if (state == TGridState::gsColSizing || state == TGridState::gsRowSizing) {
                FGridState = state;
                FSizingIndex = index;
                FSizingPos = pos;
                FSizingOfs = ofs;
                viewport()->update();
            } else if (cell.X >= 0) {
                // Pressing a fixed column of a non-fixed row starts moving that row; a fixed row
                // of a non-fixed column, moving that column.
                if (FOptions.Contains(goRowMoving) && cell.X < FCols.Fixed() &&
                    cell.Y >= FRows.Fixed()) {
                    FGridState = TGridState::gsRowMoving;
                    FMoveIndex = FMovePos = cell.Y;
                } else if (FOptions.Contains(goColMoving) && cell.Y < FRows.Fixed() &&
                           cell.X >= FCols.Fixed()) {
                    FGridState = TGridState::gsColMoving;
                    FMoveIndex = FMovePos = cell.X;
                } else if (!IsFixed(cell.X, cell.Y)) {
                    const bool wasCurrent = cell == FCurrent;
                    const bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
                    FGridState = TGridState::gsSelecting;
                    // A click on the current cell without extending opens the editor when editing
                    // is allowed; elsewhere it moves the current cell, anchored unless Shift
                    // extends the range.
                    if (wasCurrent && !extend) {
                        if (FOptions.Contains(goEditing)) ShowEditor();
                    } else if (MoveCurrent(cell.X, cell.Y, !extend, true)) {
                        Click();
                    }
                }
            }
        }
    }
    // OnMouseDown runs after the grid's handling, for every button.
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TCustomDrawGrid::MouseMove(TShiftState Shift, int X, int Y) {
    switch (FGridState) {
    case TGridState::gsSelecting:
        if (Shift.Contains(TShiftStateMember::ssLeft)) {
            // Beyond the view's edge the selection goes on one cell at a
            // time, scrolling as it goes.
            TGridDrawInfo info;
            CalcDrawInfo(info);
            // The pointer is clamped into the scrollable area so MouseCoord always finds a cell;
            // the edge tests below then step one cell past the view.
            const int cx =
                std::clamp(X, info.Horz.FixedBoundary,
                           std::max(info.Horz.FixedBoundary, info.Horz.GridBoundary - 1));
            const int cy =
                std::clamp(Y, info.Vert.FixedBoundary,
                           std::max(info.Vert.FixedBoundary, info.Vert.GridBoundary - 1));
            TGridCoord cell = MouseCoord(cx, cy);
            if (cell.X >= 0) {
                // Above the scrollable rows the selection steps to the row above the top one.
                if (Y < info.Vert.FixedBoundary && FTopLeft.Y > FRows.Fixed())
                    cell.Y = FTopLeft.Y - 1;
                if (Y >= info.Vert.GridExtent)
                    cell.Y = std::min(FRows.Count() - 1, info.Vert.LastFullVisibleCell + 1);
                if (X < info.Horz.FixedBoundary && FTopLeft.X > FCols.Fixed())
                    cell.X = FTopLeft.X - 1;
                if (X >= info.Horz.GridExtent)
                    cell.X = std::min(FCols.Count() - 1, info.Horz.LastFullVisibleCell + 1);
            }
            // Only a new non-fixed cell moves the current cell.
            if (cell.X >= 0 && !IsFixed(cell.X, cell.Y) && !(cell == FCurrent)) {
                const bool range = FOptions.Contains(TGridOption::goRangeSelect);
                MoveCurrent(cell.X, cell.Y, !range, true);
            }
        }
        break;
    case TGridState::gsColSizing:
    case TGridState::gsRowSizing:
        // FSizingOfs keeps the pointer's distance to the border at the press, so the border
        // follows the pointer without a jump.
        FSizingPos = (FGridState == TGridState::gsColSizing ? X : Y) + FSizingOfs;
        viewport()->update();
        break;
    case TGridState::gsRowMoving:
    case TGridState::gsColMoving: {
        const TGridCoord cell = MouseCoord(X, Y);
        const int index = FGridState == TGridState::gsRowMoving ? cell.Y : cell.X;
        const int fixed = FGridState == TGridState::gsRowMoving ? FRows.Fixed() : FCols.Fixed();
        // The drop place follows the pointer only over non-fixed lines.
        if (index >= fixed && index != FMovePos) {
            FMovePos = index;
            viewport()->update();
        }
        break;
    }
    case TGridState::gsNormal: {
        TGridDrawInfo info;
        TGridState state = TGridState::gsNormal;
        int index = -1, pos = 0, ofs = 0;
        CalcSizingState(X, Y, state, index, pos, ofs, info);
        // The cursor shows which border a press would grab.
        if (state == TGridState::gsColSizing)
            viewport()->setCursor(Qt::SplitHCursor);
        else if (state == TGridState::gsRowSizing)
            viewport()->setCursor(Qt::SplitVCursor);
        else
            viewport()->unsetCursor();
        break;
    }
    }
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TCustomDrawGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Only a left-button release applies the drag; any release ends it.
    EndDrag(Button == TMouseButton::mbLeft);
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TCustomDrawGrid::MouseLeave() {}

void TCustomDrawGrid::EndDrag(bool Apply) {
    const TGridState state = FGridState;
    FGridState = TGridState::gsNormal;
    viewport()->update();
    if (!Apply) return;
    switch (state) {
    case TGridState::gsColSizing:
    case TGridState::gsRowSizing: {
        const bool horz = state == TGridState::gsColSizing;
        const int count = horz ? FCols.Count() : FRows.Count();
        if (FSizingIndex < 0 || FSizingIndex >= count) return;
        const int start = CellStart(horz, FSizingIndex);
        if (start < 0) return;
        // Width from the cell's start to the dragged border: a start of 100 and a border at 160
        // give 60.
        const int size = FSizingPos - start;
        // A border dragged onto its own cell's start is not taken.
        if (size <= 1) return;
        if (horz)
            SetColWidths(FSizingIndex, size);
        else
            SetRowHeights(FSizingIndex, size);
        break;
    }
    case TGridState::gsRowMoving:
        // A row is moved only when dropped on a non-fixed row other than its own.
        if (FMovePos >= FRows.Fixed() && FMovePos != FMoveIndex) MoveRow(FMoveIndex, FMovePos);
        break;
    case TGridState::gsColMoving:
        if (FMovePos >= FCols.Fixed() && FMovePos != FMoveIndex) MoveColumn(FMoveIndex, FMovePos);
        break;
    default:
        break;
    }
}

// --- Sizing hit test -----------------------------------------------------------------

bool TCustomDrawGrid::CalcAxisSizingState(const TGridAxisDrawInfo& AxisInfo, int Pos,
                                          TGridState NewState, TGridState& State, int& Index,
                                          int& SizingPos, int& SizingOfs) {
    const int line = AxisInfo.EffectiveLineWidth;
    // The grab zone is at least 7 pixels wide and starts before the border: with line width 1,
    // back is 3, so a border at 80 is grabbed from 77 to 84.
    const int range = std::max(line, 7);
    const int back = line < 7 ? (7 - line) / 2 : 0;
    int edge = AxisInfo.FixedBoundary;
    // Edges are summed from the first scrollable cell in view; the walk stops at the first edge
    // past the grid's visible boundary.
    for (int i = AxisInfo.FirstGridCell; i < AxisInfo.GridCellCount; ++i) {
        edge += AxisInfo.GetExtent(i);
        if (edge > AxisInfo.GridBoundary) break;
        if (Pos >= edge - back && Pos <= edge - back + range) {
            State = NewState;
            SizingPos = edge;
            SizingOfs = edge - Pos;
            Index = i;
            return true;
        }
        edge += line;
    }
    // When the grid ends inside the view, its last edge can be grabbed too, but only from before
    // it; the index then is the cell after the last fully visible one.
    if (AxisInfo.GridBoundary == AxisInfo.GridExtent && Pos >= AxisInfo.GridExtent - back &&
        Pos <= AxisInfo.GridExtent) {
        State = NewState;
        SizingPos = AxisInfo.GridExtent;
        SizingOfs = AxisInfo.GridExtent - Pos;
        Index = AxisInfo.LastFullVisibleCell + 1;
        return true;
    }
    return false;
}

void TCustomDrawGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                      int& SizingOfs, TGridDrawInfo& FixedInfo) {
    using enum TGridOption;
    State = TGridState::gsNormal;
    Index = -1;
    if (!FOptions.Contains(goColSizing) && !FOptions.Contains(goRowSizing)) return;
    // The draw info filled here also goes back to the caller.
    CalcDrawInfo(FixedInfo);
    // Column borders are grabbed in the fixed rows, row borders in the
    // fixed columns.
    if (FOptions.Contains(goColSizing) && Y >= 0 && Y < FixedInfo.Vert.FixedBoundary &&
        CalcAxisSizingState(FixedInfo.Horz, X, TGridState::gsColSizing, State, Index, SizingPos,
                            SizingOfs))
        return;
    // Row borders are tested only when no column border was hit.
    if (FOptions.Contains(goRowSizing) && X >= 0 && X < FixedInfo.Horz.FixedBoundary)
        CalcAxisSizingState(FixedInfo.Vert, Y, TGridState::gsRowSizing, State, Index, SizingPos,
                            SizingOfs);
}
