/*
 * Shows a hint text at a screen point and hides it again when its timer fires. Each activation
 * enables the hide timer, and the timer's tick disables it and releases the window. Text is
 * wrapped and drawn with CR LF and lone CR turned into LF, and the hint rect is sized from that
 * same converted text. BiDiMode, Caption, Color, Font and Interval are written and read through
 * one static settings table.
 */
#include "itemlisteditor/LxHintWindow.h"

#include "platform/controls/SystemInfo.h"
#include "platform/controls/Timer.h"
#include "platform/runtime/ComponentStore.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/StoredSettings.h"

#include <QPainter>

namespace {
// Hint texts join their lines with CR LF; Qt breaks lines at LF alone.
QString DisplayText(const QString& Caption) {
    QString s = Caption;
    // Pairs are replaced before lone CRs; the other order would turn "a\r\nb" into "a\n\nb",
    // adding an empty line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
} // namespace

TLxHintWindow::TLxHintWindow(QWidget* Parent) : THintWindow(Parent) {
    SetColor(DefaultHintColor());
    // The timer starts disabled and is enabled on each activation. The lambda captures this, which
    // holds because the window owns the timer.
    FHideTimer = std::make_unique<TTimer>();
    FHideTimer->SetEnabled(false);
    FHideTimer->OnTimer = [this](TObject*) { HintTimerExpired(); };
}

TLxHintWindow::~TLxHintWindow() = default;

int TLxHintWindow::Interval() const {
    return FHideTimer->Interval();
}

void TLxHintWindow::SetInterval(int Value) {
    FHideTimer->SetInterval(Value);
}

void TLxHintWindow::ShowHintAt(const QPoint& P, const QString& Text) {
    // The rect is measured on the converted text so its height matches what Paint draws, while the
    // caption itself keeps the text as given.
    QRect r = CalcHintRect(ScreenSize().width(), DisplayText(Text));
    r.moveTopLeft(P);
    ActivateHint(r, Text);
}

void TLxHintWindow::ActivateHint(const QRect& Rect, const QString& Caption) {
    // A re-entrant activation returns at once; the scope guard clears the flag even when the base
    // activation throws.
    if (FInActivate) return;
    FInActivate = true;
    TScopeGuard done([this] { FInActivate = false; });
    FHideTimer->SetEnabled(true);
    THintWindow::ActivateHint(Rect, Caption);
}

void TLxHintWindow::HideHint() {
    // A hidden window is left alone, so a hide that comes when no hint is showing does nothing.
    if (isVisible()) ReleaseHandle();
}

void TLxHintWindow::HintTimerExpired() {
    FHideTimer->SetEnabled(false);
    HideHint();
}

void TLxHintWindow::Paint(QPainter& Painter) {
    // Two pixels of inset at the left and top only, with word wrap inside the rest.
    const QRect r = rect().adjusted(2, 2, 0, 0);
    Painter.setPen(Font()->Color().ToQColor());
    Painter.setFont(Font()->ToQFont());
    int flags = Qt::TextWordWrap | Qt::AlignTop;
    // A right-to-left window aligns its text to the right.
    flags |= BiDiMode() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    Painter.drawText(r, flags, DisplayText(Caption()));
}

namespace {
// The stored settings of the hint window, read in the order written.
const TStoredSettings<TLxHintWindow>& StoredSettings() {
    using H = TLxHintWindow;
    // The table is built once, on the first write or read.
    static const TStoredSettings<H> table({
        StoredValue<H, TStoredBiDiMode>("BiDiMode", 0, Qt::LeftToRight, &H::BiDiMode,
                                        &H::SetBiDiMode),
        StoredValue<H, TStoredString>("Caption", 0, QString(), &H::Caption, &H::SetCaption),
        StoredAlways<H, TStoredColor>("Color", 0, &H::Color, &H::SetColor),
        StoredFont<H>("Font", 0, &H::Font),
        StoredValue<H, TStoredInteger>("Interval", 0, 1000, &H::Interval, &H::SetInterval),
    });
    return table;
}
} // namespace

void TLxHintWindow::WriteSettings(TStoreNode& Node) const {
    StoredSettings().Write(*this, Node);
}

void TLxHintWindow::ReadSettings(const TStoreNode& Node) {
    StoredSettings().Read(*this, Node);
}
