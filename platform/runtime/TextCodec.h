#pragma once
// Turning a text file's bytes into text and back without losing a byte.
//
// Reading: a UTF-16 byte-order mark (FF FE or FE FF) selects UTF-16 and the
// mark is dropped (and written again on saving). Otherwise the text ends at
// the first NUL byte, whose offset is reported; the rest is UTF-8 when it is
// valid UTF-8 (a UTF-8 mark stays in the text as U+FEFF) and else Latin-1,
// one character per byte. Writing uses the encoding the text was read with.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

class QFile;

enum class TTextEncoding { Utf8, Latin1, Utf16LE, Utf16BE };

struct TDecodedText {
    QString Text;
    TTextEncoding Encoding = TTextEncoding::Utf8;
    // Byte offset where the text ended early, -1 when the text was whole:
    // at a NUL, or at the odd last byte of a UTF-16 file (which is not a
    // whole character), then CutAtOddByte.
    qint64 CutAt = -1;
    bool CutAtOddByte = false;
};

TDecodedText DecodeText(const QByteArray& Bytes);

// The rules above, stated once: every reading of text here (DecodeText,
// TTextFileReader, the layout document of the item model) learns what the
// bytes are through these, and every writing encodes through them.

// What a text file's bytes are.
struct TTextForm {
    TTextEncoding Encoding = TTextEncoding::Utf8;
    // Bytes of the byte-order mark before the text: 2 for UTF-16, 3 for a
    // UTF-8 mark (which DecodeText keeps in the text as U+FEFF), else 0.
    int MarkSize = 0;
    // Byte offset where the text ends: at its NUL, after its last whole
    // UTF-16 unit (an odd last byte is left over), or at the end.
    qint64 TextEnd = 0;
    // Byte offset of the NUL that ended the text, -1 when none did.
    qint64 CutAt = -1;
    // Whether a UTF-16 text ended before an odd last byte (at TextEnd).
    bool OddByte = false;
};
// The form of a whole file's Bytes. A UTF-16 text is decoded on the way:
// Utf16Units receives its code units (left alone for other encodings).
TTextForm ExamineText(QByteArrayView Bytes, QString& Utf16Units);

// The UTF-16 encoding that a byte-order mark at the start of Head selects;
// false (Encoding left alone) when Head does not start with one.
bool Utf16MarkOf(QByteArrayView Head, TTextEncoding& Encoding);

// Whether Bytes (without a byte-order mark) read as UTF-8 by the rule every
// text reading here follows: valid UTF-8 that does not stop inside a
// multi-byte sequence; anything else reads as Latin-1.
bool IsUtf8Text(QByteArrayView Bytes);

// The same rule over bytes that come in pieces (a file read in chunks):
// sequences may span pieces, and pieces of ASCII between whole sequences
// are told without decoding.
class TUtf8Check {
public:
    TUtf8Check();
    // Takes the next piece of the bytes.
    void Add(QByteArrayView Piece);
    // Whether the pieces so far, joined, read as UTF-8.
    bool IsUtf8() const;

private:
    QStringDecoder FDecoder;
    QString FScratch;
    // The last bytes taken (up to four): whether they end inside a sequence.
    QByteArray FTail;
    bool FValid = true;
};

// Encodes Text. Latin-1 text that holds a character beyond Latin-1 (typed
// in after loading) is written as UTF-8 rather than lose that character.
QByteArray EncodeText(const QString& Text, TTextEncoding Encoding);
// Whether every character of Text is in Latin-1.
bool FitsLatin1(QStringView Text);
// Text in Encoding, without a byte-order mark; Latin-1 text must fit.
QByteArray EncodeUnits(QStringView Text, TTextEncoding Encoding);
// The byte-order mark written before a text in Encoding (UTF-16 only).
QByteArrayView ByteOrderMark(TTextEncoding Encoding);

// How much of a file ReadFileBytes reads: all of it (the layout document
// writes the bytes after a NUL back), or as far as its text goes: up to
// the piece (TTextFileReader::ChunkSize) that holds the NUL where the text
// ends (in UTF-16, a NUL unit), the rest being of no use to the text.
enum class TReadExtent { Whole, Text };

// Reads a file (see TReadExtent): regular files only (OpenFileForReading,
// SafeFiles.h), at most the size it had when opened plus ReadGrowthLimit
// bytes, in memory reserved from that size. Raises EFOpenError naming the
// file and the cause when it is missing, a folder, a FIFO, a socket, a
// device or unreadable.
QByteArray ReadFileBytes(const QString& FileName, TReadExtent Extent = TReadExtent::Whole);

// Reads a text file once, in pieces, before anything is done with its text:
// opening reads all of it (up to its first NUL, where the text ends anyway;
// a UTF-16 file up to its first NUL unit) and learns what DecodeText would
// learn from those bytes (encoding, NUL cut); Read then decodes the bytes
// kept, piece by piece, and lets go of each piece once it has been handed
// out. The pieces joined are the text DecodeText gives of the bytes read.
// Only opening touches the file: a file removed, replaced or rewritten
// while it is opened gives the bytes as they were read (at most its size
// when opened plus ReadGrowthLimit), and a read error raises EFOpenError
// (as ReadFileBytes does) before any text is handed out. Files are opened
// as ReadFileBytes opens them: a FIFO or a device is refused, not waited on.
class TTextFileReader {
public:
    explicit TTextFileReader(const QString& FileName);
    ~TTextFileReader();
    TTextFileReader(const TTextFileReader&) = delete;
    TTextFileReader& operator=(const TTextFileReader&) = delete;

    TTextEncoding Encoding() const { return FEncoding; }
    // Where the text ended early, as TDecodedText tells it.
    qint64 CutAt() const { return FCutAt; }
    bool CutAtOddByte() const { return FCutAtOddByte; }
    // Calls Piece for successive pieces of the text (none for an empty
    // one). The text is handed out once: a second Read hands out nothing.
    void Read(const std::function<void(QStringView Piece)>& Piece);

    // Bytes read and decoded at a time.
    static constexpr qint64 ChunkSize = 1 << 20;

    // Test seam: called with the open file and the number of bytes read so
    // far after every piece read, before the next one is read, so that a
    // test can change, remove or close the file in the middle of a read.
    // Empty by default.
    using TReadHook = std::function<void(QFile& File, qint64 BytesRead)>;
    static void SetReadHook(TReadHook Hook);

private:
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    qint64 FCutAt = -1;
    bool FCutAtOddByte = false;
    // The bytes read, up to the NUL cut, in pieces of ChunkSize at most,
    // each given back to the heap as soon as it has been decoded.
    class TChunk;
    std::vector<std::unique_ptr<TChunk>> FChunks;
    // UTF-16 files are decoded whole when opened.
    QString FWholeText;
};
