#pragma once
// Files as the editor opens and saves them.
//
// Opening for reading takes regular files only: a folder, a FIFO, a socket
// or a device is refused by what it is, without waiting on it.
//
// Saving leaves the file on disk, at every moment and after a crash or a
// power loss, either as it was or as it was saved; where a file is written
// in place (see TSaveFileWriter), its old content is first put in a named
// copy aside, on disk before the first byte of the file changes, which a
// later load finds (FindCopyAside) when the write did not finish.
//
// Every failure names its cause in the system's words ("No space left on
// device", "Read-only file system", "File name too long").
//
// What survives a power loss is what the file system and the disk keep of
// a completed fsync. A folder is synced where the process may read it (a
// folder it may write but not read cannot be opened to be synced), and a
// file system that cannot sync folders (EINVAL) is taken at its word.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// An open file descriptor, closed with the object.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(int Fd) : FFd(Fd) {}
    ~TFileHandle() { Close(); }
    TFileHandle(TFileHandle&& Other) noexcept : FFd(Other.Release()) {}
    TFileHandle& operator=(TFileHandle&& Other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    int Get() const { return FFd; }
    bool IsOpen() const { return FFd >= 0; }
    // Hands the descriptor over: the object no longer closes it.
    int Release();
    // Closes the descriptor; false (errno set) when closing reports an error.
    bool Close();

private:
    int FFd = -1;
};

// The system's words for the error number Error (strerror).
QString ErrnoText(int Error);

// What a file that is neither a regular file nor a folder is, in words for
// a message ("Not a regular file but a FIFO (named pipe)"); Mode is its
// st_mode. Empty for a regular file.
QString SpecialFileText(unsigned Mode);

// Opens FileName for reading. A folder, a FIFO, a socket or a device is
// refused (EFOpenError naming the file and what it is): the kind is asked
// before the file is opened, and again of the open handle, which is opened
// without blocking (a FIFO put there in between does not wait for a writer)
// and made blocking only once it is known to be a regular file. Size
// receives the file's size at that moment.
TFileHandle OpenFileForReading(const QString& FileName, qint64& Size);

// How much more than its size a file is read when it grows while it is
// being read: the bytes beyond are left unread, as if they came after the
// read (files of /proc, which say size 0, read up to this much).
inline constexpr qint64 ReadGrowthLimit = qint64(16) << 20;

// Replaces FileName with Bytes through TSaveFileWriter.
void WriteFileBytes(const QString& FileName, const QByteArray& Bytes);

// Writes a file in pieces so that the file on disk is at every moment its
// old or its new content, also after a crash or a power loss. Failures
// raise EFCreateError naming the file and the cause; a read-only target, a
// folder, a FIFO, a socket and a device are refused on opening, before
// anything is written.
//
// Replacing (the usual way): the pieces go to a new file in the target's
// folder (created exclusively, mode 0600, a short name when the target's
// name is long), which on Commit gets the old file's owner and group (as
// far as the process may set them), its mode and its extended attributes
// (where the file system has them), is synced to disk (a failed sync fails
// the save), and is renamed over the target, whose folder is synced then.
// A writer destroyed without Commit (an error on the way) leaves no new
// file and the target as it was.
//
// In place: a file that cannot be replaced without changing what it is is
// written in place instead, on Commit: a file with more than one hard link
// (replacing it would split the links), the file a symbolic link points to
// (the link stays a link), a file in a folder the process may not write and
// a file whose owner or group the process could not give a new file. The
// target is opened once (a symbolic link or a FIFO put in its place since
// it was checked is refused, not followed or waited on) and must still be
// the regular file checked (device and inode); its old content is copied to
// the named copy aside (CopyAsidePath: created under a temporary name,
// synced, given its name only if that name is free, its folder synced), and
// only then is the new content written through that one handle, the file
// cut to its length and synced. The copy goes once that is on disk. When
// writing fails the old content is put back from the copy, and the copy is
// kept, and named in the error, only if even that fails. After a crash or a
// power loss during the write the copy stays, and FindCopyAside finds it.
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

    // Whether Commit writes the file in place rather than replacing it.
    bool InPlace() const { return FInPlace; }

    // The content written is that of Copy, a copy aside of this file that
    // an unfinished save left (RestoreCopyAside): an in-place Commit makes
    // no copy of its own, and Copy goes once the file is on disk.
    void RestoringFrom(const QString& Copy) { FRestoreFrom = Copy; }

    // Bytes kept in memory before they are written to the file.
    static constexpr qint64 BufferSize = qint64(1) << 20;

    // Test seam: called before every piece written in place with the bytes
    // written so far; False makes that write fail as a write error would.
    // Empty by default.
    using TInPlaceHook = std::function<bool(qint64 BytesWritten)>;
    static void SetInPlaceHook(TInPlaceHook Hook);
    // Test seam: called with the target's path on Commit after the target
    // was checked and before it is opened for the write in place (or
    // before the new file is renamed over it), so that a test can put a
    // symbolic link or a FIFO there. Empty by default.
    using TTargetHook = std::function<void(const QString& Target)>;
    static void SetTargetHook(TTargetHook Hook);

