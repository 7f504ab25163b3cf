// The Name=Value line view: what a load followed by a save does to a file,
// line ends, encodings, failures, and the list operations on the tree.

#include "ModelTestSupport.h"

#include "platform/runtime/RtlConsts.h"
#include "platform/runtime/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class StringsTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory, so fixed names such as "in.ini" never collide
    // between tests; the failed-save test relies on this when it lists the directory and expects
    // exactly one file in it.
    QTemporaryDir Dir;
    TRecordingTree Tree;
    // Asks the fixture tree for its line view on every call instead of keeping a pointer, so the
    // tests always read the view the tree currently hands out.
    TLxItemStrings* Lines() { return Tree.Strings(); }

    // Joins the name onto the temporary directory, so a name such as "no/such/folder.ini" gives a
    // path into a subfolder that does not exist.
    QString PathOf(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
    static void WriteBytes(const QString& Path, const QByteArray& Bytes) {
        // WriteOnly truncates an existing file, which lets a test rewrite the same path with
        // shorter content between two loads, as the NUL test does.
        QFile f(Path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Comparing the written count with the size turns a short write into a test failure
        // instead of a silently truncated input.
        ASSERT_EQ(f.write(Bytes), Bytes.size());
    }
    static QByteArray ReadBytes(const QString& Path) {
        QFile f(Path);
        // An unreadable file yields the marker "<missing>" rather than an empty array, so an
        // absent output can never pass for the empty file that an empty tree is expected to save.
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll();
    }
    // Loads Bytes through the view and returns the bytes it saves.
    QByteArray RoundTrip(TLxItemTree& T, const QByteArray& Bytes) {
        // Every call reuses the same two names, so each round trip overwrites the files of the
        // previous one.
        const QString in = PathOf("in.ini"), out = PathOf("out.ini");
        WriteBytes(in, Bytes);
        T.Strings()->LoadFromFile(in);
        T.Strings()->SaveToFile(out);
        return ReadBytes(out);
    }
};

// ------------------------------------------------------------- file format

TEST_F(StringsTest, LoadThenSaveRewritesTypicalLines) {
    const struct {
        const char* Case;
        QByteArray In;
        QByteArray Out;
        // Unique sets propUnique, so a repeated name reuses the existing item: "K=1","K=2" leaves
        // one K holding 2, and "A=5" after "A.x=1" sets the value on the parent created for A.x
        // instead of adding a second A.
        bool Unique = false;
        // With an empty load delimiter no name is split, so "Item.Name" stays a single top-level
        // item and saves back unchanged.
        const char* LoadDelimiter = ".";
        // "delimiter dropped" loads with "." and saves with "", so the child Name of Item gets the
        // full name "ItemName" on save.
        const char* SaveDelimiter = ".";
    } cases[] = {
        {"plain", "Name=Value\r\n", "Name=Value\r\n"},
        {"trailing blanks", "Name=Value  \t \r\n", "Name=Value\r\n"},
        {"inner and leading blanks", "  key = value\r\n", "  key = value\r\n"},
        {"blank before =", "Name =Value\r\n", "Name =Value\r\n"},
        {"second =", "a=b=c\r\n", "a=b=c\r\n"},
        {"section", "[General]\r\n", "[General]=\r\n"},
        {"comment", "; comment\r\n", "; comment=\r\n"},
        {"empty line", "\r\n", "=\r\n"},
        {"empty name", "=v\r\n", "=v\r\n"},
        {"path", "Item.Name=Value\r\n", "Item=\r\nItem.Name=Value\r\n"},
        {"first-seen parent", "A.x=1\r\nB=2\r\nA.y=3\r\n", "A=\r\nA.x=1\r\nA.y=3\r\nB=2\r\n"},
        {"parent case", "a.x=1\r\nA.y=2\r\n", "a=\r\na.x=1\r\na.y=2\r\n"},
        {"value then child", "A=5\r\nA.x=1\r\n", "A=5\r\nA.x=1\r\n"},
        {"child then value", "A.x=1\r\nA=5\r\n", "A=\r\nA.x=1\r\nA=5\r\n"},
        {"child then value, unique", "A.x=1\r\nA=5\r\n", "A=5\r\nA.x=1\r\n", true},
        {"repeated key", "K=1\r\nK=2\r\n", "K=1\r\nK=2\r\n"},
        {"repeated key, unique", "K=1\r\nK=2\r\n", "K=2\r\n", true},
        {"no delimiter", "Item.Name=Value\r\n", "Item.Name=Value\r\n", false, ""},
        {"delimiter dropped", "Item.Name=Value\r\n", "Item=\r\nItemName=Value\r\n", false, ".", ""},
        {"two-character delimiter", "a::b=1\r\na.c=2\r\n", "a=\r\na::b=1\r\na.c=2\r\n", false,
         "::", "::"},
        {"lone line ends", "a=1\rb=2\nc=3", "a=1\r\nb=2\r\nc=3\r\n"},
        {"tab value", "t=\t\r\n", "t=\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // A fresh tree for each case, so the unique option and the delimiters of one case never
        // reach the next.
        TLxItemTree tree;
        if (c.Unique) tree.SetPropertyOptions({TILEPropOption::propUnique});
        tree.SetPathDelimiter(QString::fromUtf8(c.LoadDelimiter));
        const QString in = PathOf("in.ini"), out = PathOf("out.ini");
        WriteBytes(in, c.In);
        tree.Strings()->LoadFromFile(in);
        // The delimiter is changed only after loading: the tree keeps the split it made at load
        // time, and only the joined names in the written lines change.
        tree.SetPathDelimiter(QString::fromUtf8(c.SaveDelimiter));
        tree.Strings()->SaveToFile(out);
        EXPECT_EQ(ReadBytes(out), c.Out) << c.Case;
    }
}

// CR, LF and CRLF each end a line. "\r\n" is one end, but "\n\r" is an LF followed by a lone CR,
// which leaves an empty line between a and b. A last line without an end still counts, an empty
// file has no lines, and a line without '=' saves as its name followed by "=".
TEST_F(StringsTest, LineEndRules) {
    const struct {
        QByteArray In;
        QStringList Lines;
    } cases[] = {
        {"", {}},
        {"a", {"a="}},
        {"a\r\n", {"a="}},
        {"a\n", {"a="}},
        {"a\r", {"a="}},
        {"a\r\nb", {"a=", "b="}},
        {"a\rb\r", {"a=", "b="}},
        {"a\nb\n", {"a=", "b="}},
        {"a\n\rb", {"a=", "=", "b="}},
        {"a\r\n\r\nb", {"a=", "=", "b="}},
        {"\n", {"="}},
        {"\r\n\r\n", {"=", "="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In.toStdString());
        TLxItemTree tree;
        const QString in = PathOf("ends.ini");
        WriteBytes(in, c.In);
        tree.Strings()->LoadFromFile(in);
        EXPECT_EQ(SavedLines(tree), c.Lines) << c.In.toStdString();
    }
}

TEST_F(StringsTest, EmptyTreeSavesAnEmptyFileAndTextEndsEveryLine) {
    // An empty tree writes zero bytes: no byte order mark and no line end.
    const QString out = PathOf("empty.ini");
    Lines()->SaveToFile(out);
    EXPECT_EQ(ReadBytes(out), QByteArray());
    AddLines(Tree, {"a=1", "b"});
    // Text puts CRLF after every line, the last one included, and turns the bare "b" into "b=".
    EXPECT_EQ(Lines()->Text(), "a=1\r\nb=\r\n");
}

TEST_F(StringsTest, LoadingReplacesTheWholeTree) {
    AddLines(Tree, {"old.x=1", "old2=2"});
    // The three lines of the old tree (old=, old.x=1, old2=2) are gone after the load; only "new"
    // remains.
    EXPECT_EQ(RoundTrip(Tree, "new=1\r\n"), "new=1\r\n");
    EXPECT_EQ(Tree.Items()->Count(), 1);
    ExpectListsMatchTree(Tree);
}

// ---------------------------------------------------------------- encodings

TEST_F(StringsTest, EncodingsRoundTripByteForByte) {
    // Each case pairs input bytes with the encoding the load should detect and with the first
    // item's name and value. The UTF-8 mark is kept as U+FEFF at the start of the first name,
    // which is how the save writes it back unchanged.
    const struct {
        const char* Case;
        QByteArray Bytes;
        TTextEncoding Encoding;
        QString FirstName;
        QString FirstValue;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBFName=Wert \xC3\xA4\r\nx=1\r\n", TTextEncoding::Utf8,
         QString(QChar(0xFEFF)) + "Name", QString::fromUtf8("Wert \xC3\xA4")},
        {"UTF-8", "\xD0\xBA\xD0\xBB=\xE2\x82\xAC\r\n", TTextEncoding::Utf8,
         QString::fromUtf8("\xD0\xBA\xD0\xBB"), QString::fromUtf8("\xE2\x82\xAC")},
        {"Latin-1", "K=\xE4\xFF\x80\r\n", TTextEncoding::Latin1, "K",
         QString::fromLatin1("\xE4\xFF\x80")},
        {"UTF-16 LE",
         QByteArray("\xFF\xFE"
                    "a\0=\0\xAC\x20\r\0\n\0",
                    12),
         TTextEncoding::Utf16LE, "a", QString(QChar(0x20AC))},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0a\0=\x20\xAC\0\r\0\n", 12), TTextEncoding::Utf16BE, "a",
         QString(QChar(0x20AC))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TLxItemTree tree;
        EXPECT_EQ(RoundTrip(tree, c.Bytes), c.Bytes) << c.Case;
        EXPECT_EQ(tree.Strings()->Encoding(), c.Encoding) << c.Case;
        ASSERT_GT(tree.Items()->Count(), 0) << c.Case;
        EXPECT_EQ(tree.Items()->Items(0)->Name(), c.FirstName) << c.Case;
        EXPECT_EQ(tree.Items()->Items(0)->Value(), c.FirstValue) << c.Case;
        // -1 means the whole input was read; the zero bytes inside UTF-16 text do not count as a
        // cut.
        EXPECT_EQ(tree.Strings()->LoadCutAt(), -1) << c.Case;
    }
}

// Whether the lines as a save writes them are given bytes, compared line by
// line: a one-line file of 20,000 levels makes 20,000 lines of long paths,
// which the comparison does not build as one text.
TEST(ItemStringsTextIs, ComparesTheSavedBytesLineByLine) {
    // Once the parent line a= is added, the tree holds three lines: a=, a.b=1 and c= with a
    // non-ASCII value.
    TLxItemTree tree;
    tree.Strings()->SetText(QStringLiteral("a.b=1\r\nc=\u00e4\r\n"));
    const QByteArray utf8 = "a=\r\na.b=1\r\nc=\xC3\xA4\r\n";
    const struct {
        const char* Case;
        QByteArray Bytes;
        TTextEncoding Encoding;
        bool Same;
    } cases[] = {
        {"as saved", utf8, TTextEncoding::Utf8, true},
        {"a line differs", "a=\r\na.b=2\r\nc=\xC3\xA4\r\n", TTextEncoding::Utf8, false},
        {"one more line", utf8 + "d=\r\n", TTextEncoding::Utf8, false},
        {"one line less", utf8.first(utf8.size() - 6), TTextEncoding::Utf8, false},
        {"the last line end missing", utf8.chopped(2), TTextEncoding::Utf8, false},
        {"Latin-1", "a=\r\na.b=1\r\nc=\xE4\r\n", TTextEncoding::Latin1, true},
        {"UTF-16 without its mark", QByteArray("a\0=\0", 4), TTextEncoding::Utf16LE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(tree.Strings()->TextIs(c.Bytes, c.Encoding), c.Same);
        // Cross-checks TextIs against encoding the whole Text at once; the two must agree in every
        // case.
        EXPECT_EQ(EncodeText(tree.Strings()->Text(), c.Encoding) == c.Bytes, c.Same);
    }
    // A character beyond Latin-1 would make the text UTF-8.
    tree.Items()->Items(1)->SetValue(QStringLiteral("\u20ac"));
    // Items(1) on the line above is the top-level item c, because a.b sits below a; once the value
    // lies outside Latin-1, no Latin-1 bytes can match.
    EXPECT_FALSE(tree.Strings()->TextIs("a=\r\na.b=1\r\nc=\x80\r\n", TTextEncoding::Latin1));

    QByteArray deep = "d";
    for (int i = 1; i < 20000; ++i)
        deep += ".d";
    deep += "=deepest\r\n";
    // Loading the single line builds a chain of 20,000 nested items, one line each.
    tree.Strings()->SetText(QString::fromLatin1(deep));
    // A save first writes "d=" while the input starts with the long path, so the bytes already
    // differ at the first line.
    EXPECT_FALSE(tree.Strings()->TextIs(deep, TTextEncoding::Utf8));
}

TEST_F(StringsTest, ANewTreeSavesAsUtf8) {
    // A tree that was never loaded has no detected encoding, so it saves its characters as UTF-8
    // without a byte order mark.
    AddLines(Tree, {QString::fromUtf8("\xC3\xA4=1")});
    const QString out = PathOf("new.ini");
    Lines()->SaveToFile(out);
    EXPECT_EQ(ReadBytes(out), "\xC3\xA4=1\r\n");
}

TEST_F(StringsTest, ANulByteEndsTheTextAndIsReported) {
    // The explicit length of 14 keeps the zero byte and everything after it, which a plain C
    // string literal would drop.
    const QByteArray bytes("a=1\r\nb=2\0c=3\r\n", 14);
    const QString in = PathOf("nul.ini");
    WriteBytes(in, bytes);
    Lines()->LoadFromFile(in);
    EXPECT_EQ(SavedLines(Tree), (QStringList{"a=1", "b=2"}));
    // 8 is the offset of the zero byte: "a=1\r\n" takes 5 bytes and "b=2" another 3.
    EXPECT_EQ(Lines()->LoadCutAt(), 8);
    // A whole file clears the mark again.
    WriteBytes(in, "c=3\r\n");
    Lines()->LoadFromFile(in);
    EXPECT_EQ(Lines()->LoadCutAt(), -1);
}

// ----------------------------------------------------------------- failures

TEST_F(StringsTest, AFailedSaveLeavesTheOldFileExactlyAsItWas) {
    AddLines(Tree, {"new=1"});
    const QString target = PathOf("locked.ini");
    WriteBytes(target, "old=1\r\n");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Only read permission is set on the target, so the save is expected to throw EFileError.
    EXPECT_THROW(Lines()->SaveToFile(target), EFileError);
    EXPECT_EQ(ReadBytes(target), "old=1\r\n");
    // Only the original file remains in the directory, so the failed save left no second file
    // behind.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"locked.ini"});

    try {
        Lines()->SaveToFile(PathOf("no/such/folder.ini"));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFileError& e) {
        // The error message carries the target file name, even though the save failed because a
        // folder is missing.
        EXPECT_TRUE(e.Message().contains("folder.ini")) << e.what();
    }
}

TEST_F(StringsTest, AFailedLoadNamesTheFileAndLeavesTheTreeAsItWas) {
    AddLines(Tree, {"keep.a=1", "keep.b=2"});
    const QStringList before = SavedLines(Tree);
    // Both a missing file and a path that is a directory must fail with an EFileError naming that
    // path, and the lines already in the tree must stay as they were.
    for (const QString& bad : {PathOf("missing.ini"), Dir.path()}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            Lines()->LoadFromFile(bad);
            ADD_FAILURE() << "loaded " << bad.toStdString();
        } catch (const EFileError& e) {
            EXPECT_TRUE(e.Message().contains(bad)) << e.what();
        }
        EXPECT_EQ(SavedLines(Tree), before);
    }
}

// ------------------------------------------------------------ list primitives

TEST_F(StringsTest, InsertChecksTheIndexButThePathPlacesTheLine) {
    AddLines(Tree, {"A.x=1", "B=2"});
    ASSERT_EQ(Lines()->Count(), 3);
    // With the three lines A=, A.x=1 and B=2, only indexes 0 to 3 are valid; 4, 5 and -1 raise
    // SListIndexError formatted with the bad index.
    for (int bad : {5, 4, -1}) {
        SCOPED_TRACE(bad);
        try {
            Lines()->Insert(bad, "A.z=9");
            ADD_FAILURE() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), Format(QString::fromUtf8(RtlConsts::SListIndexError), bad));
        }
    }
    EXPECT_EQ(Lines()->Count(), 3);
    // Both inserts go below A after its existing children, wherever the index points: A.w,
    // inserted at 0, still lands after A.z.
    Lines()->Insert(3, "A.z=3");
    Lines()->Insert(0, "A.w=4");
    EXPECT_EQ(SavedLines(Tree), (QStringList{"A=", "A.x=1", "A.z=3", "A.w=4", "B=2"}));
    // Add returns the index the new line takes: after A=, A.x, A.z, A.w and B comes C at index 5.
    EXPECT_EQ(Lines()->Add("C"), 5);
}

