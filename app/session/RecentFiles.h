#pragma once
// The files the user loaded or saved last, most recent first, without
// duplicates, kept between runs in the program's settings.

#include <QStringList>

class QSettings;

class TRecentFiles {
public:
    static constexpr int MaxCount = 8;

    // Reads the list from Settings; Store writes it back.
    void Read(const QSettings& Settings);
    void Store(QSettings& Settings) const;

    const QStringList& Files() const { return FFiles; }
    // Puts FileName (made absolute) first; a former entry of it goes, and
    // so does the oldest entry beyond MaxCount.
    void Add(const QString& FileName);
    void Remove(const QString& FileName);
    void Clear() { FFiles.clear(); }

    // The absolute, clean form under which a file is listed.
    static QString Canonical(const QString& FileName);

private:
    QStringList FFiles;
};
