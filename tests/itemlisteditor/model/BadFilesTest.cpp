// Files that are missing, unreadable, strange or huge, and saves that
// cannot complete: every one is refused or loaded with a message in words,
// the tree in memory keeps what it had when a load fails, and a file on
// disk is never damaged by a save that fails.
#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemStrings.h"
#include "itemlisteditor/model/LxItemTree.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SafeFiles.h"
#include "platform/runtime/TextCodec.h"
#include "tests/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool RunningAsRoot() {
    return geteuid() == 0;
}

class BadFilesTest : public ::testing::Test, protected TTempFiles {
protected:
    TLxItemTree tree;
    const QByteArray kept = "Keep=this\r\nKeep.Child=too\r\n";

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        tree.Strings()->SetText(QString::fromLatin1(kept));
    }
    QByteArray text() const { return tree.Strings()->Text().toLatin1(); }
    // Loads and expects a refusal in words that names the file, with the
    // tree as it was.
    void expectLoadRefused(const QString& File) {
        try {
            tree.Strings()->LoadFromFile(File);
            ADD_FAILURE() << "loaded " << File.toStdString();
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(File)) << e.Message().toStdString();
        }
        EXPECT_EQ(text(), kept);
    }
    // Saves and expects a refusal in words, with the target as it was.
    void expectSaveRefused(const QString& File, const QByteArray& Before) {
        try {
            tree.Strings()->SaveToFile(File);
            ADD_FAILURE() << "saved " << File.toStdString();
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"")))
                << e.Message().toStdString();
        }
        EXPECT_EQ(read(File), Before);
    }
    // No temporary file of a failed save is left beside the target.
    void expectOnlyFiles(const QString& Folder, const QStringList& Names) {
        QStringList found = QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        found.sort();
        QStringList expected = Names;
        expected.sort();
        EXPECT_EQ(found, expected);
    }
};

// ------------------------------------------------------------------ loads

TEST_F(BadFilesTest, MissingFileAndFolderAreRefused) {
    expectLoadRefused(path("missing.ini"));
    expectLoadRefused(path("no-such-folder/missing.ini"));
    expectLoadRefused(dir.path());
    expectLoadRefused(QString());
}

TEST_F(BadFilesTest, FileWithoutReadPermissionIsRefused) {
    if (RunningAsRoot()) GTEST_SKIP() << "root reads a file whatever its permission bits";
    const QString file = write("secret.ini", "a=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    expectLoadRefused(file);
}

// Lines of a tree, Size bytes in all.
QByteArray TreeLines(qsizetype Size) {
    QByteArray bytes;
    for (int i = 0; bytes.size() < Size; ++i)
        bytes += "g" + QByteArray::number(i / 500) + ".k" + QByteArray::number(i) + "=v\r\n";
    bytes.truncate(Size);
    return bytes;
}

// Sets the read hook for the life of the object.
class ReadHookScope {
public:
    explicit ReadHookScope(TTextFileReader::TReadHook Hook) {
        TTextFileReader::SetReadHook(std::move(Hook));
    }
    ~ReadHookScope() { TTextFileReader::SetReadHook({}); }
};

// A file removed, replaced or rewritten while it is loaded loads as it was
// read: never an empty tree, never a text cut where the file no longer has
// its NUL.
TEST_F(BadFilesTest, FileChangedWhileLoadingLoadsAsRead) {
    constexpr qsizetype Chunk = TTextFileReader::ChunkSize;
    const QByteArray before = TreeLines(3 * Chunk);
    const QByteArray withNul = QByteArray("a=1\r\n\0", 6) + TreeLines(3 * Chunk);
    struct Case {
        const char* What;
        std::function<void(const QString& File)> Change;
        QByteArray AsRead;
    };
    const Case cases[] = {
        {"removed", [](const QString& File) { QFile::remove(File); }, before},
        {"replaced by a renamed file",
         [&](const QString& File) {
             const QString other = write("other.ini", "new=1\r\n");
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                                QFile::encodeName(File).constData()),
                       0);
         },
         before},
        {"emptied", [&](const QString&) { write("big.ini", {}); }, before.left(Chunk)},
        {"rewritten with a NUL in the part already read",
         [&](const QString&) { write("big.ini", withNul); },
         before.left(Chunk) + withNul.mid(Chunk)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        tree.Strings()->SetText(QString::fromLatin1(kept));
        const QString file = write("big.ini", before);
        ReadHookScope hook([&, changed = false](QFile&, qint64) mutable {
            if (!changed) c.Change(file);
            changed = true;
        });
        tree.Strings()->LoadFromFile(file);
        TLxItemTree expected;
        expected.Strings()->SetText(DecodeText(c.AsRead).Text);
        EXPECT_GT(tree.AllItemCount(), 0);
        EXPECT_EQ(tree.AllItemCount(), expected.AllItemCount());
        EXPECT_TRUE(tree.Strings()->Text() == expected.Strings()->Text());
        EXPECT_EQ(tree.Strings()->LoadCutAt(), -1);
    }
}

