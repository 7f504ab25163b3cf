#include "app/FileChangedBar.h"

#include "app/AppConsts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TFileChangedBar::TFileChangedBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FileChangedBar"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    // The colours of a tooltip: set apart from the window, yet not an alarm.
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    Message = new QLabel(this);
    Message->setTextFormat(Qt::PlainText);
    Message->setForegroundRole(QPalette::ToolTipText);
    // A long file name is cut at the bar's end rather than widening it.
    Message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Reload = new QPushButton(QString::fromUtf8(AppConsts::SReload), this);
    Ignore = new QPushButton(QString::fromUtf8(AppConsts::SIgnore), this);
    for (QPushButton* button : {Reload, Ignore})
        button->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(Message, 1);
    layout->addWidget(Reload);
    layout->addWidget(Ignore);
    hide();
}

void TFileChangedBar::ShowMessage(const QString& Text, bool CanReload) {
    Message->setText(Text);
    Message->setToolTip(Text);
    Reload->setVisible(CanReload);
    show();
}
