// The fuzz targets of the item model, the line view and the layout
// document, replayed through the same code over their seeds and every input
// they ever broke on.
#include "fuzz/ModelTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using TTarget = std::function<std::string(const std::uint8_t*, std::size_t)>;

// Runs Target over every file of the target's seed and regression folders.
void ReplayKeptInputs(const char* Name, const TTarget& Target) {
    const QString root = QStringLiteral(BRINDLE_SOURCE_DIR "/fuzz/");
    int replayed = 0;
    for (const char* sub : {"corpus/", "regressions/"}) {
        const QDir dir(root + sub + QString::fromUtf8(Name));
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
            QFile file(f.absoluteFilePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QByteArray b = file.readAll();
            EXPECT_EQ(Target(reinterpret_cast<const std::uint8_t*>(b.constData()),
                             static_cast<std::size_t>(b.size())),
                      "")
                << (sub + f.fileName()).toStdString();
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no kept inputs found beside the sources";
}

TEST(ModelFuzzReplay, TreeOperationsKeepTheFlatLists) {
    ReplayKeptInputs("model", &BrindleFuzz::RunModelOps);
}

TEST(ModelFuzzReplay, LoadSaveLoadSavesTheSameBytes) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ReplayKeptInputs("lineview", [&](const std::uint8_t* Data, std::size_t Size) {
        return BrindleFuzz::RunLineView(Data, Size, scratch.path());
    });
}

TEST(ModelFuzzReplay, LayoutDocumentKeepsTheBytesAndSurvivesEdits) {
    ReplayKeptInputs("layoutdocument", &BrindleFuzz::RunLayoutDocument);
}

} // namespace
