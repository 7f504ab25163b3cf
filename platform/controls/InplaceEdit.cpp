/*
 * A QLineEdit placed on a grid's viewport that edits the grid's current cell. It keeps the whole
 * cell text in FLoadedText but, for long unmasked text, shows only its start (FShownText) until an
 * edit needs the rest, when TakeWholeText swaps the whole text in. Writes made by code raise
 * FQuiet so that TextChanged counts only the user's changes, which keep one undo step and reach
 * the grid through Change. Qt's key and mouse events are turned into the KeyDown, KeyPress and
 * mouse hooks. KeyDown hands navigation keys to the grid, and the mouse hooks reach QLineEdit's
 * own handlers through the event that TEventScope keeps in FMouseEvent.
 */
#include "platform/controls/InplaceEdit.h"

#include "platform/controls/Application.h"
#include "platform/controls/Grids.h"
#include "platform/controls/GuardedEvent.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <limits>

namespace {
// Remembers the Qt event behind a running mouse hook.
struct TEventScope {
    // The member the scope points at the running event; Saved is its earlier value, put back on
    // exit so a hook nested inside another one does not leave a stale event behind.
    QMouseEvent*& Slot;
    QMouseEvent* Saved;
    TEventScope(QMouseEvent*& ASlot, QMouseEvent* Event) : Slot(ASlot), Saved(ASlot) {
        Slot = Event;
    }
    ~TEventScope() { Slot = Saved; }
};
} // namespace

// Hidden until Move first shows it over a cell.
TInplaceEdit::TInplaceEdit(TCustomDrawGrid* Grid) : QLineEdit(Grid->viewport()), FGrid(Grid) {
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QLineEdit::hide();
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

TInplaceEdit::~TInplaceEdit() = default;

// --- Text -------------------------------------------------------------------------

void TInplaceEdit::WriteQuietly(const QString& Value) {
    // FQuiet makes TextChanged ignore this write. FLastText then takes the written text, so that
    // the next user change has this text as its undo step.
    ++FQuiet;
    setText(Value);
    --FQuiet;
    FLastText = text();
}

QString TInplaceEdit::Text() const {
    const QString shown = text();
    // While the edit still shows the untouched start part, the caller gets the whole loaded text
    // instead. Once the user has changed the text, they get what the edit now holds.
    return shown == FShownText ? FLoadedText : shown;
}

void TInplaceEdit::SetText(const QString& Value) {
    FLoadedText = Value;
    // Only text longer than ShownTextLength, and only without an input mask, is cut to its start.
    FPart = Value.size() > ShownTextLength && inputMask().isEmpty();
    WriteQuietly(FPart ? ShownTextStart(Value) : Value);
    // Recorded after the write, so it is exactly what the edit shows, after any mask or length
    // limit was applied.
    FShownText = text();
    // A newly loaded text has no undo step and counts as unchanged.
    FCanUndo = false;
    FModified = false;
    Change();
}

void TInplaceEdit::WriteText(const QString& Value) {
    WriteQuietly(Value);
    // Unlike SetText, this keeps FLoadedText and FModified; only the undo step is dropped.
    FCanUndo = false;
}

void TInplaceEdit::SetEditMask(const QString& Value) {
    if (inputMask() == Value) return;
    ++FQuiet;
    setInputMask(Value);
    --FQuiet;
    FLastText = text();
}

int TInplaceEdit::MaxLength() const {
    // Qt's "no limit" is int's maximum, which is reported here as 0. SetMaxLength maps 0 or any
    // negative value back to that maximum.
    return maxLength() == std::numeric_limits<int>::max() ? 0 : maxLength();
}

void TInplaceEdit::SetMaxLength(int Value) {
    // The edit cuts what it holds to a new limit; that is no user change.
    ++FQuiet;
    setMaxLength(Value > 0 ? Value : std::numeric_limits<int>::max());
    --FQuiet;
    FLastText = text();
}

// The caret and selection are read before the whole text is loaded. A selection covering the whole
// shown part becomes select-all, and a caret at the shown part's end moves to the whole text's
// end. Example: 10 characters are shown out of 50. A caret at 10 goes to 50, and a caret at 4
// stays at 4.
void TInplaceEdit::TakeWholeText() {
    if (!ShowsPart()) return;
    const qsizetype shown = text().size();
    const int start = selectionStart();
    const qsizetype selected = hasSelectedText() ? selectionEnd() - start : 0;
    const int caret = cursorPosition();
    WriteQuietly(FLoadedText);
    FShownText = text();
    FPart = false;
    // The shown start is the whole text's start: places in it stay; its end
    // stands for the whole text's end.
    if (selected == shown)
        selectAll();
    else if (selected > 0)
        setSelection(start, int(selected));
    else
        setCursorPosition(caret == shown ? int(text().size()) : caret);
}

// True when all the text is selected and the press would replace it: a printable character,
// Backspace or Delete, with no modifier but Shift or keypad. The hidden rest is then discarded
// anyway, so it need not be loaded.
bool TInplaceEdit::ReplacesAll(const QKeyEvent* Event) const {
    if (selectionStart() != 0 || selectionEnd() != text().size()) return false;
    if (Event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    const QString typed = Event->text();
    return (!typed.isEmpty() && typed[0].isPrint()) || Event->key() == Qt::Key_Backspace ||
           Event->key() == Qt::Key_Delete;
}

void TInplaceEdit::TextChanged() {
    if (FQuiet) return;
    // A change made by the user (typing, pasting, cutting).
    FUndoText = FLastText;
    FLastText = text();
    FCanUndo = true;
    FModified = true;
    // Qt is not exception-safe across its signal emission; report here.
    TApplication::Guard(this, [this] { Change(); });
}

void TInplaceEdit::Undo() {
    if (!FCanUndo) return;
    const QString before = text();
    // Current and saved text swap places, so a second Undo restores what the first one undid.
    WriteQuietly(FUndoText);
    FUndoText = before;
    FModified = true;
    Change();
}

void TInplaceEdit::Reset() {
    if (!FModified) return;
    // SetText also clears the undo step and the modified flag.
    SetText(FLoadedText);
}

void TInplaceEdit::Change() {
    FGrid->UpdateText();
}

// --- Look and place ----------------------------------------------------------------

void TInplaceEdit::SetFont(const TFont* Value) {
    if (!Value) return;
    setFont(Value->ToQFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Value->Color().ToQColor());
    setPalette(pal);
}

void TInplaceEdit::SetColor(const TColor& Value) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Value.ToQColor());
    setPalette(pal);
}

