// brindle-peer-qsettings: Qt's QSettings in its INI format reading a file
// and writing every key it read to another file, for comparison with
// `brindle-bench roundtrip` on the same file.
//
//   brindle-peer-qsettings IN OUT
//
// QSettings keeps the keys in a map of its own: the written file has them
// grouped by section and sorted, keys before the first section line go to
// [General], and values are written in QSettings' own escaping.
//
// Exit codes: 0 done, 1 reading or writing failed, 2 bad usage.

#include "PeerFigures.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>

using namespace PeerFigures;

int main(int argc, char** argv) {
    TStep start;
    QCoreApplication app(argc, argv);
    start.Print("start");
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        PrintErr(QStringLiteral("usage: brindle-peer-qsettings IN OUT"));
        return 2;
    }
    const QString& source = args.at(0);
    const QString& target = args.at(1);
    if (!QFile::exists(source)) {
        PrintErr(source + QStringLiteral(": no such file"));
        return 1;
    }
    // The target is written from scratch, not merged into what it holds.
    if (QFile::exists(target) && !QFile::remove(target)) {
        PrintErr(target + QStringLiteral(": cannot be replaced"));
        return 1;
    }

    TStep read;
    QSettings in(source, QSettings::IniFormat);
    const QStringList keys = in.allKeys();
    if (in.status() != QSettings::NoError) {
        PrintErr(source + QStringLiteral(": cannot be read as an INI file"));
        return 1;
    }
    read.Print("read");
    Figure("keys", keys.size(), "");

    TStep write;
    {
        QSettings out(target, QSettings::IniFormat);
        for (const QString& key : keys)
            out.setValue(key, in.value(key));
        out.sync();
        if (out.status() != QSettings::NoError) {
            PrintErr(target + QStringLiteral(": cannot be written"));
            return 1;
        }
    }
    write.Print("write");
    PrintPeak();
    return 0;
}
