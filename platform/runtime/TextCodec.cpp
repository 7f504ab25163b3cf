#include "platform/runtime/TextCodec.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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
        throw EFOpenError(
            Format(RtlConsts::SFOpenError, {FileName, QStringLiteral("Is a folder")}));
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
bool StartsUtf16(QByteArrayView Bytes) {
    TTextEncoding utf16;
    return Utf16MarkOf(Bytes, utf16);
}

// The rest of an open file after its first bytes Head. Text ends at its
// first NUL (UTF-16 aside), so a device such as /dev/zero is read only that
// far, not until memory runs out.
QByteArray ReadRest(QFile& File, const QString& FileName, QByteArray Head) {
    if (StartsUtf16(Head) || !File.isSequential()) {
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
    QFile file(FileName);
    OpenForReading(file, FileName);
    // Reads the next piece; an empty one at the end.
    auto readChunk = [&] {
        auto chunk = std::make_unique<TChunk>();
        const qint64 n = file.read(chunk->Data(), ChunkSize);
        if (n < 0 || file.error() != QFileDevice::NoError)
            throw EFOpenError(Format(RtlConsts::SFOpenError, {FileName, file.errorString()}));
        chunk->SetSize(n);
        return chunk;
    };
    std::unique_ptr<TChunk> chunk = readChunk();
    // UTF-16 is rare enough to be decoded whole.
    if (StartsUtf16(chunk->Bytes())) {
        TDecodedText decoded = DecodeText(ReadRest(file, FileName, chunk->Bytes().toByteArray()));
        FEncoding = decoded.Encoding;
        FCutAt = decoded.CutAt;
        FCutAtOddByte = decoded.CutAtOddByte;
        FWholeText = std::move(decoded.Text);
        return;
    }
    // The bytes up to the first NUL are kept as they come, and told UTF-8
    // or Latin-1 piece by piece.
    TUtf8Check utf8;
    qint64 offset = 0;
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

// ------------------------------------------------------------ file saves

namespace {

TSaveFileWriter::TInPlaceHook& InPlaceHook() {
    static TSaveFileWriter::TInPlaceHook hook;
    return hook;
}

QString ErrnoText(int Error) {
    return QString::fromLocal8Bit(std::strerror(Error));
}

// Whether a new file of the process could be given Info's owner and group.
bool CanGiveOwner(const struct stat& Info) {
    if (geteuid() == 0) return true;
    if (Info.st_uid != geteuid()) return false;
    if (Info.st_gid == getegid()) return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(n);
    const int got = getgroups(n, groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(got, 0), Info.st_gid) !=
           groups.begin() + std::max(got, 0);
}

// Writes all of Data to Fd from its current position.
bool WriteAll(int Fd, const char* Data, qint64 Size) {
    while (Size > 0) {
        const ssize_t n = ::write(Fd, Data, static_cast<size_t>(Size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        Data += n;
        Size -= n;
    }
    return true;
}

// Copies the content of From (from its start) into Fd from offset 0 and
// cuts Fd there; Hook, when set, may fail any piece. Returns an error text,
// empty on success.
QString CopyInto(QFileDevice& From, int Fd, const TSaveFileWriter::TInPlaceHook* Hook) {
    if (!From.seek(0)) return From.errorString();
    if (::lseek(Fd, 0, SEEK_SET) < 0) return ErrnoText(errno);
    QByteArray piece(TTextFileReader::ChunkSize, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const qint64 n = From.read(piece.data(), piece.size());
        if (n < 0) return From.errorString();
        if (n == 0) break;
        if (Hook && *Hook && !(*Hook)(written)) return QStringLiteral("Write error");
        if (!WriteAll(Fd, piece.constData(), n)) return ErrnoText(errno);
        written += n;
    }
    if (::ftruncate(Fd, written) != 0 || ::fsync(Fd) != 0) return ErrnoText(errno);
    return {};
}

} // namespace

void TSaveFileWriter::SetInPlaceHook(TInPlaceHook Hook) {
    InPlaceHook() = std::move(Hook);
}

TSaveFileWriter::TSaveFileWriter(const QString& FileName) : FFileName(FileName), FTarget(FileName) {
    QFileInfo info(FileName);
    if (info.isDir()) Fail(QStringLiteral("Is a folder"));
    if (info.isSymLink()) {
        // The link stays a link: the file it points to is written.
        FTarget = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
        FInPlace = info.exists();
        info = QFileInfo(FTarget);
    }
    // Replacing the file by renaming would go around a read-only mark, so a
    // file without write permission (for anybody, root included) is refused.
    // (WriteUser is left out: it tells what the current user may do.)
    constexpr auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & writeBits)))
        Fail(QStringLiteral("Permission denied"));
    const QByteArray target = QFile::encodeName(FTarget);
    const QString folder = info.absolutePath();
    const bool folderWritable = ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
    struct stat old {};
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode) &&
        (old.st_nlink > 1 || !folderWritable || !CanGiveOwner(old)))
        FInPlace = true;
    if (FInPlace) {
        const QString stageFolder = folderWritable ? folder : QDir::tempPath();
        FStage = std::make_unique<QTemporaryFile>(stageFolder + QStringLiteral("/.") +
                                                  info.fileName() + QStringLiteral(".new-XXXXXX"));
        if (!FStage->open()) Fail(FStage->errorString());
        return;
    }
    FFile = std::make_unique<QSaveFile>(FTarget);
    if (!FFile->open(QIODevice::WriteOnly)) Fail(FFile->errorString());
}

