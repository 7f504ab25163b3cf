#include "platform/controls/HintWindow.h"

#include "platform/controls/SystemInfo.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

// The window only shows a text: the pointer passes through it to the window
// beneath, so a hint that appears under the pointer neither takes the clicks
// meant for the cell below nor makes that window see the pointer leave.
// The flags name "stays on top" although a tool tip implies it: on X11 a
// window whose flags gain it on the way to the window system is made anew
// when first shown, and the new one would take the pointer after all.
THintWindow::THintWindow(QWidget* Parent)
    : QWidget(Parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      FColor(DefaultHintColor()), FFont(std::make_unique<TFont>()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    FFont->SetColor(TColor::System(QPalette::ToolTipText));
    FFont->OnChange = [this](TObject*) { ApplyFont(); };
    ApplyFont();
}

THintWindow::~THintWindow() = default;

TColor THintWindow::DefaultHintColor() {
    return TColor::System(QPalette::ToolTipBase);
}

void THintWindow::SetCaption(const QString& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    if (isVisible()) {
        QRect r = CalcHintRect(ScreenSize().width(), FCaption);
        resize(r.size());
    }
    update();
}

void THintWindow::SetColor(const TColor& Value) {
    if (FColor == Value) return;
    FColor = Value;
    update();
}

void THintWindow::SetFont(const TFont* Value) {
    FFont->Assign(Value);
}

void THintWindow::ApplyFont() {
    setFont(FFont->ToQFont());
    update();
}

QRect THintWindow::CalcHintRect(int MaxWidth, const QString& Caption) {
    QFontMetrics fm(font());
    QRect r = fm.boundingRect(QRect(0, 0, MaxWidth, 0), Qt::TextWordWrap | Qt::AlignLeft, Caption);
    return QRect(0, 0, r.width() + 6, r.height() + 2);
}

void THintWindow::ActivateHint(const QRect& Rect, const QString& Caption) {
    QRect r = Rect;
    const QRect screen = ScreenWorkAreaAt(r.topLeft());
    if (r.right() > screen.right()) r.moveRight(screen.right());
    if (r.bottom() > screen.bottom()) r.moveBottom(screen.bottom());
    if (r.left() < screen.left()) r.moveLeft(screen.left());
    if (r.top() < screen.top()) r.moveTop(screen.top());
    // A hint shown again unchanged (the pointer moving within its cell)
    // stays as it is, without a new paint.
    const bool same = isVisible() && geometry() == r && FCaption == Caption;
    FCaption = Caption;
    setGeometry(r);
    show();
    raise();
    if (!same) update();
}

void THintWindow::ReleaseHandle() {
    hide();
}

void THintWindow::Paint(QPainter& Painter) {
    QRect r = rect();
    r.adjust(2, 2, 0, 0);
    Painter.setPen(FFont->Color().ToQColor());
    Painter.setFont(font());
    int flags = Qt::TextWordWrap | Qt::AlignTop;
    flags |= layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    Painter.drawText(r, flags, FCaption);
}

void THintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FColor.ToQColor());
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    Paint(p);
}
