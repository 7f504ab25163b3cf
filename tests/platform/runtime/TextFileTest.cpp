// Text files read in pieces and written in chunks: the pieces make the text
// DecodeText makes of the whole bytes, wherever the chunks are cut, and a
// chunked save keeps the guarantees of the atomic save.

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SafeFiles.h"
#include "platform/runtime/TextCodec.h"
#include "tests/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Sets the read hook for the life of the object.
class ReadHookScope {
public:
    explicit ReadHookScope(TTextFileReader::TReadHook Hook) {
        TTextFileReader::SetReadHook(std::move(Hook));
    }
    ~ReadHookScope() { TTextFileReader::SetReadHook({}); }
};

// Opening for reading takes regular files only: a FIFO, a device and a
// socket are refused by what they are, without waiting for a writer or
// reading an endless device.
TEST_F(TextFileTest, SpecialFilesAreRefusedForLoadingWithoutBlocking) {
    const QString fifo = path("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should an open wait for a writer, this one comes after a while and
    // ends the wait, and the expectations below fail instead of hanging.
    std::atomic<bool> done{false};
    std::thread unblock([&] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done) return;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    struct TCase {
        QString File;
        const char* Words;
    };
    std::vector<TCase> cases = {{fifo, "FIFO"}};
    for (const char* device : {"/dev/null", "/dev/zero"})
        if (QFile::exists(QLatin1String(device)))
            cases.push_back({QLatin1String(device), "character device"});
    const QString socketFile = path("socket");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketFile);
    if (sock >= 0 && socketName.size() < qsizetype(sizeof address.sun_path)) {
        std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
        if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            cases.push_back({socketFile, "socket"});
    }
    // A symbolic link is followed to what it points to.
    ASSERT_TRUE(QFile::link(fifo, path("link-to-pipe")));
    cases.push_back({path("link-to-pipe"), "FIFO"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        for (int way = 0; way < 2; ++way) {
            try {
                if (way == 0)
                    TTextFileReader reader(c.File);
                else
                    ReadFileBytes(c.File);
                ADD_FAILURE() << "read";
            } catch (const EFOpenError& e) {
                EXPECT_TRUE(e.Message().contains(c.File)) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.Words)))
                    << e.Message().toStdString();
            }
        }
    }
    done = true;
    unblock.join();
    if (sock >= 0) ::close(sock);
}