TEST_F(StringsTest, DeletingAParentsLineRemovesItsChildren) {
    AddLines(Tree, {"A.x=1", "A.y.z=2", "B=3"});
    Lines()->Delete(0);
    EXPECT_EQ(SavedLines(Tree), QStringList{"B=3"});
    // Only "B=3" is left, so index 1 is already out of range for both Delete and Get.
    EXPECT_THROW(Lines()->Delete(1), EListError);
    EXPECT_THROW(Lines()->Get(1), EListError);
    ExpectListsMatchTree(Tree);
}

TEST_F(StringsTest, VisibleOnlyViewSkipsCollapsedAndHiddenItems) {
    AddLines(Tree, {"P.c=1", "Q=2"});
    Lines()->SetShowVisibleOnly(true);
    // P is collapsed, so its child line is not counted: only P and Q remain in the view.
    EXPECT_EQ(Lines()->Count(), 2);
    EXPECT_EQ(Lines()->IndexOfName("P.c"), -1);
    EXPECT_EQ(Lines()->IndexOfName("Q"), 1);
    Tree.Items()->Items(0)->Expand();
    EXPECT_EQ(Lines()->Count(), 3);
    EXPECT_EQ(Lines()->IndexOfName("P.c"), 1);
    EXPECT_EQ(Lines()->Get(1), "P.c=1");
    Tree.Items()->Items(1)->SetVisible(false);
    // Once Q is hidden, it drops out of the saved lines as well.
    EXPECT_EQ(SavedLines(Tree), (QStringList{"P=", "P.c=1"}));
    Lines()->Clear();
    // Clear empties the whole tree, the hidden Q included, not just the lines the view shows.
    EXPECT_EQ(Tree.Items()->Count(), 0);
}

