#pragma once
// A local file dropped on a window, or on any of its controls, opens the
// file: also on a control that takes text drops, such as the cell editor
// the grid makes while a cell is edited, which would take the file's name
// as text. Text and anything else that is not a local file still goes to
// the control it was dropped on. Installed on the application object.

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

class TFileDrops : public QObject {
public:
    // Open runs once the drop is over: a question or an error box must not
    // run while the other program waits for the drop to end.
    TFileDrops(QWidget* Window, std::function<void(const QString&)> Open);

    // The first local file (not a folder) among dropped data; empty if none.
    static QString DroppedFile(const QMimeData* Data);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* FWindow;
    std::function<void(const QString&)> FOpen;
};
