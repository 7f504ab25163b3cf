#pragma once
// The item hint window of the item list editor: a hint window that shows a
// text at a screen point and hides itself after Interval milliseconds
// (never with Interval 0). Its look and Interval are stored with the editor.

#include "platform/controls/HintWindow.h"

#include <memory>

class TTimer;
class TStoreNode;

class TLxHintWindow : public THintWindow {
public:
    explicit TLxHintWindow(QWidget* Parent = nullptr);
    ~TLxHintWindow() override;
    QString ClassName() const override { return QStringLiteral("TLxHintWindow"); }

    // Interval of the hide timer, read from and written to the timer.
    int Interval() const;
    void SetInterval(int Value);
    TTimer* HideTimer() const { return FHideTimer.get(); }

    // Sizes the window for Text (wrapped at the screen width) and shows it
    // with its top-left corner at P (screen pixels).
    void ShowHintAt(const QPoint& P, const QString& Text);
    // Hides the window when it is showing; the hide timer keeps running.
    virtual void HideHint();
    // Tick of the hide timer: stop it and hide.
    virtual void HintTimerExpired();

    // Starts the hide timer (unless running) and shows; nested calls are
    // ignored.
    void ActivateHint(const QRect& Rect, const QString& Caption) override;

    // Stored settings: Color, Font and Interval.
    void WriteSettings(TStoreNode& Node) const;
    void ReadSettings(const TStoreNode& Node);

protected:
    void Paint(QPainter& Painter) override;

    std::unique_ptr<TTimer> FHideTimer;
    // Set while an activation runs.
    bool FInActivate = false;
};
