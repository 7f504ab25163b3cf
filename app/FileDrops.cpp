/*
 * Opens a local file dropped anywhere on the window by filtering drag events before the control
 * under the cursor sees them. A drag that carries a file is accepted for the whole window, and on
 * the drop the open callback is queued. Drags that carry no file pass on to the control they are
 * over, except on the window itself, where they are refused.
 */
#include "app/FileDrops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

TFileDrops::TFileDrops(QWidget* Window, std::function<void(const QString&)> Open)
    : QObject(Window), FWindow(Window), FOpen(std::move(Open)) {
    // Without this, the window itself would never receive drag events.
    FWindow->setAcceptDrops(true);
}

QString TFileDrops::DroppedFile(const QMimeData* Data) {
    if (!Data || !Data->hasUrls()) return QString();
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir()) return url.toLocalFile();
    return QString();
}

bool TFileDrops::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type type = Event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Other windows' widgets and objects that are not widgets are left alone.
    if (!widget || (widget != FWindow && !FWindow->isAncestorOf(widget))) return false;
    auto* drop = static_cast<QDropEvent*>(Event);
    const QString file = DroppedFile(drop->mimeData());
    if (file.isEmpty()) {
        // A control may still take a text drop; the bare window refuses it, so the cursor shows
        // that nothing can be dropped there.
        if (widget != FWindow) return false;
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    // Only the Drop itself opens the file; DragEnter and DragMove are accepted so the cursor
    // promises a drop.
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, file] { FOpen(file); }, Qt::QueuedConnection);
    return true;
}