TEST_F(StringsTest, IndexOfNameAndValuesFollowPathsWithoutRegardToCase) {
    AddLines(Tree, {"Other=0", "Item.Name=Value"});
    // The parent line Item= takes index 1, so Item.Name is at index 2.
    EXPECT_EQ(Lines()->IndexOfName("Item.Name"), 2);
    EXPECT_EQ(Lines()->IndexOfName("ITEM.NAME"), 2);
    EXPECT_EQ(Lines()->IndexOfName("Item.Missing"), -1);
    EXPECT_EQ(Lines()->Values("item.name"), "Value");
    Tree.SetCaseSensitive(true);
    EXPECT_EQ(Lines()->IndexOfName("ITEM.NAME"), -1);
}

TEST_F(StringsTest, ObjectsAreTheItemsData) {
    TObject a, b;
    const int i = Lines()->AddObject("k=1", &a);
    EXPECT_EQ(Tree.Items()->Items(0)->Data(), &a);
    Tree.ResetCounts();
    // The replacement reports a change for the item once; putting the same object a second time
    // reports nothing more.
    Lines()->PutObject(i, &b);
    EXPECT_EQ(Lines()->GetObject(i), &b);
    EXPECT_EQ(Tree.ReportsFor(Tree.Items()->Items(0)), 1);
    Lines()->PutObject(i, &b);
    EXPECT_EQ(Tree.ReportsFor(Tree.Items()->Items(0)), 1);
    // Replacing a line keeps the object at that index.
    Lines()->Put(i, "k=2");
    EXPECT_EQ(Lines()->Get(i), "k=2");
    EXPECT_EQ(Lines()->GetObject(i), &b);
}

