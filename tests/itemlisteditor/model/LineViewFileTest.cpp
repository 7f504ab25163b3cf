// The line view loads files in pieces and saves them in chunks: the tree and
// the bytes are the same as from the whole text, wherever a piece or a chunk
// ends.

#include "ModelTestSupport.h"

#include "platform/runtime/TextCodec.h"
#include "tests/TempFiles.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class LineViewFileTest : public ::testing::Test, protected TTempFiles {};

// Cases place their bytes at Chunk - 1 and Chunk so that they straddle the end of the reader's
// first piece.
constexpr qsizetype Chunk = TTextFileReader::ChunkSize;

// Lines of a small tree, Size bytes in all, with Insert put at Offset.
QByteArray TreeBytes(qsizetype Size, qsizetype Offset = -1, const QByteArray& Insert = {}) {
    // Lines run "g0.k0=v0\r\n", "g0.k1=v1\r\n" and on, the group number rising every 500 lines;
    // the loop overshoots Size and the truncate cuts back to exactly Size, possibly inside a line.
    QByteArray bytes;
    bytes.reserve(Size + Insert.size());
    for (int i = 0; bytes.size() < Size; ++i)
        bytes += "g" + QByteArray::number(i / 500) + ".k" + QByteArray::number(i) + "=v" +
                 QByteArray::number(i) + "\r\n";
    bytes.truncate(Size);
    // Insert overwrites as many bytes as it holds, so the size stays Size; with Offset = Chunk - 1
    // and "\r\n", CR is the first piece's last byte and LF the next piece's first.
    if (Offset >= 0) bytes.replace(Offset, Insert.size(), Insert);
    return bytes;
}

TEST_F(LineViewFileTest, PiecesLoadTheTreeOfTheWholeText) {
    struct Case {
        const char* What;
        QByteArray Bytes;
    };
    // Each case puts a line end, a name, a non-ASCII byte or a NUL across the cut at Chunk, or
    // ends the bytes just after it.
    const Case cases[] = {
        {"CR LF across the cut", TreeBytes(Chunk + 4096, Chunk - 1, "\r\n")},
        {"lone CR at the cut", TreeBytes(Chunk + 4096, Chunk - 1, "\rx")},
        {"lone LF after the cut", TreeBytes(Chunk + 4096, Chunk - 1, "x\n")},
        {"CR at the cut then CR", TreeBytes(Chunk + 4096, Chunk - 1, "\r\rz=1")},
        {"line across the cut", TreeBytes(Chunk + 4096, Chunk - 4, "long.line=across")},
        {"no line end at the end", TreeBytes(Chunk + 5) + "last=1"},
        {"line end at the very end", TreeBytes(Chunk) + "\r"},
        {"Latin-1 over chunks", TreeBytes(Chunk + 4096, Chunk - 1, "\xE9=\xFF")},
        {"NUL in the second chunk", TreeBytes(Chunk + 4096, Chunk + 3, QByteArray(1, '\0'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The reference decodes all bytes at once and loads them with SetText, so any difference
        // can only come from reading in pieces.
        const TDecodedText whole = DecodeText(c.Bytes);
        TRecordingTree expected;
        expected.Strings()->SetText(whole.Text);
        TRecordingTree tree;
        tree.Strings()->LoadFromFile(write("in.ini", c.Bytes));
        EXPECT_EQ(tree.AllItemCount(), expected.AllItemCount()) << c.What;
        EXPECT_TRUE(tree.Strings()->Text() == expected.Strings()->Text()) << c.What;
        // Reading in pieces must give the same number of whole-collection reports outside an
        // update bracket as one SetText.
        EXPECT_EQ(tree.WholeUpdates, expected.WholeUpdates) << c.What;
        EXPECT_EQ(tree.Strings()->Encoding(), whole.Encoding) << c.What;
        EXPECT_EQ(tree.Strings()->LoadCutAt(), whole.CutAt) << c.What;
    }
}

TEST_F(LineViewFileTest, ChunkedSaveWritesTheBytesOfTheWholeText) {
    struct Case {
        const char* What;
        QByteArray Bytes;
        // A name given to the last item after loading.
        QString Rename;
    };
    // The UTF-16 case needs its explicit length of 12 because its bytes hold NULs: a BOM, then
    // five little-endian units for a, =, é, CR and LF.
    const Case cases[] = {
        {"UTF-8", TreeBytes(300000, 150000, "\xC3\xA9"), {}},
        {"Latin-1", TreeBytes(300000, 150000, "\xE9"), {}},
        {"Latin-1 given a character beyond it late", TreeBytes(300000, 150000, "\xE9"),
         QStringLiteral("euro\u20AC")},
        {"UTF-16",
         QByteArray("\xFF\xFE"
                    "a\0=\0\xE9\0\r\0\n\0",
                    12),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TLxItemTree tree;
        tree.Strings()->LoadFromFile(write("in.ini", c.Bytes));
        if (!c.Rename.isEmpty()) tree.AllItems(tree.AllItemCount() - 1)->SetName(c.Rename);
        const QString out = path("out.ini");
        tree.Strings()->SaveToFile(out);
        // The expected bytes come from the tree's text and encoding as they stand after the save,
        // so the check holds whether or not the rename changed the encoding.
        const QByteArray expected = EncodeText(tree.Strings()->Text(), tree.Strings()->Encoding());
        EXPECT_TRUE(read(out) == expected) << c.What;
        if (!c.Rename.isEmpty()) {
            EXPECT_TRUE(read(out).contains(c.Rename.toUtf8())) << c.What;
        }
    }
}

} // namespace
