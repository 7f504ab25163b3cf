#include "platform/runtime/TextCodec.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

#include "platform/runtime/SafeFiles.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Whether UTF-8 bytes ending in Tail (their last four bytes or all of them)
// stop inside a multi-byte sequence. The decoder keeps such a start for
// more input instead of calling it an error; at the end of a file it is one.
bool EndsInsideSequence(QByteArrayView Tail) {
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

// Whether Bytes are all ASCII: such bytes are valid UTF-8 wherever a
// complete sequence ended before them.
bool IsAscii(QByteArrayView Bytes) {
    const char* p = Bytes.constData();
    const char* const end = p + Bytes.size();
    quint64 high = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; p < end; ++p)
        high |= static_cast<unsigned char>(*p);
    return (high & 0x8080808080808080ULL) == 0;
}

bool IsUtf16(TTextEncoding Encoding) {
    return Encoding == TTextEncoding::Utf16LE || Encoding == TTextEncoding::Utf16BE;
}

} // namespace

bool Utf16MarkOf(QByteArrayView Head, TTextEncoding& Encoding) {
    if (Head.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(Head[0]);
    const auto b1 = static_cast<unsigned char>(Head[1]);
    if (b0 == 0xFF && b1 == 0xFE)
        Encoding = TTextEncoding::Utf16LE;
    else if (b0 == 0xFE && b1 == 0xFF)
        Encoding = TTextEncoding::Utf16BE;
    else
        return false;
    return true;
}

TUtf8Check::TUtf8Check() : FDecoder(QStringConverter::Utf8) {}

void TUtf8Check::Add(QByteArrayView Piece) {
    // Decoded a megabyte at a time at most, into scratch space reused.
    constexpr qsizetype step = 1 << 20;
    for (qsizetype at = 0; FValid && at < Piece.size(); at += step) {
        const QByteArrayView part = Piece.sliced(at, std::min(step, Piece.size() - at));
        if (!IsAscii(part) || EndsInsideSequence(FTail)) {
            FScratch.resize(FDecoder.requiredSpace(part.size()));
            FDecoder.appendToBuffer(FScratch.data(), part);
            FValid = !FDecoder.hasError();
        }
        FTail.append(part.last(std::min<qsizetype>(part.size(), 4)));
        FTail = FTail.right(4);
    }
}

bool TUtf8Check::IsUtf8() const {
    return FValid && !EndsInsideSequence(FTail);
}

bool IsUtf8Text(QByteArrayView Bytes) {
    TUtf8Check check;
    check.Add(Bytes);
    return check.IsUtf8();
}

TTextForm ExamineText(QByteArrayView Bytes, QString& Utf16Units) {
    TTextForm form;
    const qint64 size = Bytes.size();
    const auto* b = reinterpret_cast<const unsigned char*>(Bytes.constData());
    if (Utf16MarkOf(Bytes, form.Encoding)) {
        // The units after the mark, up to the first NUL unit.
        const int lo = form.Encoding == TTextEncoding::Utf16LE ? 0 : 1;
        form.MarkSize = 2;
        const qint64 units = (size - 2) / 2;
        Utf16Units.resize(units);
        char16_t* u = reinterpret_cast<char16_t*>(Utf16Units.data());
        qint64 n = 0;
        for (; n < units; ++n) {
            const char16_t c = char16_t(b[2 + 2 * n + lo] | (b[2 + 2 * n + 1 - lo] << 8));
            if (c == 0) break;
            u[n] = c;
        }
        Utf16Units.truncate(n);
        form.TextEnd = 2 + 2 * n;
        if (n < units)
            form.CutAt = form.TextEnd;
        else
            form.OddByte = (size - 2) % 2 != 0;
        return form;
    }
    const void* nul = size > 0 ? std::memchr(b, 0, size_t(size)) : nullptr;
    form.TextEnd = nul ? static_cast<const unsigned char*>(nul) - b : size;
    if (nul) form.CutAt = form.TextEnd;
    const QByteArrayView text = Bytes.first(form.TextEnd);
    form.Encoding = IsUtf8Text(text) ? TTextEncoding::Utf8 : TTextEncoding::Latin1;
    if (form.Encoding == TTextEncoding::Utf8 && text.startsWith("\xEF\xBB\xBF")) form.MarkSize = 3;
    return form;
}

TDecodedText DecodeText(const QByteArray& Bytes) {
    TDecodedText r;
    const TTextForm form = ExamineText(Bytes, r.Text);
    r.Encoding = form.Encoding;
    r.CutAt = form.CutAt;
    if (form.OddByte) {
        r.CutAt = form.TextEnd;
        r.CutAtOddByte = true;
    }
    if (IsUtf16(form.Encoding)) return r;
    const QByteArrayView body(Bytes.constData(), form.TextEnd);
    if (form.Encoding == TTextEncoding::Latin1) {
        r.Text = QString::fromLatin1(body);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        r.Text = utf8.decode(body);
    }
    return r;
}

bool FitsLatin1(QStringView Text) {
    for (QChar c : Text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

QByteArray EncodeUnits(QStringView Text, TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Latin1:
        return Text.toLatin1();
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        QStringEncoder enc(Encoding == TTextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                              : QStringConverter::Utf16BE);
        return enc.encode(Text);
    }
    case TTextEncoding::Utf8:
        break;
    }
    return Text.toUtf8();
}

QByteArrayView ByteOrderMark(TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Utf16LE:
        return QByteArrayView("\xFF\xFE", 2);
    case TTextEncoding::Utf16BE:
        return QByteArrayView("\xFE\xFF", 2);
    case TTextEncoding::Utf8:
    case TTextEncoding::Latin1:
        break;
    }
    return {};
}