TEST_F(StringsTest, SeveralValueStringsBecomeLinesOfTheirOwn) {
    TLxItemProp* item = Tree.Items()->AddByPath("k", "", false);
    item->Values()->SetText("1\r\n2\r\n3");
    const QString out = PathOf("multi.ini");
    Lines()->SaveToFile(out);
    EXPECT_EQ(ReadBytes(out), "k=1\r\n2\r\n3\r\n");
    Lines()->LoadFromFile(out);
    // The extra value lines were saved as bare lines, so a reload turns them into separate items
    // "2" and "3" instead of restoring one item with three values.
    EXPECT_EQ(SavedLines(Tree), (QStringList{"k=1", "2=", "3="}));
}

TEST_F(StringsTest, AssigningAnotherListCopiesLinesAndObjects) {
    TStringList source;
    TObject obj;
    source.AddObject("s.a=1", &obj);
    source.Add("t=2");
    AddLines(Tree, {"gone=0"});
    Lines()->Assign(&source);
    // Assign first drops the existing "gone" line, and s.a brings its parent line s= along.
    EXPECT_EQ(SavedLines(Tree), (QStringList{"s=", "s.a=1", "t=2"}));
    // The object went to the index Add returned: the parent's line here.
    EXPECT_EQ(Lines()->GetObject(0), &obj);
}

} // namespace
