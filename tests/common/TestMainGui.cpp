// Test entry point for layers without widgets: a QGuiApplication on the
// offscreen platform (fonts and images need one), no QtWidgets.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The user's cache folder (where saves keep copies aside when a file's
    // folder cannot be written) stays out of the tests' reach.
    const QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
