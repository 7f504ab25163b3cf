// Shared test entry point: a QApplication on the offscreen platform, so that
// widget tests run without a display. The test stage on a real X server sets
// QT_QPA_PLATFORM=xcb and names in BRINDLE_TEST_DISPLAY_FILE the file in
// which its X server's start wrote the display to use.
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Takes DISPLAY from the X server's display file, when one is named.
bool UseTestDisplay() {
    const QString Name = qEnvironmentVariable("BRINDLE_TEST_DISPLAY_FILE");
    if (Name.isEmpty()) return true;
    QFile File(Name);
    const QByteArray Display =
        File.open(QIODevice::ReadOnly) ? File.readLine().trimmed() : QByteArray();
    if (Display.isEmpty()) {
        std::fprintf(stderr, "no X server display in %s (is the X server started?)\n",
                     qPrintable(Name));
        return false;
    }
    qputenv("DISPLAY", Display);
    return true;
}

// The offscreen platform's screen as large as the X server stage's
// (1280 x 1024, where its own is 800 x 800): windows get the room a desktop
// gives them, and a first start's window is not moved into a small screen.
// The other settings are the platform's own.
void UseDesktopSizedScreen(const QTemporaryDir& Folder) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
    QFile config(Folder.filePath(QStringLiteral("offscreen.json")));
    if (!config.open(QIODevice::WriteOnly)) return;
    config.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
 "screens": [{"name": "", "x": 0, "y": 0, "width": 1280, "height": 1024,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The user's cache folder (where saves keep copies aside when a file's
    // folder cannot be written) stays out of the tests' reach.
    const QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QTemporaryDir screen;
    UseDesktopSizedScreen(screen);
    if (!UseTestDisplay()) return 1;
    QApplication app(argc, argv);
    // On a real display the pointer stays where the last program left it;
    // it starts in a corner, away from the windows the tests show.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    return RUN_ALL_TESTS();
}
