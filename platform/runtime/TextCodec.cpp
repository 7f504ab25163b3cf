#include "platform/runtime/TextCodec.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

namespace {

QString DecodeUtf16(const QByteArray& body, bool littleEndian, qint64& cutAt) {
    QStringDecoder dec(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                       QStringConverter::Flag::ConvertInitialBom);
    QString text = dec.decode(body);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) {
        cutAt = 2 + 2 * qint64(nul);
        text.truncate(nul);
    }
    return text;
}

// Whether UTF-8 bytes ending in Tail (their last four bytes or all of them)
// stop inside a multi-byte sequence. The decoder keeps such a start for
// more input instead of calling it an error; at the end of a file it is one.
bool EndsInsideSequence(const QByteArray& Tail) {
    qsizetype i = Tail.size() - 1;
    int following = 0;
    while (i >= 0 && (static_cast<unsigned char>(Tail[i]) & 0xC0) == 0x80) {
        --i;
        ++following;
    }
    if (i < 0) return false;
    const auto lead = static_cast<unsigned char>(Tail[i]);
    if (lead < 0xC0) return false;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return following + 1 < length;
}

} // namespace

TDecodedText DecodeText(const QByteArray& Bytes) {
    TDecodedText r;
    if (Bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(Bytes[0]);
        const auto b1 = static_cast<unsigned char>(Bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            const bool le = b0 == 0xFF;
            r.Encoding = le ? TTextEncoding::Utf16LE : TTextEncoding::Utf16BE;
            r.Text = DecodeUtf16(Bytes.mid(2), le, r.CutAt);
            return r;
        }
    }
    QByteArray body = Bytes;
    const qsizetype nul = body.indexOf('\0');
    if (nul >= 0) {
        r.CutAt = nul;
        body.truncate(nul);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (!utf8.hasError() && !EndsInsideSequence(body.right(4))) {
        r.Text = std::move(text);
        r.Encoding = TTextEncoding::Utf8;
    } else {
        r.Text = QString::fromLatin1(body);
        r.Encoding = TTextEncoding::Latin1;
    }
    return r;
}

QByteArray EncodeText(const QString& Text, TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Latin1: {
        for (QChar c : Text)
            if (c.unicode() > 0xFF) return Text.toUtf8();
        return Text.toLatin1();
    }
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        const bool le = Encoding == TTextEncoding::Utf16LE;
        QStringEncoder enc(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QByteArray out = le ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
        out += QByteArray(enc.encode(Text));
        return out;
    }
    case TTextEncoding::Utf8:
        break;
    }
    return Text.toUtf8();
}

void WriteFileBytes(const QString& FileName, const QByteArray& Bytes) {
    TSaveFileWriter file(FileName);
    file.Write(Bytes);
    file.Commit();
}

// ------------------------------------------------------------ file pieces

