#pragma once
// THintWindow: a borderless pop-up that shows a caption in a screen rectangle
// without taking the focus (a tool-tip window).

#include "platform/runtime/Font.h"

#include <QWidget>
#include <memory>

class THintWindow : public QWidget, public TPersistent {
public:
    explicit THintWindow(QWidget* Parent = nullptr);
    ~THintWindow() override;
    QString ClassName() const override { return QStringLiteral("THintWindow"); }

    QString Caption() const { return FCaption; }
    // A new caption repaints, and resizes a showing window to fit the text.
    void SetCaption(const QString& Value);
    const TColor& Color() const { return FColor; }
    void SetColor(const TColor& Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value); // copies
    Qt::LayoutDirection BiDiMode() const { return layoutDirection(); }
    void SetBiDiMode(Qt::LayoutDirection Value) { setLayoutDirection(Value); }

    // Shows Caption in Rect (screen pixels), on top, without activation;
    // the rectangle is kept on the screen.
    virtual void ActivateHint(const QRect& Rect, const QString& Caption);
    // Size the window needs for Caption wrapped at MaxWidth: (0, 0, w, h).
    virtual QRect CalcHintRect(int MaxWidth, const QString& Caption);
    // Hides the window.
    void ReleaseHandle();

    // The application's default hint colour.
    static TColor DefaultHintColor();

protected:
    // Paints the caption, word-wrapped, 2 pixels in from the left and top.
    virtual void Paint(QPainter& Painter);
    void paintEvent(QPaintEvent* Event) override;

private:
    void ApplyFont();

    QString FCaption;
    TColor FColor;
    std::unique_ptr<TFont> FFont;
};