// A FIFO put in a file's place between the check of its kind and its
// opening is found on the open handle, without blocking: with a FIFO and a
// regular file swapped back and forth under one name, every opening either
// reads the file or refuses the FIFO.
TEST_F(TextFileTest, FifoSwappedInIsRefusedWithoutBlocking) {
    const QString name = path("swapped");
    write("swapped", "a=1\n");
    constexpr int swaps = 1000;
    std::atomic<bool> swapped{false};
    std::thread swapper([&] {
        for (int i = 0; i < swaps; ++i) {
            // Every FIFO keeps a second name, for the end below.
            const QByteArray keep = QFile::encodeName(path("keep-")) + QByteArray::number(i);
            if (i % 2 == 0) {
                if (mkfifo(keep.constData(), 0600) != 0) break;
            } else {
                QFile f(QFile::decodeName(keep));
                if (!f.open(QIODevice::WriteOnly) || f.write("a=1\n") != 4) break;
            }
            const QByteArray temp = keep + ".link";
            if (::link(keep.constData(), temp.constData()) != 0 ||
                ::rename(temp.constData(), QFile::encodeName(name).constData()) != 0)
                break;
        }
        swapped = true;
    });
    std::thread unblock([&] {
        // Should an opening wait on a FIFO, a writer ends the wait once the
        // swaps are done, and the count below shows it.
        while (!swapped)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int i = 0; i < swaps; i += 2) {
            const QByteArray keep = QFile::encodeName(path("keep-")) + QByteArray::number(i);
            const int fd = ::open(keep.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
    int files = 0;
    int refused = 0;
    int blocked = 0;
    while (!swapped) {
        try {
            qint64 size = -1;
            const TFileHandle handle = OpenFileForReading(name, size);
            struct stat st {};
            if (::fstat(handle.Get(), &st) != 0 || !S_ISREG(st.st_mode)) ++blocked;
            // The handle blocks again, as reads of files do.
            EXPECT_EQ(::fcntl(handle.Get(), F_GETFL) & O_NONBLOCK, 0);
            ++files;
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("FIFO"))) << e.Message().toStdString();
            ++refused;
        }
    }
    swapper.join();
    unblock.join();
    EXPECT_EQ(blocked, 0) << "a FIFO was opened as a file";
    EXPECT_GT(files + refused, 0);
}

// Reading stops at the size the file had when it was opened plus
// ReadGrowthLimit: a file that keeps growing does not grow the memory.
TEST_F(TextFileTest, GrowingFileIsReadUpToItsSizePlusTheLimit) {
    const QByteArray before = Filler(2 * Chunk);
    const QString file = write("grow.txt", before);
    bool grown = false;
    const ReadHookScope hook([&](QFile&, qint64) {
        if (grown) return;
        grown = true;
        QFile more(file);
        ASSERT_TRUE(more.open(QIODevice::Append));
        ASSERT_EQ(more.write(Filler(ReadGrowthLimit + 3 * Chunk)), ReadGrowthLimit + 3 * Chunk);
    });
    TTextFileReader reader(file);
    qint64 read = 0;
    reader.Read([&](QStringView Piece) { read += Piece.size(); });
    EXPECT_EQ(read, before.size() + ReadGrowthLimit);
}

// The text's reading stops with the piece that holds its NUL; the whole
// reading (the layout document's) goes on to the end.
TEST_F(TextFileTest, TextReadingStopsAtTheNulOfASparseFile) {
    const QString file = path("sparse.bin");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("a=1\n\0", 5));
        // 64 MiB of holes: no disk, but 64 MiB to read whole.
        ASSERT_TRUE(f.resize(qint64(64) << 20));
    }
    EXPECT_LE(ReadFileBytes(file, TReadExtent::Text).size(), Chunk);
    EXPECT_EQ(DecodeText(ReadFileBytes(file, TReadExtent::Text)).CutAt, 4);
    EXPECT_EQ(ReadFileBytes(file).size(), qint64(64) << 20);
    TTextFileReader reader(file);
    EXPECT_EQ(reader.CutAt(), 4);
    // UTF-16 stops at its NUL unit too.
    const QString utf16 = path("utf16.bin");
    {
        QFile f(utf16);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xFF\xFE"
                           "a\0=\0"
                           "1\0\0\0",
                           10));
        ASSERT_TRUE(f.resize(qint64(64) << 20));
    }
    EXPECT_LE(ReadFileBytes(utf16, TReadExtent::Text).size(), Chunk);
    TTextFileReader utf16Reader(utf16);
    EXPECT_EQ(utf16Reader.CutAt(), 8);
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

// Sets the target hook for the life of the object.
class TargetHookScope {
public:
    explicit TargetHookScope(TSaveFileWriter::TTargetHook Hook) {
        TSaveFileWriter::SetTargetHook(std::move(Hook));
    }
    ~TargetHookScope() { TSaveFileWriter::SetTargetHook({}); }
};

QStringList FilesIn(const QString& Folder) {
    QStringList files = QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    return files;
}

// Puts Kind (made by Make at a temporary name) in File's place at once.
void SwapIn(const QString& File, const std::function<void(const QByteArray& At)>& Make) {
    const QByteArray temp = QFile::encodeName(File + ".swap");
    Make(temp);
    ASSERT_EQ(::rename(temp.constData(), QFile::encodeName(File).constData()), 0);
}

