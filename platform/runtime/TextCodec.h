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
#include <QStringView>

#include <functional>
#include <memory>

class QSaveFile;

enum class TTextEncoding { Utf8, Latin1, Utf16LE, Utf16BE };

struct TDecodedText {
    QString Text;
    TTextEncoding Encoding = TTextEncoding::Utf8;
    // Byte offset of the NUL that ended the text, -1 when the text was whole.
    qint64 CutAt = -1;
};

TDecodedText DecodeText(const QByteArray& Bytes);

// Encodes Text. Latin-1 text that holds a character beyond Latin-1 (typed
// in after loading) is written as UTF-8 rather than lose that character.
QByteArray EncodeText(const QString& Text, TTextEncoding Encoding);

// Reads a whole file; raises EFOpenError naming the file when it is missing,
// a folder or unreadable.
QByteArray ReadFileBytes(const QString& FileName);

// Replaces FileName with Bytes atomically: the bytes go to a temporary file
// in the same folder that replaces the target only once completely written
// and flushed. On failure raises EFCreateError and leaves an existing file
// exactly as it was.
void WriteFileBytes(const QString& FileName, const QByteArray& Bytes);

// Reads a text file in pieces, so that neither its bytes nor its whole text
// are held at once. Opening reads the file once to learn what DecodeText
// would learn from its bytes (encoding, NUL cut); Read then decodes it again
// piece by piece. The pieces joined are the text DecodeText gives. Open
// errors raise EFOpenError as ReadFileBytes does; a read error in Read too,
// and bytes that are no longer UTF-8 when a UTF-8 file is read again.
class TTextFileReader {
public:
    explicit TTextFileReader(const QString& FileName);
    ~TTextFileReader();
    TTextFileReader(const TTextFileReader&) = delete;
    TTextFileReader& operator=(const TTextFileReader&) = delete;

    TTextEncoding Encoding() const { return FEncoding; }
    qint64 CutAt() const { return FCutAt; }
    // Calls Piece for successive pieces of the text (none for an empty one).
    void Read(const std::function<void(QStringView Piece)>& Piece);

    // Bytes read and decoded at a time.
    static constexpr qint64 ChunkSize = 1 << 20;

private:
    QString FFileName;
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    qint64 FCutAt = -1;
    // UTF-16 files, pipes and devices are decoded whole when opened.
    QString FWholeText;
    bool FReadWhole = false;
};

// Writes a file in pieces with the guarantees of WriteFileBytes: the pieces
// go to a temporary file in the target's folder, which replaces the target
// only on Commit; a writer destroyed without Commit (an error on the way)
// leaves no temporary file and the target as it was. Failures raise
// EFCreateError naming the file; a read-only target is refused on opening.
class TSaveFileWriter {
public:
    explicit TSaveFileWriter(const QString& FileName);
    ~TSaveFileWriter();
    TSaveFileWriter(const TSaveFileWriter&) = delete;
    TSaveFileWriter& operator=(const TSaveFileWriter&) = delete;

    void Write(const char* Data, qint64 Size);
    void Write(const QByteArray& Bytes) { Write(Bytes.constData(), Bytes.size()); }
    // Starts the content over: what was written is dropped.
    void Restart();
    void Commit();

private:
    [[noreturn]] void Fail(const QString& Why);
    QString FFileName;
    std::unique_ptr<QSaveFile> FFile;
};
