#include "itemlisteditor/LxHintWindow.h"

#include "platform/controls/SystemInfo.h"
#include "platform/controls/Timer.h"
#include "platform/runtime/ComponentStore.h"
#include "platform/runtime/ScopeGuard.h"

#include <QPainter>

namespace {
// Hint texts join their lines with CR LF; Qt breaks lines at LF alone.
QString DisplayText(const QString& Caption) {
    QString S = Caption;
    S.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    S.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return S;
}
} // namespace

TLxHintWindow::TLxHintWindow(QWidget* Parent) : THintWindow(Parent) {
    SetColor(DefaultHintColor());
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
    QRect R = CalcHintRect(ScreenSize().width(), DisplayText(Text));
    R.moveTopLeft(P);
    ActivateHint(R, Text);
}

void TLxHintWindow::ActivateHint(const QRect& Rect, const QString& Caption) {
    if (FInActivate) return;
    FInActivate = true;
    TScopeGuard Done([this] { FInActivate = false; });
    FHideTimer->SetEnabled(true);
    THintWindow::ActivateHint(Rect, Caption);
}

void TLxHintWindow::HideHint() {
    if (isVisible()) ReleaseHandle();
}

void TLxHintWindow::HintTimerExpired() {
    FHideTimer->SetEnabled(false);
    HideHint();
}

void TLxHintWindow::Paint(QPainter& Painter) {
    const QRect R = rect().adjusted(2, 2, 0, 0);
    Painter.setPen(Font()->Color().ToQColor());
    Painter.setFont(Font()->ToQFont());
    int Flags = Qt::TextWordWrap | Qt::AlignTop;
    Flags |= BiDiMode() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    Painter.drawText(R, Flags, DisplayText(Caption()));
}

void TLxHintWindow::WriteSettings(TStoreNode& Node) const {
    if (BiDiMode() != Qt::LeftToRight)
        Node.WriteIdent(QStringLiteral("BiDiMode"), QStringLiteral("bdRightToLeft"));
    if (!Caption().isEmpty()) Node.WriteString(QStringLiteral("Caption"), Caption());
    Node.WriteIdent(QStringLiteral("Color"), ColorToIdent(Color()));
    WriteFont(Node, QStringLiteral("Font"), *Font());
    if (Interval() != 1000) Node.WriteInteger(QStringLiteral("Interval"), Interval());
}

void TLxHintWindow::ReadSettings(const TStoreNode& Node) {
    if (const TStoreNode* N = Node.Find(QStringLiteral("BiDiMode")))
        SetBiDiMode(N->AsIdent() == QLatin1String("bdRightToLeft") ? Qt::RightToLeft
                                                                   : Qt::LeftToRight);
    if (const TStoreNode* N = Node.Find(QStringLiteral("Caption"))) SetCaption(N->AsString());
    if (const TStoreNode* N = Node.Find(QStringLiteral("Color")))
        SetColor(IdentToColor(N->AsIdent()));
    if (const TStoreNode* N = Node.Find(QStringLiteral("Font"))) ReadFont(*N, *Font());
    if (const TStoreNode* N = Node.Find(QStringLiteral("Interval"))) SetInterval(N->AsInteger());
}