// A FIFO, a socket or a device is refused for saving, before anything is
// written, with a message naming what it is; it stays what it was. (A
// device is only ever opened here through the refusal: nothing is written
// to it.)
TEST_F(TextFileTest, SpecialTargetsAreRefusedBeforeAnythingIsWritten) {
    const QString fifo = path("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, path("link-to-pipe")));
    struct TCase {
        QString File;
        const char* Words;
        mode_t Kind;
    };
    std::vector<TCase> cases = {{fifo, "FIFO", S_IFIFO}, {path("link-to-pipe"), "FIFO", S_IFIFO}};
    if (QFile::exists(QStringLiteral("/dev/null"))) {
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("link-to-null")));
        cases.push_back({path("link-to-null"), "character device", S_IFCHR});
    }
    const QString socketFile = path("socket");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketFile);
    if (sock >= 0 && socketName.size() < qsizetype(sizeof address.sun_path)) {
        std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
        if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            cases.push_back({socketFile, "socket", S_IFSOCK});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        try {
            WriteFileBytes(c.File, "a=1\n");
            ADD_FAILURE() << "saved";
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(e.Message().contains(c.File)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Words))) << e.Message().toStdString();
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(c.File).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.Kind);
    }
    // The device by its own name: refused when the writer is made, so no
    // new file is ever made in its folder, let alone renamed over it.
    if (QFile::exists(QStringLiteral("/dev/null"))) {
        EXPECT_THROW(TSaveFileWriter writer(QStringLiteral("/dev/null")), EFCreateError);
        struct stat st {};
        ASSERT_EQ(::stat("/dev/null", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    // Nothing else was made in the folder.
    for (const QString& file : FilesIn(dir.path()))
        EXPECT_TRUE(file == "pipe" || file == "socket" || file.startsWith("link-to-"))
            << file.toStdString();
    if (sock >= 0) ::close(sock);
}

// The in-place write opens the target once and checks it is the file that
// was checked: a symbolic link, a FIFO or another file put in its place in
// between is refused; the write does not go through the link and does not
// wait on the FIFO, and the file keeps its old content.
TEST_F(TextFileTest, TargetSwappedBeforeTheWriteIsRefused) {
    struct TCase {
        const char* What;
        std::function<void(const QByteArray& At)> Make;
        const char* Words;
    };
    const QString victim = write("victim.txt", "victim=1\n");
    const TCase cases[] = {
        {"symbolic link",
         [&](const QByteArray& At) {
             ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), At.constData()), 0);
         },
         "symbolic link"},
        {"FIFO", [](const QByteArray& At) { ASSERT_EQ(mkfifo(At.constData(), 0600), 0); }, "FIFO"},
        {"another file",
         [](const QByteArray& At) {
             QFile f(QFile::decodeName(At));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("other=1\n");
         },
         "Another file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        QFile::remove(path("t.txt"));
        QFile::remove(path("second.txt"));
        const QString target = write("t.txt", "old=1\n");
        ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                         QFile::encodeName(path("second.txt")).constData()),
                  0);
        TargetHookScope hook([&](const QString& Target) {
            EXPECT_EQ(Target, target);
            SwapIn(Target, c.Make);
        });
        TSaveFileWriter file(target);
        ASSERT_TRUE(file.InPlace());
        file.Write(QByteArray("new=1\n"));
        const auto started = std::chrono::steady_clock::now();
        try {
            file.Commit();
            ADD_FAILURE() << "committed";
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Words))) << e.Message().toStdString();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(read(victim), QByteArray("victim=1\n"));
        EXPECT_EQ(read(path("second.txt")), QByteArray("old=1\n"));
        EXPECT_FALSE(QFile::exists(CopyAsidePath(target, false)));
    }
    // Replacing: a FIFO put in the target's place before the rename is not
    // replaced, and the new file goes.
    QFile::remove(path("t.txt"));
    const QString target = write("t.txt", "old=1\n");
    TargetHookScope hook([&](const QString& Target) {
        SwapIn(Target, [](const QByteArray& At) { ASSERT_EQ(mkfifo(At.constData(), 0600), 0); });
    });
    {
        TSaveFileWriter file(target);
        ASSERT_FALSE(file.InPlace());
        file.Write(QByteArray("new=1\n"));
        EXPECT_THROW(file.Commit(), EFCreateError);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"second.txt", "t.txt", "victim.txt"}));
}

// Before the first byte of an in-place write, the old content is in the
// named copy aside, complete, with a mode no wider than the file's; it goes
// once the new content is on disk.
TEST_F(TextFileTest, InPlaceCopyAsideIsNamedBeforeTheWrite) {
    const QByteArray before = Filler(Chunk + 17);
    const QString target = write("t.txt", before);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(path("second.txt")).constData()),
              0);
    const QString copy = CopyAsidePath(target, false);
    EXPECT_EQ(copy, path(".t.txt.brindle-old"));
    int pieces = 0;
    InPlaceHookScope hook([&](qint64) {
        ++pieces;
        EXPECT_EQ(FindCopyAside(target), copy);
        EXPECT_EQ(FindCopyAside(path("second.txt")), QString()) << "another name, another copy";
        EXPECT_EQ(read(copy), before);
        const mode_t mode = StatOf(copy).st_mode & 07777;
        EXPECT_EQ(mode & ~mode_t(0640), 0u) << std::oct << mode;
        return true;
    });
    WriteFileBytes(target, "new=1\n");
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(read(target), QByteArray("new=1\n"));
    EXPECT_EQ(read(path("second.txt")), QByteArray("new=1\n"));
    EXPECT_EQ(FindCopyAside(target), QString());
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"second.txt", "t.txt"}));
}

// A copy aside left by an earlier save that did not finish is never
// overwritten: an in-place save refuses, naming it, and changes nothing.
TEST_F(TextFileTest, EarlierCopyAsideIsNeverOverwritten) {
    const QString target = write("t.txt", "mixed=1\n");
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(path("second.txt")).constData()),
              0);
    const QString copy = write(".t.txt.brindle-old", "old=1\n");
    try {
        WriteFileBytes(target, "new=1\n");
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().contains(copy)) << e.Message().toStdString();
    }
    EXPECT_EQ(read(target), QByteArray("mixed=1\n"));
    EXPECT_EQ(read(copy), QByteArray("old=1\n"));
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{".t.txt.brindle-old", "second.txt", "t.txt"}));
}

