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
