#include "platform/runtime/SafeFiles.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// ------------------------------------------------------------ handles and words

TFileHandle& TFileHandle::operator=(TFileHandle&& Other) noexcept {
    if (this != &Other) {
        Close();
        FFd = Other.Release();
    }
    return *this;
}

int TFileHandle::Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
}

bool TFileHandle::Close() {
    if (FFd < 0) return true;
    const int fd = Release();
    // A close interrupted by a signal has closed the descriptor on Linux:
    // it is not closed again.
    return ::close(fd) == 0 || errno == EINTR;
}

QString ErrnoText(int Error) {
    return QString::fromLocal8Bit(std::strerror(Error));
}

namespace {

QByteArray Native(const QString& Path) {
    return QFile::encodeName(Path);
}

// The longest name of a file in a folder (bytes), on the file systems in use.
constexpr qsizetype NameMax = 255;

QString KindOf(mode_t Mode) {
    if (S_ISFIFO(Mode)) return RtlConsts::Tr(RtlConsts::SKindFifo);
    if (S_ISSOCK(Mode)) return RtlConsts::Tr(RtlConsts::SKindSocket);
    if (S_ISCHR(Mode)) return RtlConsts::Tr(RtlConsts::SKindCharDevice);
    if (S_ISBLK(Mode)) return RtlConsts::Tr(RtlConsts::SKindBlockDevice);
    if (S_ISLNK(Mode)) return RtlConsts::Tr(RtlConsts::SKindSymLink);
    return RtlConsts::Tr(RtlConsts::SKindSpecial);
}

QString FolderText() {
    return RtlConsts::Tr(RtlConsts::SIsFolder);
}

} // namespace

QString SpecialFileText(unsigned Mode) {
    if (S_ISREG(Mode) || S_ISDIR(Mode)) return {};
    return Format(RtlConsts::Tr(RtlConsts::SNotRegularFile), {KindOf(Mode)});
}

// ------------------------------------------------------------ opening for reading

TFileHandle OpenFileForReading(const QString& FileName, qint64& Size) {
    auto fail = [&](const QString& Why) {
        throw EFOpenError(Format(RtlConsts::Tr(RtlConsts::SFOpenError), {FileName, Why}));
    };
    if (FileName.isEmpty()) fail(ErrnoText(ENOENT));
    const QByteArray name = Native(FileName);
    struct stat st {};
    // What the file is, asked before it is opened: opening a device may
    // already do something (a tape rewinds, a modem line rises).
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) fail(FolderText());
        if (!S_ISREG(st.st_mode)) fail(SpecialFileText(st.st_mode));
    }
    // Without blocking: a FIFO put here since does not wait for a writer.
    TFileHandle file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen()) fail(ErrnoText(errno));
    if (::fstat(file.Get(), &st) != 0) fail(ErrnoText(errno));
    if (S_ISDIR(st.st_mode)) fail(FolderText());
    if (!S_ISREG(st.st_mode)) fail(SpecialFileText(st.st_mode));
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) fail(ErrnoText(errno));
    Size = static_cast<qint64>(st.st_size);
    return file;
}

// ------------------------------------------------------------ low-level steps