void TInplaceEdit::Move(const QRect& Loc) {
    // The geometry is set only when it differs. The selection colours are refreshed on every move,
    // because the grid's focus and highlight may have changed.
    if (geometry() != Loc) setGeometry(Loc);
    RefreshSelectionLook();
    if (!isVisible()) show();
    BoundsChanged();
}

// With the current cell highlighted, the selection takes the grid's highlight colours. Otherwise
// its colours equal the base and text colours, so a selection does not show.
void TInplaceEdit::RefreshSelectionLook() {
    const QPalette& grid = FGrid->palette();
    const bool focused = FGrid->IsActiveControl();
    const bool highlighted = FGrid->CurrentCellHighlighted();
    QPalette pal = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // With the focus, each group as the palette has it (the window may
        // be inactive); without it, the inactive highlight.
        const QPalette::ColorGroup from = focused ? group : QPalette::Inactive;
        pal.setColor(group, QPalette::Highlight,
                     highlighted ? grid.color(from, QPalette::Highlight)
                                 : pal.color(group, QPalette::Base));
        pal.setColor(group, QPalette::HighlightedText,
                     highlighted ? grid.color(from, QPalette::HighlightedText)
                                 : pal.color(group, QPalette::Text));
    }
    // The palette is set only when something actually changed.
    if (pal != palette()) setPalette(pal);
}

void TInplaceEdit::Hide() {
    // The grid does the hiding, so its own state follows.
    FGrid->HideEditorWidget();
}

void TInplaceEdit::SetFocus() {
    setFocus(Qt::OtherFocusReason);
}

// R is the text area in the edit's coordinates. Example: edit 100 wide, R.left 4, R.width 90: the
// left margin is 2 and the right margin is 100-94-2 = 4. Negative results are clamped to 0.
void TInplaceEdit::SetEditRect(const QRect& R) {
    // The edit keeps a 2-pixel inner margin left and right of its own.
    setTextMargins(std::max(0, R.left() - 2), std::max(0, R.top() - 1),
                   std::max(0, width() - (R.x() + R.width()) - 2),
                   std::max(0, height() - (R.y() + R.height()) - 1));
}

// --- Hooks ----------------------------------------------------------------------------

