#pragma once
// TInplaceEdit: the grid's cell editor, a masked single-line edit placed over
// the current cell. The edit mask uses Qt's input-mask syntax. Its text
// reaches the grid (SetEditText) on every change; a text set from outside
// (SetText) also becomes the text that Reset returns to and clears what Undo
// would revert. Navigation keys go to the grid.
//
// The text the grid gets back is the cell's text exactly as it was set for
// as long as the edit holds what it made of it: a mask, a length limit or
// the shown start of a long text may make the edit's own text differ, and
// a cell the user only visits must not change. A text longer than
// ShownTextLength is laid out only in part (a line edit lays its whole text
// out, seconds for megabytes): the edit takes the whole text when the user
// first works inside it, not when typing replaces all of it.
//
// Derived editors override the virtual hooks; the mouse hooks run the edit's
// own mouse handling only when they reach this class's implementation.

#include "platform/controls/ControlTypes.h"
#include "platform/controls/TextStart.h"
#include "platform/runtime/Font.h"

#include <QLineEdit>

class TCustomDrawGrid;

class TInplaceEdit : public QLineEdit, public TObject {
    friend class TCustomDrawGrid;

public:
    explicit TInplaceEdit(TCustomDrawGrid* Grid);
    ~TInplaceEdit() override;
    QString ClassName() const override { return QStringLiteral("TInplaceEdit"); }

    TCustomDrawGrid* Grid() const { return FGrid; }

    // The cell's text as set from outside while the edit holds what it made
    // of it (see above), else the edit's text.
    QString Text() const;
    // The text, set from outside: raises the change notification, becomes
    // the text Reset restores, clears the modified mark and the undo step.
    void SetText(const QString& Value);
    // Writes Value straight into the edit: no change notification, the
    // restore text and the modified mark stay as they are.
    void WriteText(const QString& Value);
    QString EditMask() const { return inputMask(); }
    void SetEditMask(const QString& Value);
    // Longest text the user can make; 0 for no limit. A longer text set
    // from outside stays whole until the user changes it.
    int MaxLength() const;
    void SetMaxLength(int Value); // 0 for no limit
    // Only the start of the text set from outside is in the edit (a long
    // text the user has not worked inside yet).
    bool ShowsPart() const { return FPart && text() == FShownText; }

    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    void SelectAll() { selectAll(); }
    // Reverts the user's last change (and an undo reverts itself).
    bool CanUndo() const { return FCanUndo; }
    void Undo();
    // When modified: back to the text last set from outside, unmodified.
    void Reset();

    // Font and colour of the edit.
    void SetFont(const TFont* Value);
    void SetColor(const TColor& Value);

    // Places the editor on Loc (viewport pixels) and shows it.
    void Move(const QRect& Loc);
    // Gives the selected text the colours the grid shows its current cell
    // in (its highlight, the inactive highlight without the focus, or the
    // plain colours where the grid hides it); the grid calls it when the
    // focus comes or goes.
    void RefreshSelectionLook();
    // Hides the editor keeping the focus in the grid.
    void Hide();
    bool Visible() const { return isVisible(); }
    void SetFocus();

protected:
    // Loads the current cell: mask, text and length limit from the grid.
    virtual void UpdateContents();
    // The editor moved or was resized; the place to set text margins.
    virtual void BoundsChanged();
    // Text-changed notification: hands the text to the grid.
    virtual void Change();
    // Paints over the edit after it painted its text (a button area).
    virtual void PaintWindow(QPainter& Painter);
    // Passes navigation keys to the grid; Key 0 stops the key.
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(int& Key, TShiftState Shift);
    // The base implementations run the edit's own mouse handling.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // After the edit's own double-click handling; raises the grid's DblClick.
    virtual void DblClick();
    // The editor lost the focus to NewFocus (may be nullptr).
    virtual void FocusLost(QWidget* NewFocus);

    // Formatting rectangle of the text in editor pixels, as text margins.
    void SetEditRect(const QRect& R);

    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    void TextChanged();
    // The edit refuses changes while the grid's CanEditModify says no.
    void RefreshReadOnly();
    void WriteQuietly(const QString& Value);
    // Gives the edit the whole of a text it shows in part, keeping the
    // selection and the caret; before the user works inside the text.
    void TakeWholeText();
    // The key replaces the whole text (typed over or deleted while all of it
    // is selected): it needs no more of the text than is shown.
    bool ReplacesAll(const QKeyEvent* Event) const;

    TCustomDrawGrid* FGrid;
    QString FLoadedText; // text last set from outside
    QString FShownText;  // what the edit made of it
    bool FPart = false;  // FShownText is the start of a long FLoadedText
    QString FLastText;   // text after the last change
    QString FUndoText;   // text before the last user change
    bool FCanUndo = false;
    bool FModified = false;
    int FQuiet = 0;                     // > 0 while text is written without notification
    QMouseEvent* FMouseEvent = nullptr; // the event behind the running mouse hook
};
