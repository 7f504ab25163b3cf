// Bad files through the main window's file commands: a load that fails
// leaves the grid as it was, a load cut at a NUL byte tells the user so,
// and a save that fails leaves the file on disk as it was.
#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "platform/runtime/Exceptions.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class BadFilesWindowTest : public ::testing::Test, protected TTempFiles {
protected:
    windowtest::TCleanSettings clean;
    TfrmEditINI window;
    // Message boxes are read and closed instead of waiting for a click.
    windowtest::TModalAnswerer answerer;
    QStringList& messages = answerer.Boxes;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window.LoadFile(write("start.ini", start));
        messages.clear();
    }

    const QByteArray start = "[Start]\r\nStart.Key=Value\r\n";

    QString text() { return window.LxItemListEditor1->Strings()->Text(); }
};

TEST_F(BadFilesWindowTest, FailedLoadKeepsTheGrid) {
    const QString before = text();
    for (const QString& file : {dir.filePath("missing.ini"), dir.path()}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_THROW(window.LoadFile(file), EFOpenError) << file.toStdString();
        EXPECT_EQ(text(), before);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BadFilesWindowTest, LoadCutAtNulSaysWhereAndLeavesTheFile) {
    struct TCase {
        QByteArray Bytes;
        const char* Offset;
    };
    const TCase cases[] = {
        {QByteArray("a=1\r\nb=\0binary\r\n", 17), "7"},
        // UTF-16 without its byte-order mark.
        {QByteArray("a\0=\0"
                    "1\0",
                    6),
         "1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("NUL at byte offset ") + c.Offset);
        messages.clear();
        const QString file = write("cut.ini", c.Bytes);
        window.LoadFile(file);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(file)) << messages[0].toStdString();
        EXPECT_TRUE(
            messages[0].contains(QStringLiteral("NUL byte at byte offset %1").arg(c.Offset)))
            << messages[0].toStdString();
        EXPECT_EQ(read(file), c.Bytes);
    }
}

TEST_F(BadFilesWindowTest, FailedSaveLeavesTheFileAsItWas) {
    const QByteArray before = "old=1\r\n";
    const QString readOnly = write("readonly.ini", before);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    const QString plain = write("plain.ini", before);
    for (const QString& target : {readOnly, plain + "/below.ini", dir.path()}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_THROW(window.SaveFile(target), EFCreateError) << target.toStdString();
    }
    EXPECT_EQ(read(readOnly), before);
    EXPECT_EQ(read(plain), before);
    // The grid keeps its lines for a save elsewhere.
    const QString elsewhere = dir.filePath("elsewhere.ini");
    window.SaveFile(elsewhere);
    EXPECT_EQ(QString::fromUtf8(read(elsewhere)), text());
}

} // namespace
