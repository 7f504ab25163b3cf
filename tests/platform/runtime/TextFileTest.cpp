// Text files read in pieces and written in chunks: the pieces make the text
// DecodeText makes of the whole bytes, wherever the chunks are cut, and a
// chunked save keeps the guarantees of the atomic save.

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextCodec.h"
#include "tests/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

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
        {"UTF-16LE", QByteArray("\xFF\xFE"
                                "a\0=\0\xE9\0\r\0\n\0",
                                12)},
        {"UTF-16BE with NUL", QByteArray("\xFE\xFF\0a\0\0\0b", 8)},
        {"UTF-16LE with an odd last byte", QByteArray("\xFF\xFE"
                                                      "a\0=\0x",
                                                      7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString file = write("in.txt", c.Bytes);
        const TDecodedText whole = DecodeText(c.Bytes);
        TTextFileReader reader(file);
        EXPECT_EQ(reader.Encoding(), whole.Encoding) << c.What;
        EXPECT_EQ(reader.CutAt(), whole.CutAt) << c.What;
        EXPECT_EQ(reader.CutAtOddByte(), whole.CutAtOddByte) << c.What;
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
    for (const QByteArray& bytes :
         {QByteArray("a=\xC3"), QByteArray("a=\xE2\x82"), QByteArray("a=\xF0\x9F\x98\0b", 7)}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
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

TEST(TextForm, MarkCutAndEncodingOfWholeBytes) {
    struct Case {
        QByteArray Bytes;
        TTextEncoding Encoding;
        int MarkSize;
        qint64 TextEnd, CutAt;
        QString Units; // UTF-16 only
        bool OddByte = false;
    };
    const Case cases[] = {
        {"a=1\n", TTextEncoding::Utf8, 0, 4, -1, {}},
        {"\xEF\xBB\xBF"
         "a=\xC3\xA9",
         TTextEncoding::Utf8,
         3,
         7,
         -1,
         {}},
        {"a=\xE9", TTextEncoding::Latin1, 0, 3, -1, {}},
        {QByteArray("a=\xC3\xA9\0\xFF", 6), TTextEncoding::Utf8, 0, 4, 4, {}},
        {QByteArray("\xFF\xFE"
                    "a\0=\0\x3D\xD8!",
                    9),
         TTextEncoding::Utf16LE, 2, 8, -1, QString::fromUtf16(u"a=\xD83D"), true},
        {QByteArray("\xFE\xFF\0a\0\0\0b", 8), TTextEncoding::Utf16BE, 2, 4, 4, QStringLiteral("a")},
        {"\xFE\xFF", TTextEncoding::Utf16BE, 2, 2, -1, {}},
        {"", TTextEncoding::Utf8, 0, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes.toHex().toStdString());
        QString units;
        const TTextForm form = ExamineText(c.Bytes, units);
        EXPECT_EQ(form.Encoding, c.Encoding);
        EXPECT_EQ(form.MarkSize, c.MarkSize);
        EXPECT_EQ(form.TextEnd, c.TextEnd);
        EXPECT_EQ(form.CutAt, c.CutAt);
        EXPECT_EQ(units, c.Units);
        EXPECT_EQ(form.OddByte, c.OddByte);
        // DecodeText reads the same (telling an odd last byte as where the
        // text was cut), and the encoders give the text's bytes back.
        const TDecodedText decoded = DecodeText(c.Bytes);
        EXPECT_EQ(decoded.Encoding, form.Encoding);
        EXPECT_EQ(decoded.CutAt, c.OddByte ? form.TextEnd : form.CutAt);
        EXPECT_EQ(decoded.CutAtOddByte, c.OddByte);
        EXPECT_EQ(EncodeText(decoded.Text, decoded.Encoding), c.Bytes.first(form.TextEnd));
    }
}

TEST(TextForm, Utf8CheckInPiecesAgreesWithTheWholeBytesAtEveryCut) {
    for (const QByteArray& bytes :
         {QByteArray("k=\xE2\x82\xAC v"), QByteArray("\xF0\x9F\x98\x80"), QByteArray("k=\xE2\x82"),
          QByteArray("\xC3(x"), QByteArray("plain ascii")}) {
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            TUtf8Check check;
            check.Add(QByteArrayView(bytes).first(cut));
            check.Add(QByteArrayView(bytes).sliced(cut));
            EXPECT_EQ(check.IsUtf8(), IsUtf8Text(bytes))
                << bytes.toHex().toStdString() << " at " << cut;
        }
    }
    EXPECT_TRUE(IsUtf8Text("k=\xE2\x82\xAC"));
    EXPECT_FALSE(IsUtf8Text("k=\xE2\x82"));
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

// The file is read once, when the reader is opened: what happens to it
// afterwards does not reach the text.
TEST_F(TextFileTest, FileChangedAfterOpeningReadsAsItWasRead) {
    const QByteArray before = "a=\xC3\xA9\r\n";
    const QString file = write("t.txt", before);
    TTextFileReader reader(file);
    ASSERT_EQ(reader.Encoding(), TTextEncoding::Utf8);
    write("t.txt", "a=\xE9\r\n");
    QString text;
    reader.Read([&](QStringView Piece) { text += Piece; });
    EXPECT_EQ(text, DecodeText(before).Text);
}

// Sets the read hook for the life of the object.
class ReadHookScope {
public:
    explicit ReadHookScope(TTextFileReader::TReadHook Hook) {
        TTextFileReader::SetReadHook(std::move(Hook));
    }
    ~ReadHookScope() { TTextFileReader::SetReadHook({}); }
};

// A file removed, replaced or rewritten between two pieces of a read gives
// the bytes as they were read: all of the old file where it stays open,
// else the old first piece followed by what the file then holds.
TEST_F(TextFileTest, FileChangedDuringTheReadGivesTheBytesAsRead) {
    const QByteArray before = Filler(3 * Chunk);
    struct Case {
        const char* What;
        std::function<void(const QString& File)> Change;
        QByteArray AsRead;
    };
    const QByteArray longer = Filler(3 * Chunk, 2 * Chunk + 5, QByteArray("\0", 1));
    const QByteArray nulAlreadyRead = Filler(3 * Chunk, 10, QByteArray("\0", 1)) + "\xFF";
    const Case cases[] = {
        {"removed", [](const QString& File) { QFile::remove(File); }, before},
        {"replaced by a renamed file",
         [&](const QString& File) {
             const QString other = write("other.txt", "new=1\r\n");
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                                QFile::encodeName(File).constData()),
                       0);
         },
         before},
        {"rewritten shorter", [&](const QString&) { write("in.txt", "new=1\r\n"); },
         before.left(Chunk)},
        {"rewritten with a NUL not read yet", [&](const QString&) { write("in.txt", longer); },
         before.left(Chunk) + longer.mid(Chunk)},
        {"rewritten with a NUL already read and a bad byte at the end",
         [&](const QString&) { write("in.txt", nulAlreadyRead); },
         before.left(Chunk) + nulAlreadyRead.mid(Chunk)},
        {"grown", [&](const QString&) { write("in.txt", before + "\xE9=1\r\n"); },
         before + "\xE9=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString file = write("in.txt", before);
        bool changed = false;
        ReadHookScope hook([&](QFile&, qint64 BytesRead) {
            if (changed) return;
            EXPECT_EQ(BytesRead, Chunk);
            c.Change(file);
            changed = true;
        });
        TTextFileReader reader(file);
        EXPECT_TRUE(changed);
        const TDecodedText expected = DecodeText(c.AsRead);
        EXPECT_EQ(reader.Encoding(), expected.Encoding);
        EXPECT_EQ(reader.CutAt(), expected.CutAt);
        QString text;
        reader.Read([&](QStringView Piece) { text += Piece; });
        EXPECT_TRUE(text == expected.Text);
    }
}

// A read that fails part way raises the file error naming the file, and no
// text comes of it.
TEST_F(TextFileTest, ReadErrorPartWayRaisesTheFileError) {
    const QString file = write("in.txt", Filler(3 * Chunk));
    ReadHookScope hook([](QFile& File, qint64) { File.close(); });
    try {
        TTextFileReader reader(file);
        ADD_FAILURE() << "read";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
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

// ------------------------------------------------------------ saves keep
// what the file is

struct stat StatOf(const QString& File) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(File).constData(), &st), 0) << File.toStdString();
    return st;
}

// Sets the in-place write hook for the life of the object.
class InPlaceHookScope {
public:
    explicit InPlaceHookScope(TSaveFileWriter::TInPlaceHook Hook) {
        TSaveFileWriter::SetInPlaceHook(std::move(Hook));
    }
    ~InPlaceHookScope() { TSaveFileWriter::SetInPlaceHook({}); }
};

// A replaced file keeps its owner, group, mode and extended attributes.
TEST_F(TextFileTest, SaveKeepsOwnerModeAndAttributes) {
    const QString target = write("t.txt", "old");
    const QByteArray name = QFile::encodeName(target);
    const bool root = geteuid() == 0;
    // Root gives the file to somebody else; anybody else keeps it.
    const uid_t uid = root ? 4321 : geteuid();
    const gid_t gid = root ? 8765 : getegid();
    ASSERT_EQ(::chown(name.constData(), uid, gid), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    const bool attributes = ::setxattr(name.constData(), "user.brindle", "kept", 4, 0) == 0;
    const ino_t before = StatOf(target).st_ino;
    WriteFileBytes(target, "new");
    EXPECT_EQ(read(target), QByteArray("new"));
    const struct stat after = StatOf(target);
    EXPECT_NE(after.st_ino, before) << "replaced, not written in place";
    EXPECT_EQ(after.st_uid, uid);
    EXPECT_EQ(after.st_gid, gid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(name.constData(), "user.brindle", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.txt"});
}

// Files that renaming would not keep are written in place: every hard link
// sees the new text, a symbolic link stays a link to its file.
TEST_F(TextFileTest, LinkedFilesAreWrittenInPlace) {
    const QString target = write("t.txt", "old");
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(path("second.txt")).constData()),
              0);
    ASSERT_TRUE(QFile::link(target, path("link.txt")));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    const ino_t inode = StatOf(target).st_ino;
    for (const char* name : {"t.txt", "link.txt"}) {
        SCOPED_TRACE(name);
        const QByteArray text = QByteArray("new through ") + name;
        {
            TSaveFileWriter file(path(name));
            EXPECT_TRUE(file.InPlace());
            file.Write(QByteArray("dropped"));
            file.Restart();
            file.Write(text);
            file.Commit();
        }
        EXPECT_EQ(read(target), text);
        EXPECT_EQ(read(path("second.txt")), text);
        EXPECT_EQ(StatOf(target).st_ino, inode);
        EXPECT_EQ(StatOf(target).st_nlink, 2u);
        EXPECT_EQ(StatOf(target).st_mode & 07777, 0604u);
        EXPECT_TRUE(S_ISLNK(StatOf(path("link.txt")).st_mode));
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        EXPECT_EQ(files, (QStringList{"link.txt", "second.txt", "t.txt"}));
    }
}

// An in-place write that fails part way puts the old content back, and an
// unfinished writer leaves the file alone; no copy is left behind.
TEST_F(TextFileTest, FailedInPlaceWriteLeavesTheOldContent) {
    const QByteArray before = Filler(Chunk / 2);
    const QByteArray after = Filler(3 * Chunk + 17);
    const QString target = write("t.txt", before);
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(path("second.txt")).constData()),
              0);
    struct Case {
        const char* What;
        qint64 FailAt; // bytes written when the write fails; -1: no commit
    };
    for (const Case& c :
         {Case{"first piece", 0}, Case{"third piece", 2 * Chunk}, Case{"not committed", -1}}) {
        SCOPED_TRACE(c.What);
        InPlaceHookScope hook([&](qint64 Written) { return Written < c.FailAt || c.FailAt < 0; });
        {
            TSaveFileWriter file(target);
            ASSERT_TRUE(file.InPlace());
            file.Write(after);
            if (c.FailAt >= 0) {
                try {
                    file.Commit();
                    ADD_FAILURE() << "committed";
                } catch (const EFCreateError& e) {
                    EXPECT_TRUE(e.Message().contains(target)) << e.Message().toStdString();
                }
            }
        }
        EXPECT_EQ(read(target), before);
        EXPECT_EQ(read(path("second.txt")), before);
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        EXPECT_EQ(files, (QStringList{"second.txt", "t.txt"}));
    }
}

} // namespace