// A copy aside is found from the file's name (or a link to it), told apart
// from the file, put back through the safe save, and then removed.
TEST_F(TextFileTest, CopyAsideIsFoundAndRestored) {
    const QString target = write("t.txt", "mixed=1\n");
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(path("second.txt")).constData()),
              0);
    ASSERT_TRUE(QFile::link(target, path("link.txt")));
    EXPECT_EQ(FindCopyAside(target), QString());
    const QString copy = write(".t.txt.brindle-old", "old=1\n");
    EXPECT_EQ(FindCopyAside(target), copy);
    EXPECT_EQ(FindCopyAside(path("link.txt")), copy);
    EXPECT_FALSE(CopyAsideMatches(target, copy));
    const ino_t inode = StatOf(target).st_ino;
    RestoreCopyAside(path("link.txt"), copy);
    EXPECT_EQ(read(target), QByteArray("old=1\n"));
    EXPECT_EQ(read(path("second.txt")), QByteArray("old=1\n"));
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_FALSE(QFile::exists(copy));
    write(".t.txt.brindle-old", "old=1\n");
    EXPECT_TRUE(CopyAsideMatches(target, copy));
    RemoveCopyAside(copy);
    EXPECT_EQ(FindCopyAside(target), QString());
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"link.txt", "second.txt", "t.txt"}));
}

// A file whose folder cannot be written keeps its copy aside in the
// user's cache folder, not in a temporary file system. (Root may write
// every folder: SaveFaultTest.ReadOnlyFolder saves as a user for it.)
TEST_F(TextFileTest, CopyAsideOfAReadOnlyFolderGoesToTheCacheFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes every folder; see SaveFaultTest";
    ASSERT_TRUE(QDir(dir.path()).mkpath("ro"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("cache"));
    const QString target = write("ro/t.txt", "old=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path("ro")).constData(), 0555), 0);
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(path("cache")));
    const QString copy = CopyAsidePath(target, true);
    EXPECT_TRUE(copy.startsWith(path("cache") + "/brindle/copies-aside/")) << copy.toStdString();
    bool seen = false;
    {
        InPlaceHookScope hook([&](qint64) {
            seen = true;
            EXPECT_EQ(FindCopyAside(target), copy);
            EXPECT_EQ(read(copy), QByteArray("old=1\n"));
            return true;
        });
        TSaveFileWriter file(target);
        EXPECT_TRUE(file.InPlace());
        file.Write(QByteArray("new=1\n"));
        file.Commit();
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(read(target), QByteArray("new=1\n"));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(StatOf(path("cache") + "/brindle/copies-aside").st_mode & 0777, 0700u);
    ::chmod(QFile::encodeName(path("ro")).constData(), 0755);
    if (savedCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", savedCache);
}

// Names of 249 to 255 bytes are saved (replaced and in place) through short
// temporary and copy names in the same folder; a longer one is refused in
// the system's words.
TEST_F(TextFileTest, LongNamesAreSaved) {
    for (int length : {200, 243, 249, 250, 254, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".ini");
        const QString target = dir.filePath(name);
        WriteFileBytes(target, "old=1\n");
        WriteFileBytes(target, "new=1\n");
        EXPECT_EQ(read(target), QByteArray("new=1\n"));
        EXPECT_EQ(FilesIn(dir.path()), QStringList{name});
        // In place: the copy aside gets a short name too.
        ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                         QFile::encodeName(path("second.txt")).constData()),
                  0);
        const QString copy = CopyAsidePath(target, false);
        EXPECT_LE(QFile::encodeName(QFileInfo(copy).fileName()).size(), 255);
        bool seen = false;
        {
            InPlaceHookScope hook([&](qint64) {
                seen = true;
                EXPECT_EQ(read(copy), QByteArray("new=1\n"));
                return true;
            });
            WriteFileBytes(target, "third=1\n");
        }
        EXPECT_TRUE(seen);
        EXPECT_EQ(read(path("second.txt")), QByteArray("third=1\n"));
        QFile::remove(path("second.txt"));
        QFile::remove(target);
        EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
    }
    const QString tooLong = dir.filePath(QString(256, QLatin1Char('n')));
    try {
        WriteFileBytes(tooLong, "a=1\n");
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("File name too long")))
            << e.Message().toStdString();
    }
}

} // namespace
