/*
 * A frame with a message label and two buttons that stays hidden until ShowMessage is called. The
 * subclasses only choose the names and captions; TFileChangedBar also gives the two buttons names
 * of their own. An accessibility factory, installed when the first bar is created, presents each
 * TMessageBar as a notification.
 */
#include "app/MessageBar.h"

#include "app/AppConsts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <mutex>

namespace {
// A bar is a notification to assistive technology: a screen reader
// presents it when it shows.
QAccessibleInterface* MessageBarFactory(const QString& ClassName, QObject* Object) {
    // Qt asks the factory with each class name up an object's class hierarchy, so subclasses such
    // as TFileChangedBar also reach this name.
    if (ClassName != QLatin1String("TMessageBar")) return nullptr;
    auto* bar = qobject_cast<TMessageBar*>(Object);
    return bar ? new QAccessibleWidget(bar, QAccessible::Notification) : nullptr;
}
} // namespace

TMessageBar::TMessageBar(QWidget* parent, const QString& ObjectName, const char* Name,
                         const char* ActionCaption, const char* DismissCaption)
    : QFrame(parent) {
    static std::once_flag once;
    // call_once installs the factory a single time, however many bars are created.
    std::call_once(once, [] { QAccessible::installFactory(&MessageBarFactory); });
    setObjectName(ObjectName);
    setAccessibleName(Tr(Name));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    Message = new QLabel(this);
    // Plain text, so a file name is never read as markup.
    Message->setTextFormat(Qt::PlainText);
    Message->setForegroundRole(QPalette::ToolTipText);
    // A long file name is cut at the bar's end rather than widening it.
    Message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Action = new QPushButton(Tr(ActionCaption), this);
    Dismiss = new QPushButton(Tr(DismissCaption), this);
    for (QPushButton* button : {Action, Dismiss})
        button->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(Message, 1);
    layout->addWidget(Action);
    layout->addWidget(Dismiss);
    hide();
}

void TMessageBar::ShowMessage(const QString& Text, bool ShowAction, const QString& Detail) {
    Message->setText(Text);
    // Example: with no Detail, the tooltip repeats Text, so a message cut at the bar's end can
    // still be read in full.
    Message->setToolTip(Detail.isEmpty() ? Text : Detail);
    setAccessibleDescription(Detail.isEmpty() ? Text : Detail);
    Action->setVisible(ShowAction);
    show();
}

TFileChangedBar::TFileChangedBar(QWidget* parent)
    : TMessageBar(parent, QStringLiteral("FileChangedBar"), AppConsts::SFileChangedBarName,
                  AppConsts::SReload, AppConsts::SIgnore),
      Reload(Action), Ignore(Dismiss) {}

TLayoutNoticeBar::TLayoutNoticeBar(QWidget* parent)
    : TMessageBar(parent, QStringLiteral("LayoutNoticeBar"), AppConsts::SLayoutNoticeBarName,
                  AppConsts::SKeepLayoutAction, AppConsts::SDismiss) {}