namespace {

// Opens FileName for reading; a folder is refused in words of its own.
void OpenForReading(QFile& File, const QString& FileName) {
    if (QFileInfo(FileName).isDir())
        throw EFOpenError(Format(RtlConsts::SFOpenError, {FileName, QStringLiteral("Is a folder")}));
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(Format(RtlConsts::SFOpenError, {FileName, File.errorString()}));
}

// Reads the next chunk into Buffer (at most Limit bytes); false at the end.
bool ReadChunk(QFile& File, const QString& FileName, QByteArray& Buffer, qint64 Limit) {
    Buffer.resize(Limit);
    const qint64 n = Limit > 0 ? File.read(Buffer.data(), Limit) : 0;
    if (n < 0 || File.error() != QFileDevice::NoError)
        throw EFOpenError(Format(RtlConsts::SFOpenError, {FileName, File.errorString()}));
    Buffer.truncate(n);
    return n > 0;
}

// Whether Bytes start with a UTF-16 byte-order mark.
bool IsUtf16(const QByteArray& Bytes) {
    if (Bytes.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(Bytes[0]);
    const auto b1 = static_cast<unsigned char>(Bytes[1]);
    return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
}

// The rest of an open file after its first bytes Head. Text ends at its
// first NUL (UTF-16 aside), so a device such as /dev/zero is read only that
// far, not until memory runs out.
QByteArray ReadRest(QFile& File, const QString& FileName, QByteArray Head) {
    if (IsUtf16(Head) || !File.isSequential()) {
        Head += File.readAll();
        if (File.error() != QFileDevice::NoError)
            throw EFOpenError(Format(RtlConsts::SFOpenError, {FileName, File.errorString()}));
        return Head;
    }
    bool nul = Head.contains('\0');
    QByteArray chunk;
    while (!nul && ReadChunk(File, FileName, chunk, TTextFileReader::ChunkSize)) {
        nul = chunk.contains('\0');
        Head += chunk;
    }
    return Head;
}

} // namespace

QByteArray ReadFileBytes(const QString& FileName) {
    QFile file(FileName);
    OpenForReading(file, FileName);
    QByteArray head;
    ReadChunk(file, FileName, head, TTextFileReader::ChunkSize);
    return ReadRest(file, FileName, std::move(head));
}

TTextFileReader::TTextFileReader(const QString& FileName) : FFileName(FileName) {
    QFile file(FileName);
    OpenForReading(file, FileName);
    QByteArray chunk;
    ReadChunk(file, FileName, chunk, TTextFileReader::ChunkSize);
    // UTF-16 is rare enough to be decoded whole; a pipe or a device cannot
    // be read twice.
    if (IsUtf16(chunk) || file.isSequential()) {
        QByteArray bytes = ReadRest(file, FileName, std::move(chunk));
        TDecodedText decoded = DecodeText(bytes);
        FEncoding = decoded.Encoding;
        FCutAt = decoded.CutAt;
        FWholeText = std::move(decoded.Text);
        FReadWhole = true;
        return;
    }
    // UTF-8 unless the bytes before the first NUL are not valid UTF-8; the
    // decoder carries sequences across chunks, as over the whole bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString scratch;
    QByteArray tail;
    qint64 offset = 0;
    do {
        const qsizetype nul = chunk.indexOf('\0');
        if (nul >= 0) {
            FCutAt = offset + nul;
            chunk.truncate(nul);
        }
        scratch.resize(utf8.requiredSpace(chunk.size()));
        utf8.appendToBuffer(scratch.data(), chunk);
        tail = (tail + chunk).right(4);
        if (utf8.hasError()) break;
        if (FCutAt >= 0) break;
        offset += chunk.size();
    } while (ReadChunk(file, FileName, chunk, TTextFileReader::ChunkSize));
    FEncoding = utf8.hasError() || EndsInsideSequence(tail) ? TTextEncoding::Latin1
                                                            : TTextEncoding::Utf8;
    if (FEncoding == TTextEncoding::Latin1 && FCutAt < 0) {
        // The rest still decides where the text ends.
        offset += chunk.size();
        while (FCutAt < 0 && ReadChunk(file, FileName, chunk, TTextFileReader::ChunkSize)) {
            const qsizetype nul = chunk.indexOf('\0');
            if (nul >= 0) FCutAt = offset + nul;
            offset += chunk.size();
        }
    }
}

TTextFileReader::~TTextFileReader() = default;

void TTextFileReader::Read(const std::function<void(QStringView)>& Piece) {
    if (FReadWhole) {
        if (!FWholeText.isEmpty()) Piece(FWholeText);
        return;
    }
    QFile file(FFileName);
    OpenForReading(file, FFileName);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const bool latin1 = FEncoding == TTextEncoding::Latin1;
    QByteArray chunk;
    QString text;
    qint64 left = FCutAt >= 0 ? FCutAt : std::numeric_limits<qint64>::max();
    while (left > 0 && ReadChunk(file, FFileName, chunk, std::min(left, TTextFileReader::ChunkSize))) {
        left -= chunk.size();
        // Text is reused from chunk to chunk.
        if (latin1) {
            text.resize(chunk.size());
            QChar* out = text.data();
            for (qsizetype i = 0; i < chunk.size(); ++i)
                out[i] = QChar(static_cast<unsigned char>(chunk[i]));
        } else {
            text.resize(utf8.requiredSpace(chunk.size()));
            const QChar* end = utf8.appendToBuffer(text.data(), chunk);
            text.truncate(end - text.constData());
            // Valid when opened: the file was changed while it was read.
            if (utf8.hasError())
                throw EFOpenError(Format(RtlConsts::SFOpenError,
                                         {FFileName, QStringLiteral("The file changed while it was read")}));
        }
        if (!text.isEmpty()) Piece(text);
    }
}

TSaveFileWriter::TSaveFileWriter(const QString& FileName) : FFileName(FileName) {
    QFileInfo info(FileName);
    if (info.isDir()) Fail(QStringLiteral("Is a folder"));
    // Replacing the file by renaming would go around a read-only mark, so a
    // file without write permission (for anybody, root included) is refused.
    // (WriteUser is left out: it tells what the current user may do.)
    constexpr auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & writeBits)))
        Fail(QStringLiteral("Permission denied"));
    FFile = std::make_unique<QSaveFile>(FileName);
    if (!FFile->open(QIODevice::WriteOnly)) Fail(FFile->errorString());
}

TSaveFileWriter::~TSaveFileWriter() {
    // Not committed: the temporary file goes, the target stays as it was.
    if (FFile && FFile->isOpen()) FFile->cancelWriting();
}

void TSaveFileWriter::Fail(const QString& Why) {
    if (FFile && FFile->isOpen()) FFile->cancelWriting();
    throw EFCreateError(Format(RtlConsts::SFCreateError, {FFileName, Why}));
}

void TSaveFileWriter::Write(const char* Data, qint64 Size) {
    if (Size > 0 && FFile->write(Data, Size) != Size) Fail(FFile->errorString());
}

void TSaveFileWriter::Restart() {
    if (!FFile->seek(0) || !FFile->resize(0)) Fail(FFile->errorString());
}

void TSaveFileWriter::Commit() {
    if (!FFile->commit()) Fail(FFile->errorString());
}