// A read that fails part way raises the file error, with the tree as it was.
TEST_F(BadFilesTest, ReadErrorWhileLoadingLeavesTheTree) {
    const QString file = write("big.ini", TreeLines(3 * TTextFileReader::ChunkSize));
    ReadHookScope hook([](QFile& File, qint64) { File.close(); });
    expectLoadRefused(file);
}

TEST_F(BadFilesTest, BinaryFileLoadsUpToTheFirstNulAndSaysWhere) {
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 7919 + 13) % 256);
    const int nul = int(bytes.indexOf('\0'));
    ASSERT_GT(nul, 0);
    const QString file = write("binary.bin", bytes);
    tree.Strings()->LoadFromFile(file);
    EXPECT_EQ(tree.Strings()->LoadCutAt(), nul);
    // The file itself is not touched by loading it.
    EXPECT_EQ(read(file), bytes);
    // What was loaded saves and loads again to the same lines.
    const QString copy = path("copy.ini");
    tree.Strings()->SaveToFile(copy);
    const QString saved = tree.Strings()->Text();
    tree.Strings()->LoadFromFile(copy);
    EXPECT_EQ(tree.Strings()->Text(), saved);
    EXPECT_EQ(tree.Strings()->LoadCutAt(), -1);
}

TEST_F(BadFilesTest, BinaryFileWithoutNulKeepsEveryByte) {
    // Every byte value but NUL, CR and LF on one line of Latin-1 text.
    QByteArray line = "bin=";
    for (int i = 1; i < 256; ++i)
        if (i != '\r' && i != '\n') line += char(i);
    line += "\r\n";
    const QString file = write("binary.ini", line);
    tree.Strings()->LoadFromFile(file);
    EXPECT_EQ(tree.Strings()->LoadCutAt(), -1);
    const QString out = path("out.ini");
    tree.Strings()->SaveToFile(out);
    EXPECT_EQ(read(out), line);
}

TEST_F(BadFilesTest, HugeLinesLoadAndSaveWhole) {
    struct TCase {
        const char* What;
        QByteArray Bytes;
        int Items;
    };
    const TCase cases[] = {
        // 100 MB without a line end or "=": one item with a huge name.
        {"100 MB single line", QByteArray(100 << 20, 'n'), 1},
        {"10 MB value", "key=" + QByteArray(10 << 20, 'v') + "\r\nnext=1\r\n", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const QString file = write("huge.ini", c.Bytes);
        tree.Strings()->LoadFromFile(file);
        ASSERT_EQ(tree.AllItemCount(), c.Items);
        const QString out = path("huge-out.ini");
        tree.Strings()->SaveToFile(out);
        const QByteArray saved = read(out);
        // The single line comes back as a name with an empty value.
        const QByteArray expected = c.Bytes.endsWith("\r\n") ? c.Bytes : c.Bytes + "=\r\n";
        EXPECT_EQ(saved.size(), expected.size());
        EXPECT_TRUE(saved == expected);
    }
}

TEST_F(BadFilesTest, InvalidUtf8NextToValidUtf8LosesNoByte) {
    // A valid UTF-8 line, a line with a lone continuation byte and one with
    // a cut sequence: the file is read byte for byte and saved so.
    const QByteArray bytes = "ok=caf\xc3\xa9\r\nbad=\x80x\r\ncut=\xe2\x82\r\nend=\xe2\x82\xac\r\n";
    const QString file = write("mixed.ini", bytes);
    tree.Strings()->LoadFromFile(file);
    EXPECT_EQ(tree.AllItemCount(), 4);
    tree.Strings()->SaveToFile(file);
    EXPECT_EQ(read(file), bytes);
}

TEST_F(BadFilesTest, Utf16WithoutByteOrderMarkIsCutAtTheFirstNulAndSaysSo) {
    // Little and big endian: the first NUL byte ends the text, and the
    // offset tells the user where; the file stays as it is.
    const QByteArray le("a\0=\0"
                        "1\0\r\0\n\0b\0=\0"
                        "2\0\r\0\n\0",
                        20);
    const QByteArray be("\0a\0=\0"
                        "1\0\r\0\n\0b\0=\0"
                        "2\0\r\0\n",
                        20);
    struct TCase {
        QByteArray Bytes;
        int CutAt;
        QString Text;
    };
    const TCase cases[] = {{le, 1, QStringLiteral("a=\r\n")}, {be, 0, QString()}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Bytes == le ? "little-endian" : "big-endian");
        const QString file = write("utf16.ini", c.Bytes);
        tree.Strings()->LoadFromFile(file);
        EXPECT_EQ(tree.Strings()->LoadCutAt(), c.CutAt);
        EXPECT_EQ(tree.Strings()->Text(), c.Text);
        EXPECT_EQ(read(file), c.Bytes);
    }
}

