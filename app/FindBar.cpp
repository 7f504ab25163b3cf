/*
 * A find bar that searches the grid's items for typed text. Typing searches forward starting at
 * the current item; Enter and F3 find the next match, and Shift with either finds the previous
 * one. Escape or the cross closes the bar and returns focus to the grid. While the text field has
 * focus, HighlightCurrentCell makes the grid show its selection and drops goAlwaysShowEditor, so
 * the found cell stays visible. The grid's earlier settings are kept in FSelectionWasHidden and
 * FEditorWasAlwaysShown and put back when highlighting ends.
 */
#include "app/FindBar.h"

#include "app/AppConsts.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "platform/controls/Application.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

bool IsEnterKey(int Key) {
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

} // namespace

TFindBar::TFindBar(TLxItemListEditor* Editor, QWidget* Parent) : QWidget(Parent), FEditor(Editor) {
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(Tr(AppConsts::SFindBarName));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(4);
    auto* label = new QLabel(Tr(AppConsts::SFindLabel), this);
    FText = new QLineEdit(this);
    FText->setClearButtonEnabled(true);
    FText->setAccessibleName(Tr(AppConsts::SFindTextName));
    FText->installEventFilter(this);
    label->setBuddy(FText);
    // The buttons show arrows and a cross: their names say what they do,
    // their tool tips (read as descriptions) add the keys.
    auto makeButton = [this](const char* name, const char* tip) {
        auto* button = new QToolButton(this);
        button->setAccessibleName(Tr(name));
        button->setToolTip(Tr(tip));
        button->setAutoRaise(true);
        // The buttons never take focus, so clicking them leaves it in the text field and does not
        // end the highlighting.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    FPrevious = makeButton(AppConsts::SFindPreviousName, AppConsts::SFindPrevious);
    FPrevious->setArrowType(Qt::UpArrow);
    FNext = makeButton(AppConsts::SFindNextName, AppConsts::SFindNext);
    FNext->setArrowType(Qt::DownArrow);
    FNote = new QLabel(this);
    FNote->setTextFormat(Qt::PlainText);
    FClose = makeButton(AppConsts::SFindCloseName, AppConsts::SFindClose);
    FClose->setText(QStringLiteral("\u00D7"));
    layout->addWidget(label);
    layout->addWidget(FText, 1);
    layout->addWidget(FPrevious);
    layout->addWidget(FNext);
    layout->addWidget(FNote, 1);
    layout->addWidget(FClose);

    // textEdited fires only on the user's typing; including the current item lets a match already
    // under the cursor stay found as the text grows.
    connect(FText, &QLineEdit::textEdited, this,
            [this] { Find(TLxFindDirection::fdForward, true); });
    connect(FPrevious, &QToolButton::clicked, this, [this] { FindPrevious(); });
    connect(FNext, &QToolButton::clicked, this, [this] { FindNext(); });
    connect(FClose, &QToolButton::clicked, this, [this] { Close(); });

    // F3 and Shift+F3 anywhere in the window while the bar shows.
    auto addKey = [this](const QKeySequence& keys, void (TFindBar::*step)()) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        // The keys work from any control of the window, but the isVisible test makes them do
        // nothing while the bar is hidden.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, step] {
            if (isVisible()) (this->*step)();
        });
        addAction(action);
    };
    addKey(QKeySequence(Qt::Key_F3), &TFindBar::FindNext);
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), &TFindBar::FindPrevious);
}

void TFindBar::Open() {
    const bool wasHidden = isHidden();
    show();
    FText->setFocus(Qt::ShortcutFocusReason);
    FText->selectAll();
    // ShownChanged is emitted only when the bar actually appeared, not when an open bar is merely
    // refocused.
    if (wasHidden) emit ShownChanged();
}

