/*
 * Keeps the recent-file list in canonical absolute form: Read loads it from the settings, Add and
 * Remove change it by canonical name, and Store writes it back under one settings key.
 */
#include "app/session/RecentFiles.h"

#include "app/AppConsts.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
QString Key() {
    return QString::fromUtf8(AppConsts::SSettingsRecentFiles);
}
} // namespace

QString TRecentFiles::Canonical(const QString& FileName) {
    // Relative names resolve against the current directory, so "a/../b.ini" run in /work is listed
    // as /work/b.ini.
    return QDir::cleanPath(QFileInfo(FileName).absoluteFilePath());
}

void TRecentFiles::Read(const QSettings& Settings) {
    FFiles.clear();
    // A hand-edited settings file may hold anything: empty entries and
    // duplicates are dropped, and no more than MaxCount are kept.
    for (const QString& file : Settings.value(Key()).toStringList()) {
        if (file.isEmpty()) continue;
        const QString name = Canonical(file);
        if (!FFiles.contains(name)) FFiles << name;
        // Checked after each append, so the loop stops once MaxCount distinct names are held.
        if (FFiles.size() == MaxCount) break;
    }
}

void TRecentFiles::Store(QSettings& Settings) const {
    Settings.setValue(Key(), FFiles);
}

void TRecentFiles::Add(const QString& FileName) {
    const QString name = Canonical(FileName);
    // Removing first means that adding a listed file again moves it to the front instead of
    // listing it twice.
    FFiles.removeAll(name);
    FFiles.prepend(name);
    while (FFiles.size() > MaxCount)
        FFiles.removeLast();
}

void TRecentFiles::Remove(const QString& FileName) {
    FFiles.removeAll(Canonical(FileName));
}
