// Text files read in pieces and written in chunks: the pieces make the text
// DecodeText makes of the whole bytes, wherever the chunks are cut, and a
// chunked save keeps the guarantees of the atomic save.

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextCodec.h"
#include "tests/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

class TextFileTest : public ::testing::Test, protected TTempFiles {};

constexpr qsizetype Chunk = TTextFileReader::ChunkSize;

// ASCII lines, Size bytes in all, with Insert put at Offset.
QByteArray Filler(qsizetype Size, qsizetype Offset = -1, const QByteArray& Insert = {}) {
    QByteArray bytes;
    bytes.reserve(Size + Insert.size());
    for (int i = 0; bytes.size() < Size; ++i)
        bytes += "key" + QByteArray::number(i) + "=value\r\n";
    bytes.truncate(Size);
    if (Offset >= 0) bytes.replace(Offset, Insert.size(), Insert);
    return bytes;
}

TEST_F(TextFileTest, PiecesMakeTheTextOfTheWholeBytes) {
    struct Case {
        const char* What;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"short", "a=1\r\nb=\xC3\xA9\r\n"},
        {"two-byte character across the cut", Filler(2 * Chunk + 10, Chunk - 1, "\xC3\xA9")},
        {"three-byte character across the cut", Filler(2 * Chunk, Chunk - 2, "\xE2\x82\xAC")},
        {"four-byte character across the cut", Filler(2 * Chunk, Chunk - 1, "\xF0\x9F\x98\x80")},
        {"bad byte in a later chunk", Filler(3 * Chunk, 2 * Chunk + 5, "\xFF")},
        {"bad sequence across the cut", Filler(2 * Chunk, Chunk - 1, "\xC3(")},
        {"NUL in the second chunk", Filler(2 * Chunk, Chunk + 7, QByteArray(1, '\0'))},
        {"NUL right at the cut", Filler(2 * Chunk, Chunk, QByteArray(1, '\0'))},
        {"NUL first", QByteArray("\0a=1", 4)},
        {"bad byte after the NUL", Filler(2 * Chunk, Chunk + 7, QByteArray("\0\xFF", 2))},
        {"bad byte before a later NUL", Filler(3 * Chunk, 10, "\xFF") + QByteArray("\0x", 2)},
        {"UTF-8 mark", "\xEF\xBB\xBF" + Filler(Chunk + 3)},
        {"cut sequence at the very end", Filler(Chunk) + "\xC3"},
        {"cut sequence alone in the last chunk", Filler(Chunk - 1) + "\xE2\x82"},
        {"cut sequence before a NUL", Filler(Chunk + 1) + QByteArray("\xF0\x9F\0", 3)},
        {"UTF-16LE", QByteArray("\xFF\xFE" "a\0=\0\xE9\0\r\0\n\0", 12)},
        {"UTF-16BE with NUL", QByteArray("\xFE\xFF\0a\0\0\0b", 8)},
    };
    for (const Case& c : cases) {
        const QString file = write("in.txt", c.Bytes);
        const TDecodedText whole = DecodeText(c.Bytes);
        TTextFileReader reader(file);
        EXPECT_EQ(reader.Encoding(), whole.Encoding) << c.What;
        EXPECT_EQ(reader.CutAt(), whole.CutAt) << c.What;
        QString text;
        int pieces = 0;
        reader.Read([&](QStringView Piece) {
            EXPECT_FALSE(Piece.isEmpty()) << c.What;
            text += Piece;
            ++pieces;
        });
        EXPECT_TRUE(text == whole.Text) << c.What;
        if (c.Bytes.size() > 2 * Chunk && whole.CutAt < 0) {
            EXPECT_GT(pieces, 2) << c.What;
        }
    }
}