TSaveFileWriter::~TSaveFileWriter() {
    // Not committed: the temporary file goes, the target stays as it was.
    if (FFile && FFile->isOpen()) FFile->cancelWriting();
}

void TSaveFileWriter::Fail(const QString& Why) {
    if (FFile && FFile->isOpen()) FFile->cancelWriting();
    FStage.reset();
    throw EFCreateError(Format(RtlConsts::SFCreateError, {FFileName, Why}));
}

QFileDevice& TSaveFileWriter::Out() const {
    if (FStage) return *FStage;
    return *FFile;
}

void TSaveFileWriter::Write(const char* Data, qint64 Size) {
    if (Size > 0 && Out().write(Data, Size) != Size) Fail(Out().errorString());
}

void TSaveFileWriter::Restart() {
    if (!Out().seek(0) || !Out().resize(0)) Fail(Out().errorString());
}

void TSaveFileWriter::KeepAttributes() {
    struct stat old {};
    const QByteArray target = QFile::encodeName(FTarget);
    if (::stat(target.constData(), &old) != 0) return; // a new file
    const int fd = FFile->handle();
    if (!FFile->flush() || fd < 0) Fail(FFile->errorString());
    // Owner and group where the process may give them, then the mode
    // (a change of owner may clear set-id bits), then the attributes.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) Fail(ErrnoText(errno));
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
            Fail(ErrnoText(errno));
    }
    // (A file system without permission bits refuses the mode.)
    if (::fchmod(fd, old.st_mode & 07777) != 0 && errno != EPERM && errno != ENOTSUP)
        Fail(ErrnoText(errno));
    ssize_t size = ::listxattr(target.constData(), nullptr, 0);
    if (size < 0) {
        if (errno == ENOTSUP) return;
        Fail(ErrnoText(errno));
    }
    QByteArray names(size, Qt::Uninitialized);
    size = size > 0 ? ::listxattr(target.constData(), names.data(), names.size()) : 0;
    if (size < 0) Fail(ErrnoText(errno));
    names.truncate(size);
    QByteArray value;
    for (qsizetype at = 0; at < names.size();) {
        const char* name = names.constData() + at;
        at += qsizetype(std::strlen(name)) + 1;
        ssize_t n = ::getxattr(target.constData(), name, nullptr, 0);
        if (n >= 0) {
            value.resize(n);
            n = n > 0 ? ::getxattr(target.constData(), name, value.data(), value.size()) : 0;
        }
        if (n < 0) {
            // Gone in between, or not for this process to read.
            if (errno == ENODATA || errno == ENOTSUP || errno == EPERM || errno == EACCES) continue;
            Fail(ErrnoText(errno));
        }
        if (::fsetxattr(fd, name, value.constData(), static_cast<size_t>(n), 0) != 0 &&
            errno != ENOTSUP && errno != EPERM)
            Fail(ErrnoText(errno));
    }
}

void TSaveFileWriter::Commit() {
    if (FInPlace) {
        CommitInPlace();
        return;
    }
    KeepAttributes();
    if (!FFile->commit()) Fail(FFile->errorString());
}

void TSaveFileWriter::CommitInPlace() {
    if (!FStage->flush()) Fail(FStage->errorString());
    const QFileInfo info(FTarget);
    const bool folderWritable =
        ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK) == 0;
    // The old content first goes aside, complete and on disk.
    QFile old(FTarget);
    if (!old.open(QIODevice::ReadOnly)) Fail(old.errorString());
    QTemporaryFile backup((folderWritable ? info.absolutePath() : QDir::tempPath()) +
                          QStringLiteral("/.") + info.fileName() + QStringLiteral(".old-XXXXXX"));
    if (!backup.open()) Fail(backup.errorString());
    if (const QString why = CopyInto(old, backup.handle(), nullptr); !why.isEmpty()) Fail(why);
    old.close();
    const int fd = ::open(QFile::encodeName(FTarget).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) Fail(ErrnoText(errno));
    const QString why = CopyInto(*FStage, fd, &InPlaceHook());
    if (why.isEmpty()) {
        ::close(fd);
        FStage.reset();
        return; // the copy goes with backup
    }
    // Writing failed part way: the old content goes back.
    const QString restored = CopyInto(backup, fd, nullptr);
    ::close(fd);
    if (restored.isEmpty()) Fail(why);
    backup.setAutoRemove(false);
    Fail(why + QStringLiteral(". The old content is kept in \"%1\"").arg(backup.fileName()));
}
