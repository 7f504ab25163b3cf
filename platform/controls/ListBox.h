#pragma once
// TPopupListBox: a list of strings that works as a floating pop-up. It never
// takes the keyboard focus (its owner forwards keys to it) and paints its
// selection as if focused. Its window is a top-level tool window once
// SetPopup(true); the owner shows and places it.

#include "platform/controls/ControlTypes.h"
#include "platform/runtime/Font.h"
#include "platform/runtime/Strings.h"

#include <QAbstractScrollArea>
#include <memory>

class TPopupListBox : public QAbstractScrollArea, public TObject {
public:
    explicit TPopupListBox(QWidget* Parent = nullptr);
    ~TPopupListBox() override;
    QString ClassName() const override { return QStringLiteral("TPopupListBox"); }

    TStrings* Items() const;
    int Count() const;
    // Selected entry, -1 for none; a selection is scrolled into view.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    // Keeps the height a whole number of items when the owner resizes it.
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value) { FIntegralHeight = Value; }
    // Entry at P (client pixels); with Existing, -1 beyond the last entry.
    int ItemAtPos(const QPoint& P, bool Existing) const;
    QRect ItemRect(int Index) const;
    int ClientWidth() const;
    int ClientHeight() const;
    // Sets the width so that the client area is Value wide.
    void SetClientWidth(int Value);
    // Width of the widest entry in the list's font, with text padding.
    int MaxItemWidth() const;

    const TColor& Color() const { return FColor; }
    void SetColor(const TColor& Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value); // copies

    // Turns the list into a floating top-level window (or back into a child).
    void SetPopup(bool Value);
    // Shows the list at a screen position without activating it.
    void ShowAt(const QPoint& ScreenPos);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnClick; // the selection changed by the user

    // Keys forwarded by the owner (the list itself never has the focus).
    // Up/Down/Page Up/Page Down/Home/End move the selection.
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key); // raises OnKeyPress

    // Mouse input in client pixels; public so that an owner holding the
    // mouse can hand a drag over to the list. A press selects the entry
    // under the pointer and a drag follows it; each raises its On... event.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

protected:
    virtual void DrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected);

    bool event(QEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ItemsChanged();
    void UpdateScrollRange();
    void SelectByUser(int Index);

    std::unique_ptr<TStringList> FItems;
    int FItemIndex = -1;
    int FItemHeight = 16;
    int FTopIndex = 0;
    bool FIntegralHeight = false;
    bool FTracking = false;
    TColor FColor;
    std::unique_ptr<TFont> FFont;
};
