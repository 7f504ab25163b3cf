#pragma once
// A bar beside the grid that tells the user something about the file and
// offers an action and a way to put the bar away, in a tooltip's colours:
// set apart from the window, yet not an alarm.

#include <QFrame>

class QLabel;
class QPushButton;

class TMessageBar : public QFrame {
    Q_OBJECT
public:
    // Name is what assistive technology calls the bar; it reads the bar as
    // a notification (Qt's role), described by the message shown.
    TMessageBar(QWidget* parent, const QString& ObjectName, const char* Name,
                const char* ActionCaption, const char* DismissCaption);

    // Shows Text, with Detail (default: Text) as its tooltip and its
    // accessible description; the action is offered only when ShowAction.
    void ShowMessage(const QString& Text, bool ShowAction = true,
                     const QString& Detail = QString());

    QLabel* Message = nullptr;
    QPushButton* Action = nullptr;
    QPushButton* Dismiss = nullptr;
};

// The bar above the grid that tells the user the file open in the editor
// was changed on disk by another program, and offers to load it again
// (Reload, only when the file is there) or to go on with what the editor
// holds (Ignore).
class TFileChangedBar : public TMessageBar {
    Q_OBJECT
public:
    explicit TFileChangedBar(QWidget* parent);

    QPushButton* const Reload;
    QPushButton* const Ignore;
};

// The bar below the grid that tells the user that a save in the plain
// format would rewrite lines of the file loaded (comments, sections,
// blank lines, line ends), and offers to keep the file's layout instead.
class TLayoutNoticeBar : public TMessageBar {
    Q_OBJECT
public:
    explicit TLayoutNoticeBar(QWidget* parent);
};
