/*
 * Tests a string list type in memory and through files. The in-memory tests cover line splitting,
 * CRLF text, the OnChanging/OnChange pair around each change, index and assign errors, name=value
 * lookups and sorted inserts. The file fixture writes exact bytes into a fresh temporary folder,
 * loads them with LoadFromFile and saves them with SaveToFile, so each detected encoding must come
 * back byte for byte. Failed loads and saves must raise the file errors and leave the list or the
 * old file as they were.
 */
#include "platform/runtime/Strings.h"
#include "platform/runtime/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* text;
    QStringList lines;
};

TEST(StringsTest, SplitsAtEveryKindOfLineEnd) {
    // A CR LF pair is one line end, but LF CR is two with an empty line between. A last line end
    // adds no empty line, so a lone CR LF gives one empty line.
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TStrings::SplitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
    }
}

TEST(StringsTest, TextEndsEveryLineWithCrLf) {
    TStringList list;
    list.Add("a");
    list.Add("");
    // CR LF follows every line, the last and the empty one included.
    EXPECT_EQ(list.Text(), QString("a\r\n\r\n"));
}

TEST(StringsTest, ChangeReportsBracketEveryModification) {
    TStringList list;
    QStringList log;
    list.OnChanging = [&](TObject*) { log << "changing"; };
    list.OnChange = [&](TObject*) { log << "change"; };
    list.Add("x");
    list.Put(0, "y");
    list.Delete(0);
    EXPECT_EQ(log, QStringList({"changing", "change", "changing", "change", "changing", "change"}));
    log.clear();
    list.SetText("a\nb\nc");
    // SetText replaces the content with three lines but reports a single changing/change pair.
    EXPECT_EQ(log, QStringList({"changing", "change"}));
}

TEST(StringsTest, IndexErrorNamesTheIndex) {
    TStringList list;
    try {
        list.Get(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QString("List index out of bounds (5)"));
    }
}

TEST(StringsTest, NameValueAccess) {
    TStringList list;
    list.SetText("Key=Value\nOther=a=b");
    // The name match ignores case, and the value is everything after the first '='.
    EXPECT_EQ(list.Values("key"), QString("Value"));
    EXPECT_EQ(list.Values("Other"), QString("a=b"));
    EXPECT_EQ(list.Names(1), QString("Other"));
    EXPECT_EQ(list.IndexOfName("missing"), -1);
}

TEST(StringsTest, SortedListKeepsOrderAndFinds) {
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"c", "a", "b"})
        list.Add(s);
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "b", "c"}));
    // Inserts go to their sorted place, and IndexOf finds "b" from "B".
    EXPECT_EQ(list.IndexOf("B"), 1);
}

TEST(StringsTest, AssignFromWrongClassRaisesConvertError) {
    TStringList list;
    TObject other;
    TPersistent p;
    EXPECT_THROW(list.Assign(&p), EConvertError);
    try {
        list.Assign(nullptr);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QString("Cannot assign a nil to a TStringList"));
    }
}

class StringsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) { return dir.filePath(name); }
    void write(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& p) {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(StringsFileTest, RoundTripKeepsEveryByteOfEachEncoding) {
    // Literals holding NUL bytes are given their length, 12, since they would otherwise end at the
    // first NUL. E9 FF is not valid UTF-8.
    const QByteArray files[] = {
        QByteArray("a=1\r\nb=\xC3\xA9\r\n"), // UTF-8
        QByteArray("\xEF\xBB\xBF"
                   "a=1\r\n"),        // UTF-8 with mark
        QByteArray("a=\xE9\xFF\r\n"), // Latin-1 bytes
        QByteArray("\xFF\xFE"
                   "a\0=\0\xE9\0\r\0\n\0",
                   12),                              // UTF-16LE
        QByteArray("\xFE\xFF\0a\0=\0b\0\r\0\n", 12), // UTF-16BE
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        write(path("in.txt"), bytes);
        TStringList list;
        list.LoadFromFile(path("in.txt"));
        // -1 means no NUL cut the text short.
        EXPECT_EQ(list.LoadCutAt(), -1);
        list.SaveToFile(path("out.txt"));
        EXPECT_EQ(read(path("out.txt")), bytes) << bytes.toHex().toStdString();
    }
}

TEST_F(StringsFileTest, NulEndsTheTextAndIsReported) {
    // The NUL is at byte 8: "a=1\r\n" is 5 bytes and "b=2" 3 more. The "c=3" after it is dropped.
    write(path("nul.txt"), QByteArray("a=1\r\nb=2\0c=3\r\n", 15));
    TStringList list;
    list.LoadFromFile(path("nul.txt"));
    EXPECT_EQ(list.ToStringList(), QStringList({"a=1", "b=2"}));
    EXPECT_EQ(list.LoadCutAt(), 8);
}

TEST_F(StringsFileTest, FailedLoadRaisesAndKeepsTheList) {
    TStringList list;
    list.Add("keep");
    EXPECT_THROW(list.LoadFromFile(path("missing.txt")), EFOpenError);
    // A folder cannot be loaded either; after both failures the list still holds "keep".
    EXPECT_THROW(list.LoadFromFile(dir.path()), EFOpenError);
    EXPECT_EQ(list.ToStringList(), QStringList({"keep"}));
}

TEST_F(StringsFileTest, FailedSaveLeavesTheOldFile) {
    const QString target = path("ro.txt");
    write(target, "old");
    // The owner can only read the file, so the save must fail. Write permission comes back before
    // the old bytes are checked.
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    TStringList list;
    list.Add("new");
    EXPECT_THROW(list.SaveToFile(target), EFCreateError);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(read(target), QByteArray("old"));
    EXPECT_THROW(list.SaveToFile(path("no/such/folder/x.txt")), EFCreateError);
}

} // namespace