QByteArray EncodeText(const QString& Text, TTextEncoding Encoding) {
    if (Encoding == TTextEncoding::Latin1 && !FitsLatin1(Text)) Encoding = TTextEncoding::Utf8;
    QByteArray out = ByteOrderMark(Encoding).toByteArray();
    out += EncodeUnits(Text, Encoding);
    return out;
}

// ------------------------------------------------------------ file pieces

namespace {

// Opens FileName for reading as OpenFileForReading does (regular files
// only, without blocking); returns its size.
qint64 OpenForReading(QFile& File, const QString& FileName) {
    qint64 size = 0;
    TFileHandle handle = OpenFileForReading(FileName, size);
    if (!File.open(handle.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw EFOpenError(
            Format(RtlConsts::Tr(RtlConsts::SFOpenError), {FileName, File.errorString()}));
    handle.Release();
    return size;
}

[[noreturn]] void ReadFailed(QFile& File, const QString& FileName) {
    throw EFOpenError(
        Format(RtlConsts::Tr(RtlConsts::SFOpenError), {FileName, File.errorString()}));
}

// Whether Bytes start with a UTF-16 byte-order mark.
bool StartsUtf16(QByteArrayView Bytes) {
    TTextEncoding utf16;
    return Utf16MarkOf(Bytes, utf16);
}

// Whether Bytes from From on hold the NUL where the text ends: a NUL byte,
// or in UTF-16 (Utf16) a NUL unit after the mark (the unit around From
// included).
bool EndsTextFrom(QByteArrayView Bytes, qint64 From, bool Utf16) {
    if (!Utf16) {
        const qint64 n = Bytes.size() - From;
        return n > 0 && std::memchr(Bytes.constData() + From, 0, size_t(n)) != nullptr;
    }
    for (qint64 at = 2 + std::max<qint64>(0, From - 2) / 2 * 2; at + 1 < Bytes.size(); at += 2)
        if (Bytes[at] == 0 && Bytes[at + 1] == 0) return true;
    return false;
}

// The rest of an open file after its first bytes, Bytes (see TReadExtent),
// the file's size having been Size when it was opened: at most
// ReadGrowthLimit bytes more than that are read.
QByteArray ReadRest(QFile& File, const QString& FileName, QByteArray Bytes, qint64 Size,
                    TReadExtent Extent) {
    const bool whole = Extent == TReadExtent::Whole;
    if (!whole && EndsTextFrom(Bytes, 0, StartsUtf16(Bytes))) return Bytes;
    const qint64 limit = Size + ReadGrowthLimit;
    // The room the file says it needs, once it is known to be needed: a
    // text cut in its first piece needs none.
    bool reserved = false;
    while (Bytes.size() < limit) {
        const qint64 at = Bytes.size();
        if (!reserved && (whole || at > 0)) {
            if (Size >= at) Bytes.reserve(Size);
            reserved = true;
        }
        qint64 n = 0;
        if (at < Size) {
            // Into the room reserved.
            const qint64 want = std::min<qint64>(TTextFileReader::ChunkSize, Size - at);
            Bytes.resize(at + want);
            n = File.read(Bytes.data() + at, want);
            if (n >= 0) Bytes.truncate(at + n);
        } else {
            // Past the size: whether the file grew, without growing the
            // room when it did not.
            char more[1 << 16];
            n = File.read(more, std::min<qint64>(sizeof more, limit - at));
            if (n > 0) Bytes.append(more, n);
        }
        if (n < 0 || File.error() != QFileDevice::NoError) ReadFailed(File, FileName);
        if (n == 0) break;
        if (!whole && EndsTextFrom(Bytes, at, StartsUtf16(Bytes))) break;
    }
    return Bytes;
}

} // namespace

QByteArray ReadFileBytes(const QString& FileName, TReadExtent Extent) {
    QFile file;
    const qint64 size = OpenForReading(file, FileName);
    return ReadRest(file, FileName, QByteArray(), size, Extent);
}

namespace {

TTextFileReader::TReadHook& ReadHook() {
    static TTextFileReader::TReadHook hook;
    return hook;
}

} // namespace

void TTextFileReader::SetReadHook(TReadHook Hook) {
    ReadHook() = std::move(Hook);
}

// A piece of a file's bytes, in a block of the heap of its own. It goes back
// to the heap as soon as it has been decoded, and the tree made of the text
// then grows in that memory, which the process has already touched, instead
// of in fresh pages that the system must clear first. (Blocks mapped from the
// system and unmapped again cost the load as many fresh pages again as the
// file has bytes; blocks of several pieces were too large for the heap to
// cut into the small blocks the tree is made of.)
class TTextFileReader::TChunk {
public:
    // Not value-initialised: the bytes are read over at once.
    TChunk() : FData(new char[ChunkSize]) {}

    char* Data() { return FData.get(); }
    QByteArrayView Bytes() const { return QByteArrayView(FData.get(), FSize); }
    void SetSize(qint64 Size) { FSize = Size; }

private:
    std::unique_ptr<char[]> FData;
    qint64 FSize = 0;
};

TTextFileReader::TTextFileReader(const QString& FileName) {
    QFile file;
    const qint64 size = OpenForReading(file, FileName);
    // At most the size the file had when it was opened, and what it grows
    // by while it is read up to a limit.
    const qint64 limit = size + ReadGrowthLimit;
    qint64 offset = 0;
    // Reads the next piece; an empty one at the end.
    auto readChunk = [&] {
        auto chunk = std::make_unique<TChunk>();
        const qint64 want = std::min(ChunkSize, limit - offset);
        const qint64 n = want > 0 ? file.read(chunk->Data(), want) : 0;
        if (n < 0 || file.error() != QFileDevice::NoError) ReadFailed(file, FileName);
        chunk->SetSize(n);
        return chunk;
    };
    std::unique_ptr<TChunk> chunk = readChunk();
    // UTF-16 is rare enough to be decoded whole.
    if (StartsUtf16(chunk->Bytes())) {
        TDecodedText decoded = DecodeText(
            ReadRest(file, FileName, chunk->Bytes().toByteArray(), size, TReadExtent::Text));
        FEncoding = decoded.Encoding;
        FCutAt = decoded.CutAt;
        FCutAtOddByte = decoded.CutAtOddByte;
        FWholeText = std::move(decoded.Text);
        return;
    }
    // The bytes up to the first NUL are kept as they come, and told UTF-8
    // or Latin-1 piece by piece.
    TUtf8Check utf8;
    while (!chunk->Bytes().isEmpty()) {
        QByteArrayView bytes = chunk->Bytes();
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0) {
            FCutAt = offset + nul;
            bytes.truncate(nul);
            chunk->SetSize(nul);
        }
        utf8.Add(bytes);
        offset += bytes.size();
        if (!bytes.isEmpty()) FChunks.push_back(std::move(chunk));
        if (FCutAt >= 0) break;
        if (const TReadHook& hook = ReadHook()) hook(file, offset);
        chunk = readChunk();
    }
    FEncoding = utf8.IsUtf8() ? TTextEncoding::Utf8 : TTextEncoding::Latin1;
}

TTextFileReader::~TTextFileReader() = default;

void TTextFileReader::Read(const std::function<void(QStringView)>& Piece) {
    if (!FWholeText.isEmpty()) {
        const QString text = std::move(FWholeText);
        FWholeText = QString();
        Piece(text);
        return;
    }
    // Each piece's bytes go as soon as they are decoded.
    std::vector<std::unique_ptr<TChunk>> chunks = std::move(FChunks);
    FChunks.clear();
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const bool latin1 = FEncoding == TTextEncoding::Latin1;
    QString text;
    for (std::unique_ptr<TChunk>& chunk : chunks) {
        const QByteArrayView bytes = chunk->Bytes();
        // Text is reused from piece to piece.
        if (latin1) {
            text.resize(bytes.size());
            QChar* out = text.data();
            for (qsizetype i = 0; i < bytes.size(); ++i)
                out[i] = QChar(static_cast<unsigned char>(bytes[i]));
        } else {
            text.resize(utf8.requiredSpace(bytes.size()));
            const QChar* end = utf8.appendToBuffer(text.data(), bytes);
            text.truncate(end - text.constData());
        }
        chunk.reset();
        if (!text.isEmpty()) Piece(text);
    }
}