// A file that stops inside a multi-byte sequence is not UTF-8 that loses
// its last bytes but Latin-1 that keeps them.
TEST_F(TextFileTest, CutSequenceAtTheEndReadsAsLatin1) {
    for (const QByteArray& bytes : {QByteArray("a=\xC3"), QByteArray("a=\xE2\x82"),
                                    QByteArray("a=\xF0\x9F\x98\0b", 7)}) {
        const TDecodedText whole = DecodeText(bytes);
        EXPECT_EQ(whole.Encoding, TTextEncoding::Latin1) << bytes.toHex().toStdString();
        TTextFileReader reader(write("cut.txt", bytes));
        EXPECT_EQ(reader.Encoding(), TTextEncoding::Latin1) << bytes.toHex().toStdString();
        const qsizetype end = whole.CutAt < 0 ? bytes.size() : whole.CutAt;
        EXPECT_EQ(EncodeText(whole.Text, whole.Encoding), bytes.left(end));
    }
    const TDecodedText complete = DecodeText("a=\xC3\xA9");
    EXPECT_EQ(complete.Encoding, TTextEncoding::Utf8);
}

// A pipe cannot be read twice: its text is taken whole when it is opened.
TEST_F(TextFileTest, PipeIsReadOnce) {
    const QString fifo = path("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray bytes = "a=1\r\nb=\xC3\xA9\r\n";
    std::thread writer([&] {
        QFile out(fifo);
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    });
    TTextFileReader reader(fifo);
    writer.join();
    QString text;
    reader.Read([&](QStringView Piece) { text += Piece; });
    EXPECT_EQ(text, DecodeText(bytes).Text);
    EXPECT_EQ(reader.Encoding(), TTextEncoding::Utf8);
}

// A device that never ends is read only up to the first NUL, where the
// text is cut anyway.
TEST_F(TextFileTest, EndlessDeviceStopsAtItsFirstNul) {
    if (!QFile::exists(QStringLiteral("/dev/zero"))) GTEST_SKIP() << "no /dev/zero";
    TTextFileReader reader(QStringLiteral("/dev/zero"));
    QString text;
    reader.Read([&](QStringView Piece) { text += Piece; });
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(reader.CutAt(), 0);
    const TDecodedText whole = DecodeText(ReadFileBytes(QStringLiteral("/dev/zero")));
    EXPECT_TRUE(whole.Text.isEmpty());
    EXPECT_EQ(whole.CutAt, 0);
}

// Text read as UTF-8 that is no longer UTF-8 when its pieces are read is
// refused rather than loaded with replacement characters.
TEST_F(TextFileTest, FileChangedBetweenOpeningAndReadingIsRefused) {
    const QString file = write("t.txt", "a=\xC3\xA9\r\n");
    TTextFileReader reader(file);
    ASSERT_EQ(reader.Encoding(), TTextEncoding::Utf8);
    write("t.txt", "a=\xE9\r\n");
    EXPECT_THROW(reader.Read([](QStringView) {}), EFOpenError);
}

TEST_F(TextFileTest, ReaderRefusesWhatReadFileBytesRefuses) {
    for (const QString& file : {path("missing.txt"), dir.path(), QString()})
        EXPECT_THROW(TTextFileReader reader(file), EFOpenError) << file.toStdString();
}

TEST_F(TextFileTest, ChunkedWriteReplacesOnCommitOnly) {
    const QString target = write("t.txt", "old");
    {
        TSaveFileWriter file(target);
        file.Write(QByteArray("new "));
        file.Write(QByteArray("text"));
        // Not committed: the old file stays and nothing else is left.
    }
    EXPECT_EQ(read(target), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.txt"});
    {
        TSaveFileWriter file(target);
        file.Write(QByteArray("a much longer text that is dropped"));
        file.Restart();
        file.Write(QByteArray("new"));
        file.Commit();
    }
    EXPECT_EQ(read(target), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.txt"});
}

TEST_F(TextFileTest, ChunkedWriteRefusesReadOnlyTargetsAndFolders) {
    const QString target = write("ro.txt", "old");
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    EXPECT_THROW(TSaveFileWriter file(target), EFCreateError);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(read(target), QByteArray("old"));
    EXPECT_THROW(TSaveFileWriter file(dir.path()), EFCreateError);
    EXPECT_THROW(TSaveFileWriter file(path("no/such/folder/x.txt")), EFCreateError);
}

} // namespace