// ------------------------------------------------------------------ saves

// A folder without write permission takes no new file, but a writable file
// in it is written in place.
TEST_F(BadFilesTest, SaveIntoFolderWithoutWritePermissionWritesOnlyInPlace) {
    if (RunningAsRoot()) GTEST_SKIP() << "root writes into a folder whatever its permission bits";
    QDir(dir.path()).mkdir("locked");
    const QString folder = path("locked");
    const QString file = folder + "/existing.ini";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old=1\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    tree.Strings()->SaveToFile(file);
    EXPECT_EQ(read(file), kept);
    expectSaveRefused(folder + "/new.ini", "<unreadable>");
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    expectOnlyFiles(folder, {"existing.ini"});
}

// Saving a file with a second hard link writes it in place; when that
// write fails part way, both names keep the old content.
TEST_F(BadFilesTest, SaveOfLinkedFileKeepsTheLinkAndSurvivesAFailedWrite) {
    const QByteArray before = "old=1\r\n";
    const QString file = write("linked.ini", before);
    const QString second = path("second.ini");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()),
              0);
    {
        TSaveFileWriter::SetInPlaceHook([](qint64) { return false; });
        expectSaveRefused(file, before);
        TSaveFileWriter::SetInPlaceHook({});
    }
    EXPECT_EQ(read(second), before);
    expectOnlyFiles(dir.path(), {"linked.ini", "second.ini"});
    tree.Strings()->SaveToFile(file);
    EXPECT_EQ(read(file), kept);
    EXPECT_EQ(read(second), kept);
    expectOnlyFiles(dir.path(), {"linked.ini", "second.ini"});
}

TEST_F(BadFilesTest, SaveOntoReadOnlyFileIsRefusedEvenForRoot) {
    const QByteArray before = "old=1\r\nold.x=2\r\n";
    const QString file = write("readonly.ini", before);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    expectSaveRefused(file, before);
    expectOnlyFiles(dir.path(), {"readonly.ini"});
}

TEST_F(BadFilesTest, SaveOntoFolderOrBelowAFileIsRefused) {
    const QByteArray before = "old=1\r\n";
    const QString file = write("plain.ini", before);
    expectSaveRefused(file + "/below.ini", "<unreadable>");
    EXPECT_EQ(read(file), before);
    expectSaveRefused(dir.path(), "<unreadable>");
    expectOnlyFiles(dir.path(), {"plain.ini"});
}

// A write that fails part way, as on a full disk: the file size limit of
// the process stops the write after its first megabyte.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = FOld;
        limited.rlim_cur = Bytes;
        FActive = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    bool Active() const { return FActive; }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
    bool FActive = false;
};

TEST_F(BadFilesTest, SaveThatRunsOutOfSpaceLeavesTheFileAsItWas) {
    const QByteArray before = "old=1\r\n";
    const QString file = write("full.ini", before);
    // Two megabytes of lines, in the streamed UTF-8 save and in the
    // whole-text UTF-16 save.
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("Item%1.Name=%2\r\n").arg(i).arg(QString(80, QLatin1Char('x')));
    for (TTextEncoding encoding : {TTextEncoding::Utf8, TTextEncoding::Utf16LE}) {
        SCOPED_TRACE(encoding == TTextEncoding::Utf8 ? "UTF-8" : "UTF-16LE");
        tree.Strings()->SetText(big);
        tree.Strings()->SetEncoding(encoding);
        {
            FileSizeLimit limit(1 << 20);
            ASSERT_TRUE(limit.Active());
            expectSaveRefused(file, before);
        }
        expectOnlyFiles(dir.path(), {"full.ini"});
    }
}

} // namespace