namespace {

TSaveFileWriter::TInPlaceHook& InPlaceHook() {
    static TSaveFileWriter::TInPlaceHook hook;
    return hook;
}

TSaveFileWriter::TTargetHook& TargetHook() {
    static TSaveFileWriter::TTargetHook hook;
    return hook;
}

// Writes all of Data to Fd from its current position; false with errno set.
bool WriteAll(int Fd, const char* Data, qint64 Size) {
    while (Size > 0) {
        const ssize_t n = ::write(Fd, Data, static_cast<size_t>(std::min<qint64>(Size, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        Data += n;
        Size -= n;
    }
    return true;
}

// The same at Offset, the file position left alone.
bool PWriteAll(int Fd, const char* Data, qint64 Size, qint64 Offset) {
    while (Size > 0) {
        const ssize_t n = ::pwrite(Fd, Data, static_cast<size_t>(std::min<qint64>(Size, 1 << 30)),
                                   static_cast<off_t>(Offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        Data += n;
        Size -= n;
        Offset += n;
    }
    return true;
}

// Copies From (from its start to its end) into To from offset 0; Hook,
// when set, is asked before every piece written and may fail it. Copied
// receives the bytes copied. Returns an error text, empty on success.
QString CopyContent(int From, int To, qint64& Copied, const TSaveFileWriter::TInPlaceHook* Hook) {
    Copied = 0;
    std::vector<char> piece(static_cast<size_t>(TSaveFileWriter::BufferSize));
    for (;;) {
        const ssize_t n = ::pread(From, piece.data(), piece.size(), static_cast<off_t>(Copied));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoText(errno);
        if (n == 0) return {};
        if (Hook && *Hook && !(*Hook)(Copied)) return ErrnoText(EIO);
        if (!PWriteAll(To, piece.data(), n, Copied)) return ErrnoText(errno);
        Copied += n;
    }
}

// Syncs a file or a folder; false with errno set. A file system that cannot
// sync folders (EINVAL) is taken as having nothing to sync.
bool Sync(int Fd, bool Folder) {
    if (::fsync(Fd) == 0) return true;
    return Folder && errno == EINVAL;
}

// Opens Folder to make, rename and remove files in it (and to sync it,
// Syncable, where it may be read).
TFileHandle OpenFolder(const QString& Folder, bool& Syncable) {
    const QByteArray name = Native(Folder);
    TFileHandle folder(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Syncable = folder.IsOpen();
    if (!folder.IsOpen() && errno == EACCES)
        folder = TFileHandle(::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder;
}

// The start of a temporary name for a file named Name: ".Name." and six
// random characters, or ".brindle-" and six when that would be too long.
QByteArray TempPrefix(const QByteArray& Name, bool Short) {
    if (!Short && 1 + Name.size() + 1 + 6 <= NameMax) return '.' + Name + '.';
    return QByteArrayLiteral(".brindle-");
}

// Creates a new file in Folder exclusively under a temporary name made
// from Name (returned in TempName) with Mode; an invalid handle, errno set,
// when it cannot.
TFileHandle CreateTemporary(int Folder, const QByteArray& Name, QByteArray& TempName, mode_t Mode) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    bool shortName = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempName = TempPrefix(Name, shortName);
        for (int i = 0; i < 6; ++i)
            TempName += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        TFileHandle file(::openat(Folder, TempName.constData(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode));
        if (file.IsOpen()) return file;
        // (A file system may allow shorter names than NameMax.)
        if (errno == ENAMETOOLONG && !shortName) {
            shortName = true;
            continue;
        }
        if (errno != EEXIST) break;
    }
    TempName.clear();
    return TFileHandle();
}

// Gives the file From in Folder the name To, only if To is free: false,
// errno set (EEXIST when To is taken), when it cannot.
bool NameExclusively(int Folder, const QByteArray& From, const QByteArray& To) {
    if (::renameat2(Folder, From.constData(), Folder, To.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without the exclusive rename: a second link, which
    // cannot replace a name either.
    if (::linkat(Folder, From.constData(), Folder, To.constData(), 0) == 0) {
        ::unlinkat(Folder, From.constData(), 0);
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return false;
    // Nor links (FAT): the name is checked first.
    struct stat st {};
    if (::fstatat(Folder, To.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(Folder, From.constData(), Folder, To.constData()) == 0;
}

// Whether a new file of the process could be given Info's owner and group.
bool CanGiveOwner(const struct stat& Info) {
    if (geteuid() == 0) return true;
    if (Info.st_uid != geteuid()) return false;
    if (Info.st_gid == getegid()) return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(n);
    const int got = std::max(getgroups(n, groups.data()), 0);
    return std::find(groups.begin(), groups.begin() + got, Info.st_gid) != groups.begin() + got;
}

QByteArray ShortHash(const QByteArray& Bytes) {
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex().left(16);
}

const QByteArray CopySuffix = QByteArrayLiteral(".brindle-old");

// Makes Folder and the folders above it that are missing, those made open
// to the user only; false, errno set, when it cannot.
bool MakeFolder(const QString& Folder) {
    const QByteArray path = Native(QDir::cleanPath(Folder));
    for (qsizetype at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        if (::mkdir(path.left(at).constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

QString NoCacheFolderText() {
    return RtlConsts::Tr(RtlConsts::SNoCacheFolder);
}

// A copy aside, named and on disk; removed on request.
struct TCopyAside {
    TFileHandle Folder;
    bool FolderSyncable = false;
    TFileHandle File;
    QByteArray Name;
    QString Path;

    // Removes the copy and syncs its folder; errors leave it (a later load
    // finds it, equal to the file, and removes it).
    void Remove() {
        if (!Folder.IsOpen() || Name.isEmpty()) return;
        if (::unlinkat(Folder.Get(), Name.constData(), 0) == 0 && FolderSyncable)
            Sync(Folder.Get(), true);
        Name.clear();
    }
};

} // namespace

// ------------------------------------------------------------ the copy aside

QString CopyAsideCacheFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    return cache + QStringLiteral("/brindle/copies-aside");
}

QString CopyAsidePath(const QString& Target, bool InCache) {
    const QFileInfo info(Target);
    const QByteArray name = Native(info.fileName());
    if (InCache) {
        const QString folder = CopyAsideCacheFolder();
        if (folder.isEmpty()) return {};
        QByteArray copy = ShortHash(Native(info.absoluteFilePath()));
        if (name.size() <= 100) copy += '.' + name;
        return folder + QLatin1Char('/') + QFile::decodeName(copy + CopySuffix);
    }
    QByteArray copy = 1 + name.size() + CopySuffix.size() <= NameMax
                          ? '.' + name + CopySuffix
                          : CopySuffix + '-' + ShortHash(name);
    return info.absolutePath() + QLatin1Char('/') + QFile::decodeName(copy);
}

QString FindCopyAside(const QString& FileName) {
    const QFileInfo info(FileName);
    QString target = info.canonicalFilePath();
    if (target.isEmpty())
        target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    for (bool inCache : {false, true}) {
        const QString copy = CopyAsidePath(target, inCache);
        struct stat st {};
        if (!copy.isEmpty() && ::lstat(Native(copy).constData(), &st) == 0 && S_ISREG(st.st_mode))
            return copy;
    }
    return {};
}

bool CopyAsideMatches(const QString& FileName, const QString& Copy) {
    try {
        qint64 fileSize = 0;
        qint64 copySize = 0;
        const TFileHandle file = OpenFileForReading(FileName, fileSize);
        const TFileHandle copy = OpenFileForReading(Copy, copySize);
        if (fileSize != copySize) return false;
        std::vector<char> a(1 << 16);
        std::vector<char> b(1 << 16);
        for (qint64 at = 0;;) {
            const ssize_t n = ::pread(file.Get(), a.data(), a.size(), static_cast<off_t>(at));
            const ssize_t m = ::pread(copy.Get(), b.data(), b.size(), static_cast<off_t>(at));
            if (n < 0 || m < 0 || n != m) return false;
            if (n == 0) return true;
            if (std::memcmp(a.data(), b.data(), static_cast<size_t>(n)) != 0) return false;
            at += n;
        }
    } catch (const EFileError&) {
        return false;
    }
}

void RestoreCopyAside(const QString& FileName, const QString& Copy) {
    qint64 size = 0;
    const TFileHandle in = OpenFileForReading(Copy, size);
    TSaveFileWriter out(FileName);
    out.RestoringFrom(Copy);
    std::vector<char> piece(static_cast<size_t>(TSaveFileWriter::BufferSize));
    for (;;) {
        const ssize_t n = ::read(in.Get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw EFOpenError(
                Format(RtlConsts::Tr(RtlConsts::SFOpenError), {Copy, ErrnoText(errno)}));
        if (n == 0) break;
        out.Write(piece.data(), n);
    }
    out.Commit();
}

void RemoveCopyAside(const QString& Copy) {
    if (::unlink(Native(Copy).constData()) != 0 && errno != ENOENT)
        throw EFCreateError(
            Format(RtlConsts::Tr(RtlConsts::SFRemoveError), {Copy, ErrnoText(errno)}));
    bool syncable = false;
    const TFileHandle folder = OpenFolder(QFileInfo(Copy).absolutePath(), syncable);
    if (syncable) Sync(folder.Get(), true);
}

// ------------------------------------------------------------ file saves

void WriteFileBytes(const QString& FileName, const QByteArray& Bytes) {
    TSaveFileWriter file(FileName);
    file.Write(Bytes);
    file.Commit();
}

void TSaveFileWriter::SetInPlaceHook(TInPlaceHook Hook) {
    InPlaceHook() = std::move(Hook);
}

void TSaveFileWriter::SetTargetHook(TTargetHook Hook) {
    TargetHook() = std::move(Hook);
}

TSaveFileWriter::TSaveFileWriter(const QString& FileName) : FFileName(FileName), FTarget(FileName) {
    if (FileName.isEmpty()) Fail(ErrnoText(ENOENT));
    struct stat st {};
    if (::lstat(Native(FileName).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // The link stays a link: the file it points to is written (in
        // place), or made where it points when it points to nothing.
        const QFileInfo info(FileName);
        FTarget = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
        FInPlace = info.exists();
    }
    const QFileInfo info(FTarget);
    FTarget = info.absoluteFilePath();
    const QByteArray target = Native(FTarget);
    if (::stat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Fail(FolderText());
        // A FIFO, a socket or a device is neither replaced nor written.
        if (!S_ISREG(st.st_mode)) Fail(SpecialFileText(st.st_mode));
        // Replacing the file by renaming would go around a read-only mark,
        // so a file without write permission (for anybody, root included)
        // is refused.
        if ((st.st_mode & 0222) == 0) Fail(ErrnoText(EACCES));
        if (::access(target.constData(), W_OK) != 0) Fail(ErrnoText(errno));
        FExisted = true;
        FDevice = static_cast<quint64>(st.st_dev);
        FInode = static_cast<quint64>(st.st_ino);
        FMode = st.st_mode;
        FUid = st.st_uid;
        FGid = st.st_gid;
    } else if (errno != ENOENT) {
        Fail(ErrnoText(errno));
    }
    const QString folder = info.absolutePath();
    FTargetName = Native(info.fileName());
    FFolderWritable = ::access(Native(folder).constData(), W_OK | X_OK) == 0;
    if (FExisted && (st.st_nlink > 1 || !FFolderWritable || !CanGiveOwner(st))) FInPlace = true;
    if (!FExisted) FInPlace = false;
    FBuffer = std::make_unique<char[]>(static_cast<size_t>(BufferSize));
    if (FInPlace) {
        // The new content waits in a file without a name, next to the
        // target or, when its folder cannot be written, in the cache folder.
        const QString stageFolder = FFolderWritable ? folder : CopyAsideCacheFolder();
        if (stageFolder.isEmpty()) Fail(NoCacheFolderText());
        if (!MakeFolder(stageFolder)) Fail(ErrnoText(errno));
        bool syncable = false;
        const TFileHandle stage = OpenFolder(stageFolder, syncable);
        if (!stage.IsOpen()) Fail(ErrnoText(errno));
        QByteArray name;
        FOut = CreateTemporary(stage.Get(), FTargetName, name, 0600);
        if (!FOut.IsOpen()) Fail(ErrnoText(errno));
        ::unlinkat(stage.Get(), name.constData(), 0);
        return;
    }
    FFolder = OpenFolder(folder, FFolderSyncable);
    if (!FFolder.IsOpen()) Fail(ErrnoText(errno));
    // A new file gets the mode every new file gets (0666 less the umask);
    // a replacing one the old file's mode on Commit, and none wider before.
    FOut = CreateTemporary(FFolder.Get(), FTargetName, FTempName, FExisted ? 0600 : 0666);
    if (!FOut.IsOpen()) Fail(ErrnoText(errno));
}

TSaveFileWriter::~TSaveFileWriter() {
    // Not committed: the new file goes, the target stays as it was.
    Cleanup();
}

void TSaveFileWriter::Cleanup() noexcept {
    FOut.Close();
    if (!FTempName.isEmpty() && FFolder.IsOpen())
        ::unlinkat(FFolder.Get(), FTempName.constData(), 0);
    FTempName.clear();
    FFolder.Close();
}

void TSaveFileWriter::Fail(const QString& Why) {
    Cleanup();
    throw EFCreateError(Format(RtlConsts::Tr(RtlConsts::SFCreateError), {FFileName, Why}));
}

void TSaveFileWriter::Flush() {
    if (FBuffered == 0) return;
    const qint64 n = FBuffered;
    FBuffered = 0;
    if (!WriteAll(FOut.Get(), FBuffer.get(), n)) Fail(ErrnoText(errno));
}

void TSaveFileWriter::Write(const char* Data, qint64 Size) {
    if (Size <= 0) return;
    if (!FOut.IsOpen()) Fail(ErrnoText(EBADF));
    FSize += Size;
    if (FBuffered + Size <= BufferSize) {
        std::memcpy(FBuffer.get() + FBuffered, Data, static_cast<size_t>(Size));
        FBuffered += Size;
        return;
    }
    Flush();
    if (Size >= BufferSize) {
        if (!WriteAll(FOut.Get(), Data, Size)) Fail(ErrnoText(errno));
        return;
    }
    std::memcpy(FBuffer.get(), Data, static_cast<size_t>(Size));
    FBuffered = Size;
}

void TSaveFileWriter::Restart() {
    if (!FOut.IsOpen()) Fail(ErrnoText(EBADF));
    FBuffered = 0;
    FSize = 0;
    if (::ftruncate(FOut.Get(), 0) != 0 || ::lseek(FOut.Get(), 0, SEEK_SET) < 0)
        Fail(ErrnoText(errno));
}

void TSaveFileWriter::KeepAttributes() {
    const int fd = FOut.Get();
    const QByteArray target = Native(FTarget);
    // Owner and group where the process may give them, then the mode
    // (a change of owner may clear set-id bits), then the attributes.
    if (::fchown(fd, FUid, FGid) != 0) {
        if (errno != EPERM) Fail(ErrnoText(errno));
        if (::fchown(fd, static_cast<uid_t>(-1), FGid) != 0 && errno != EPERM)
            Fail(ErrnoText(errno));
    }
    // (A file system without permission bits refuses the mode.)
    if (::fchmod(fd, FMode & 07777) != 0 && errno != EPERM && errno != ENOTSUP)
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
    if (!FOut.IsOpen()) Fail(ErrnoText(EBADF));
    Flush();
    if (FInPlace)
        CommitInPlace();
    else
        CommitReplace();
}

void TSaveFileWriter::CommitReplace() {
    if (FExisted) KeepAttributes();
    // On disk before it gets the name: a power loss after the rename
    // leaves the new content, not an empty file.
    if (!Sync(FOut.Get(), false)) Fail(ErrnoText(errno));
    if (!FOut.Close()) Fail(ErrnoText(errno));
    if (const TTargetHook& hook = TargetHook()) hook(FTarget);
    // A FIFO, socket, device or link put in the target's place since it
    // was checked is not replaced.
    struct stat now {};
    if (::fstatat(FFolder.Get(), FTargetName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(now.st_mode))
        Fail(S_ISDIR(now.st_mode) ? FolderText() : SpecialFileText(now.st_mode));
    if (::renameat(FFolder.Get(), FTempName.constData(), FFolder.Get(), FTargetName.constData()) !=
        0)
        Fail(ErrnoText(errno));
    FTempName.clear();
    // The new name on disk.
    if (FFolderSyncable && !Sync(FFolder.Get(), true))
        Fail(ErrnoText(errno) + QStringLiteral(" (syncing the folder: the new content is in "
                                               "place, but may not survive a power loss)"));
    FFolder.Close();
    RemoveRestoredCopy();
}

void TSaveFileWriter::RemoveRestoredCopy() {
    if (FRestoreFrom.isEmpty()) return;
    try {
        RemoveCopyAside(FRestoreFrom);
    } catch (const EFileError&) {
        // The file is saved; the copy, equal to it now, goes at the next load.
    }
}

void TSaveFileWriter::CommitInPlace() {
    if (const TTargetHook& hook = TargetHook()) hook(FTarget);
    // The target is opened once, and everything goes through that handle:
    // not through a symbolic link put in its place (O_NOFOLLOW; the path's
    // links were resolved when it was checked), not waiting on a FIFO.
    TFileHandle target(::open(Native(FTarget).constData(),
                              O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!target.IsOpen()) {
        if (errno == ELOOP) Fail(SpecialFileText(S_IFLNK));
        Fail(ErrnoText(errno));
    }
    struct stat st {};
    if (::fstat(target.Get(), &st) != 0) Fail(ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) Fail(SpecialFileText(st.st_mode));
    if (static_cast<quint64>(st.st_dev) != FDevice || static_cast<quint64>(st.st_ino) != FInode)
        Fail(RtlConsts::Tr(RtlConsts::SReplacedWhileSaving));
    const int flags = ::fcntl(target.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(target.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        Fail(ErrnoText(errno));

    TCopyAside copy;
    if (FRestoreFrom.isEmpty()) {
        // The old content goes aside first, complete, named and on disk.
        const QString path = CopyAsidePath(FTarget, !FFolderWritable);
        if (path.isEmpty()) Fail(NoCacheFolderText());
        const QString folder = QFileInfo(path).absolutePath();
        if (!FFolderWritable && !MakeFolder(folder)) Fail(ErrnoText(errno));
        copy.Folder = OpenFolder(folder, copy.FolderSyncable);
        if (!copy.Folder.IsOpen()) Fail(ErrnoText(errno));
        const QByteArray name = Native(QFileInfo(path).fileName());
        QByteArray temp;
        copy.File = CreateTemporary(copy.Folder.Get(), name, temp, 0600);
        if (!copy.File.IsOpen()) Fail(ErrnoText(errno));
        // The owner and group of the file where the process may give them;
        // the mode no wider than the file's.
        mode_t mode = st.st_mode & 0666;
        const bool owner = ::fchown(copy.File.Get(), st.st_uid, st.st_gid) == 0;
        const bool group =
            owner || ::fchown(copy.File.Get(), static_cast<uid_t>(-1), st.st_gid) == 0;
        if (!group) mode &= ~mode_t(0070);
        if (!owner) mode |= 0600;
        ::fchmod(copy.File.Get(), mode);
        qint64 copied = 0;
        QString why = CopyContent(target.Get(), copy.File.Get(), copied, nullptr);
        if (why.isEmpty() && !Sync(copy.File.Get(), false)) why = ErrnoText(errno);
        if (why.isEmpty() && !NameExclusively(copy.Folder.Get(), temp, name)) {
            why =
                errno == EEXIST
                    ? QStringLiteral("A copy of its old content from an earlier save that did not "
                                     "finish is kept in \"%1\"; load the file to restore it, or "
                                     "remove the copy")
                          .arg(path)
                    : ErrnoText(errno);
        }
        if (!why.isEmpty()) {
            ::unlinkat(copy.Folder.Get(), temp.constData(), 0);
            Fail(why);
        }
        copy.Name = name;
        copy.Path = path;
        if (copy.FolderSyncable && !Sync(copy.Folder.Get(), true)) {
            why = ErrnoText(errno);
            copy.Remove();
            Fail(why);
        }
    }

    // Now the new content, through the handle checked.
    qint64 written = 0;
    QString why = CopyContent(FOut.Get(), target.Get(), written, &InPlaceHook());
    if (why.isEmpty() && ::ftruncate(target.Get(), static_cast<off_t>(written)) != 0)
        why = ErrnoText(errno);
    if (why.isEmpty() && !Sync(target.Get(), false)) why = ErrnoText(errno);
    if (why.isEmpty()) {
        target.Close();
        // On disk: the copy is no longer needed.
        copy.Remove();
        RemoveRestoredCopy();
        FOut.Close();
        return;
    }
    if (!FRestoreFrom.isEmpty())
        Fail(why + QStringLiteral(". The old content is kept in \"%1\"").arg(FRestoreFrom));
    // Writing failed part way: the old content goes back.
    qint64 restored = 0;
    QString back = CopyContent(copy.File.Get(), target.Get(), restored, nullptr);
    if (back.isEmpty() && ::ftruncate(target.Get(), static_cast<off_t>(restored)) != 0)
        back = ErrnoText(errno);
    if (back.isEmpty() && !Sync(target.Get(), false)) back = ErrnoText(errno);
    if (back.isEmpty()) {
        copy.Remove();
        Fail(why);
    }
    Fail(why + QStringLiteral(". The old content is kept in \"%1\"").arg(copy.Path));
}