void TInplaceEdit::UpdateContents() {
    const int col = FGrid->Col();
    const int row = FGrid->Row();
    // The old cell's text is cleared first, so the new mask and length limit do not reformat or
    // cut it. SetText then loads the new cell's text under them.
    WriteQuietly(QString());
    SetEditMask(FGrid->GetEditMask(col, row));
    SetMaxLength(FGrid->GetEditLimit());
    SetText(FGrid->GetEditText(col, row));
    RefreshReadOnly();
}

void TInplaceEdit::BoundsChanged() {}

void TInplaceEdit::PaintWindow(QPainter&) {}

void TInplaceEdit::KeyDown(int& Key, TShiftState Shift) {
    using enum TShiftStateMember;
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool alwaysShown = FGrid->Options().Contains(TGridOption::goAlwaysShowEditor);
    const int len = text().length();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLen = hasSelectedText() ? selectedText().length() : 0;
    // With the editor always shown, arrows past the text's edge move on.
    const bool atLeft = start == 0 && (selLen == 0 || selLen == len);
    const bool atRight = (selLen == 0 && cursorPosition() == len) || selLen == len;

    bool toGrid = false;
    switch (Key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
    case Qt::Key_Return:
        toGrid = true;
        break;
    case Qt::Key_Tab:
        // The grid's, with Ctrl too (Ctrl+Tab leaves the grid); Alt+Tab is
        // the window system's.
        toGrid = !Shift.Contains(ssAlt);
        break;
    case Qt::Key_Insert:
        // Only plain Insert goes to the grid; Shift+Insert and Ctrl+Insert stay with the edit.
        toGrid = Shift.Empty();
        break;
    case Qt::Key_Delete:
        toGrid = ctrl;
        break;
    case Qt::Key_Left:
    case Qt::Key_Home:
        // With Shift held, the press stays in the edit so it can extend the selection.
        toGrid = alwaysShown && !Shift.Contains(ssShift) && (ctrl || atLeft);
        break;
    case Qt::Key_Right:
    case Qt::Key_End:
        toGrid = alwaysShown && !Shift.Contains(ssShift) && (ctrl || atRight);
        break;
    default:
        break;
    }
    if (!toGrid) return;
    FGrid->KeyDown(Key, Shift);
    // Key 0 tells keyPressEvent that the press is used up.
    Key = 0;
}

void TInplaceEdit::KeyPress(QChar& Key) {
    // A null character makes keyPressEvent drop the press.
    if (!FGrid->CanEditAcceptKey(Key) || !FGrid->CanEditModify()) Key = QChar();
}

void TInplaceEdit::KeyUp(int&, TShiftState) {}

void TInplaceEdit::MouseDown(TMouseButton, TShiftState, int, int) {
    // Does nothing unless called from within a Qt mouse event. The whole text is loaded before Qt
    // places the caret, so the click lands in the full text.
    if (!FMouseEvent) return;
    TakeWholeText();
    QLineEdit::mousePressEvent(FMouseEvent);
}

void TInplaceEdit::MouseMove(TShiftState, int, int) {
    if (FMouseEvent) QLineEdit::mouseMoveEvent(FMouseEvent);
}

void TInplaceEdit::MouseUp(TMouseButton, TShiftState, int, int) {
    if (FMouseEvent) QLineEdit::mouseReleaseEvent(FMouseEvent);
}

void TInplaceEdit::DblClick() {
    FGrid->DblClick();
}

void TInplaceEdit::FocusLost(QWidget*) {}

void TInplaceEdit::RefreshReadOnly() {
    // Read-only follows the grid's current answer to CanEditModify.
    const bool readOnly = !FGrid->CanEditModify();
    if (isReadOnly() != readOnly) setReadOnly(readOnly);
}

// --- Qt plumbing ------------------------------------------------------------------------

bool TInplaceEdit::event(QEvent* Event) {
    return GuardedEvent(this, Event, [&] {
        // Tab goes through KeyDown (to the grid) instead of Qt's focus chain.
        if (QKeyEvent* tab = OwnTabKey(Event)) {
            keyPressEvent(tab);
            return true;
        }
        // Text dropped or composed goes into the whole text.
        if (Event->type() == QEvent::Drop || Event->type() == QEvent::InputMethod) TakeWholeText();
        return QLineEdit::event(Event);
    });
}