private:
    [[noreturn]] void Fail(const QString& Why);
    void Cleanup() noexcept;
    void Flush();
    // Gives the new file the owner, mode and attributes of the target.
    void KeepAttributes();
    void CommitReplace();
    void CommitInPlace();
    // Removes the copy being restored from, once the file is on disk.
    void RemoveRestoredCopy();

    QString FFileName;
    // The file written: FFileName, or the file a symbolic link points to.
    QString FTarget;
    QString FRestoreFrom;
    bool FInPlace = false;
    bool FFolderWritable = false;
    // The target as it was checked when the writer was made.
    bool FExisted = false;
    quint64 FDevice = 0;
    quint64 FInode = 0;
    unsigned FMode = 0;
    unsigned FUid = 0;
    unsigned FGid = 0;
    // Replacing: the target's folder and the new file's name in it.
    TFileHandle FFolder;
    bool FFolderSyncable = false;
    QByteArray FTargetName;
    QByteArray FTempName;
    // The new file (replacing), or the new content until Commit copies it
    // into the target (in place; a file without a name).
    TFileHandle FOut;
    std::unique_ptr<char[]> FBuffer;
    qint64 FBuffered = 0;
    qint64 FSize = 0;
};

// --- The copy aside ---------------------------------------------------------------------------

// Where an in-place save of Target (the file written, symbolic links
// resolved) keeps its old content while it writes: next to it, as
// ".NAME.brindle-old" (".brindle-old-HASH" when NAME is too long for that),
// or, InCache (the folder cannot be written), in the user's cache folder
// (CopyAsideCacheFolder), named by a hash of Target's path.
QString CopyAsidePath(const QString& Target, bool InCache);
// The folder of the copies aside of files whose folder cannot be written:
// "brindle/copies-aside" in the user's cache folder (XDG_CACHE_HOME,
// ~/.cache), never a temporary file system; empty when there is none.
QString CopyAsideCacheFolder();

// The copy aside of FileName (a symbolic link: of its file) that an
// in-place save left because it did not finish (the process was killed,
// the power failed): its path, empty when there is none.
QString FindCopyAside(const QString& FileName);
// Whether the copy holds exactly FileName's bytes (the save ended before
// it changed the file, or wrote the same bytes).
bool CopyAsideMatches(const QString& FileName, const QString& Copy);
// Puts Copy's bytes back into FileName through TSaveFileWriter; the copy
// is removed once the file is on disk, and kept when that fails.
void RestoreCopyAside(const QString& FileName, const QString& Copy);
// Removes a copy aside (and syncs its folder); raises EFCreateError when
// it cannot.
void RemoveCopyAside(const QString& Copy);
