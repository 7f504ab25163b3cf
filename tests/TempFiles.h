#pragma once
// Files of a test in a temporary folder that goes away with the test.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TTempFiles {
protected:
    QTemporaryDir dir;
    QString path(const char* Name) const { return dir.filePath(QString::fromUtf8(Name)); }
    // Writes Bytes to the file Name in the folder; returns its path.
    QString write(const char* Name, const QByteArray& Bytes) const {
        QFile f(path(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(Bytes), Bytes.size());
        return f.fileName();
    }
    static QByteArray read(const QString& Path) {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
};