void TInplaceEdit::keyPressEvent(QKeyEvent* Event) {
    int key = 0;
    TShiftState shift;
    KeyFromQt(Event, key, shift);
    // Accepted first, so a press the grid took in KeyDown does not travel on to the parent.
    Event->accept();
    KeyDown(key, shift);
    if (key == 0) return;
    // Undo uses the edit's own single step; Redo is dropped because a second Undo already redoes.
    if (Event->matches(QKeySequence::Undo)) {
        if (FGrid->CanEditModify()) Undo();
        return;
    }
    if (Event->matches(QKeySequence::Redo)) return;
    const QString typed = Event->text();
    if (!typed.isEmpty() && typed[0].isPrint()) {
        QChar ch = typed[0];
        KeyPress(ch);
        if (ch.isNull()) return;
    }
    RefreshReadOnly();
    // The whole text is loaded before Qt edits, unless the press replaces all of it.
    if (ShowsPart() && !ReplacesAll(Event)) TakeWholeText();
    QLineEdit::keyPressEvent(Event);
    // Typed text belongs to the editor even when the edit refused it (mask,
    // length limit); passed on, the grid would start editing with it again.
    if (!typed.isEmpty() && typed[0].isPrint()) Event->accept();
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent* Event) {
    // Enter is reported as Return, as it is for presses. A key zeroed by KeyUp skips Qt's handler.
    int key = Event->key() == Qt::Key_Enter ? int(Qt::Key_Return) : Event->key();
    KeyUp(key, ShiftStateFromQt(Event->modifiers()));
    if (key != 0) QLineEdit::keyReleaseEvent(Event);
}

void TInplaceEdit::mousePressEvent(QMouseEvent* Event) {
    TEventScope scope(FMouseEvent, Event);
    const QPoint p = Event->position().toPoint();
    MouseDown(MouseButtonFromQt(Event->button()),
              ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TInplaceEdit::mouseMoveEvent(QMouseEvent* Event) {
    TEventScope scope(FMouseEvent, Event);
    const QPoint p = Event->position().toPoint();
    MouseMove(ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TInplaceEdit::mouseReleaseEvent(QMouseEvent* Event) {
    TEventScope scope(FMouseEvent, Event);
    const QPoint p = Event->position().toPoint();
    MouseUp(MouseButtonFromQt(Event->button()),
            ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* Event) {
    // The whole text is loaded first, so a double-click word selection works on the full text; the
    // grid then gets its DblClick.
    TakeWholeText();
    QLineEdit::mouseDoubleClickEvent(Event);
    DblClick();
}

void TInplaceEdit::paintEvent(QPaintEvent* Event) {
    QLineEdit::paintEvent(Event);
    QPainter painter(this);
    PaintWindow(painter);
}

void TInplaceEdit::resizeEvent(QResizeEvent* Event) {
    QLineEdit::resizeEvent(Event);
    BoundsChanged();
}

void TInplaceEdit::moveEvent(QMoveEvent* Event) {
    QLineEdit::moveEvent(Event);
}

void TInplaceEdit::focusInEvent(QFocusEvent* Event) {
    QLineEdit::focusInEvent(Event);
    // The grid hears of the focus change first, then repaints the current cell's look.
    FGrid->EnteredGrid();
    FGrid->RefreshCurrentCellLook();
}

void TInplaceEdit::focusOutEvent(QFocusEvent* Event) {
    QLineEdit::focusOutEvent(Event);
    QWidget* next = QApplication::focusWidget();
    FocusLost(next);
    // The widget taking the focus and the reason let the grid decide how to react to the edit
    // losing focus.
    FGrid->LeftGrid(next, Event->reason());
    FGrid->RefreshCurrentCellLook();
}

void TInplaceEdit::contextMenuEvent(QContextMenuEvent* Event) {
    // Read-only is refreshed first, so the menu's editing entries match it.
    RefreshReadOnly();
    TakeWholeText(); // copy and select all take the whole text
    QMenu* menu = createStandardContextMenu();
    // The edit keeps one undo step of its own; the menu uses it.
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-undo")) {
            // Qt's own undo connection is replaced by the edit's Undo. Redo is hidden because Undo
            // already toggles back and forth.
            QObject::disconnect(action, nullptr, nullptr, nullptr);
            action->setEnabled(FCanUndo && !isReadOnly());
            QObject::connect(action, &QAction::triggered, this,
                             [this] { TApplication::Guard(this, [this] { Undo(); }); });
        } else if (action->objectName() == QLatin1String("edit-redo")) {
            action->setVisible(false);
        }
    }
    // The menu deletes itself when closed; popup returns at once without waiting for a choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(Event->globalPos());
}