void TFindBar::Close() {
    // The grid takes the focus before the bar goes, so that it does not
    // wander to the window's next control meanwhile; its in-place editor is
    // back on the found cell first, to take the focus from it.
    HighlightCurrentCell(false);
    FEditor->setFocus(Qt::OtherFocusReason);
    if (isHidden()) return;
    hide();
    emit ShownChanged();
}

void TFindBar::FindNext() {
    Find(TLxFindDirection::fdForward, false);
}

void TFindBar::FindPrevious() {
    Find(TLxFindDirection::fdBackward, false);
}

QString TFindBar::Note() const {
    return FNote->text();
}

void TFindBar::Find(TLxFindDirection Direction, bool IncludeCurrent) {
    const QString text = FText->text();
    // An empty field clears the note and searches nothing.
    if (text.isEmpty()) {
        ShowNote(QString(), false);
        return;
    }
    // A refusal by the grid (a value that does not validate) is reported
    // like any other error of a command.
    TApplication::Guard(FEditor, [&] {
        const TLxFindResult found =
            FEditor->FindItemText(text, FEditor->CurrentItem(), Direction, IncludeCurrent);
        // When nothing matches, the note turns red and the selection stays where it was.
        if (!found.Item) {
            ShowNote(Tr(AppConsts::SFindNotFound), true);
            return;
        }
        // A wrap is reported by direction: forward wraps to the top and backward to the bottom; a
        // plain match clears the note.
        ShowNote(found.Wrapped ? Tr(Direction == TLxFindDirection::fdForward
                                        ? AppConsts::SFindWrappedToTop
                                        : AppConsts::SFindWrappedToBottom)
                               : QString(),
                 false);
        FEditor->SelectItem(found.Item);
    });
}

void TFindBar::ShowNote(const QString& Text, bool Failed) {
    FNote->setText(Text);
    // The note is what the text field says of its search ("Not found").
    FText->setAccessibleDescription(Text);
    QPalette palette = FNote->palette();
    palette.setColor(QPalette::WindowText,
                     Failed ? QColor(Qt::darkRed) : this->palette().color(QPalette::WindowText));
    FNote->setPalette(palette);
}

void TFindBar::HighlightCurrentCell(bool Highlight) {
    // Repeated calls with the same state return early; otherwise a second Highlight(true) would
    // record the already-changed settings as the ones to restore.
    if (Highlight == FHighlighting) return;
    FHighlighting = Highlight;
    TApplication::Guard(FEditor, [&] {
        if (Highlight) {
            FSelectionWasHidden = FEditor->HideSelection();
            FEditorWasAlwaysShown = FEditor->Options().Contains(TGridOption::goAlwaysShowEditor);
            FEditor->SetHideSelection(false);
            if (FEditorWasAlwaysShown)
                FEditor->SetOptions(FEditor->Options().Without(TGridOption::goAlwaysShowEditor));
        } else {
            // goAlwaysShowEditor is put back only if the grid had it before the highlighting
            // began.
            if (FEditorWasAlwaysShown)
                FEditor->SetOptions(FEditor->Options().With(TGridOption::goAlwaysShowEditor));
            FEditor->SetHideSelection(FSelectionWasHidden);
        }
    });
}

bool TFindBar::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FText && Event->type() == QEvent::FocusIn) HighlightCurrentCell(true);
    if (Watched == FText && Event->type() == QEvent::FocusOut) {
        // Once the focus has settled: the grid may be taking it.
        QTimer::singleShot(0, this, [this] {
            if (!FText->hasFocus()) HighlightCurrentCell(false);
        });
    }
    if (Watched == FText && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // Enter is consumed here so the line edit does not also act on it.
        if (IsEnterKey(key->key())) {
            if (key->modifiers() & Qt::ShiftModifier)
                FindPrevious();
            else
                FindNext();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TFindBar::keyPressEvent(QKeyEvent* Event) {
    // Escape reaching the bar itself, outside the text field, also closes it.
    if (Event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(Event);
}
