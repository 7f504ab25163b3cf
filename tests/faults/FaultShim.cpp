// A library preloaded (LD_PRELOAD) into brindle-save-probe to fail or kill
// it at a chosen system call of a save, and to log the calls in order.
//
// Counted calls: write, pwrite, fsync, fdatasync, ftruncate, rename,
// renameat, renameat2 and linkat. They count only while the program has
// armed the library (BrindleFaultArm, found with dlsym).
//
// BRINDLE_FAULT_LOG    a file: one line per call, "N CALL PATH" (N the
//                      call's number, 0 for calls logged but not counted:
//                      unlink, unlinkat)
// BRINDLE_FAULT_AT     the number of the call that fails
// BRINDLE_FAULT_ERRNO  the error it fails with (default EIO)
// BRINDLE_FAULT_KILL   1: instead of failing, the process kills itself
//                      (SIGKILL) at that call; a write first writes half of
//                      its bytes, as a write cut short by a crash would
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Intercepts a save's file-writing, syncing, truncating, renaming and linking calls by defining
// functions of the same names that look up the next definition with dlsym(RTLD_NEXT) and pass the
// call on to it. Each counted wrapper first asks Counted, which does nothing until the program
// calls BrindleFaultArm(true). Once armed, it numbers the call, appends a log line, and reads the
// environment to choose whether the call goes on, fails with an errno, or kills the process. Armed
// and Calls are the only state the wrappers share; the log file is reopened for every line.
std::atomic<bool> Armed{false};
// Numbered from 1 at the first armed call; disarming does not reset it, so arming again continues
// the count.
std::atomic<long> Calls{0};

// RTLD_NEXT skips this library in the lookup order, so a wrapper reaches the next definition
// (normally the C library's) instead of calling itself.
template <typename F> F Next(const char* Name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, Name));
}

using TWrite = ssize_t (*)(int, const void*, size_t);

// Names a descriptor by reading its /proc/self/fd link, or returns "?" when readlink fails;
// readlink adds no terminator, so only the n bytes it returned are kept.
std::string FdPath(int Fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", Fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n < 0) return "?";
    return std::string(target, size_t(n));
}

// Absolute names are kept as they are; otherwise the name is put under "." or under the directory
// descriptor's path, e.g. a directory fd on /tmp/x with "a" gives "/tmp/x/a".
std::string AtPath(int Dir, const char* Name) {
    if (Name && Name[0] == '/') return Name;
    return (Dir == AT_FDCWD ? std::string(".") : FdPath(Dir)) + "/" + (Name ? Name : "");
}

void Log(long N, const char* Call, const std::string& What) {
    const char* file = std::getenv("BRINDLE_FAULT_LOG");
    if (!file) return;
    // Writes through the real write so that logging is never counted, failed or killed by the
    // wrapper.
    static TWrite realWrite = Next<TWrite>("write");
    // The open and close here must not change the errno the intercepted caller sees.
    const int saved = errno;
    const int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const std::string line = std::to_string(N) + " " + Call + " " + What + "\n";
        realWrite(fd, line.data(), line.size());
        close(fd);
    }
    errno = saved;
}

// Read on every call, so the environment's value at that moment applies; unset or empty gives
// Default, and text that is not a number gives 0.
long EnvNumber(const char* Name, long Default) {
    const char* value = std::getenv(Name);
    return value && *value ? std::strtol(value, nullptr, 10) : Default;
}

// What the call numbered now does: 0 go on, 1 fail, 2 kill.
int Counted(const char* Call, const std::string& What, long& N) {
    if (!Armed.load()) return 0;
    N = ++Calls;
    Log(N, Call, What);
    // With BRINDLE_FAULT_AT unset it is 0 and never matches, because N starts at 1; with
    // BRINDLE_FAULT_AT=3 the third armed counted call fails or kills.
    if (N != EnvNumber("BRINDLE_FAULT_AT", 0)) return 0;
    return EnvNumber("BRINDLE_FAULT_KILL", 0) ? 2 : 1;
}

int Fail() {
    errno = int(EnvNumber("BRINDLE_FAULT_ERRNO", EIO));
    return -1;
}

// 137 is 128 plus SIGKILL's number, the status a shell reports for a killed process; _exit only
// satisfies noreturn should raise come back.
[[noreturn]] void Kill() {
    raise(SIGKILL);
    _exit(137);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void BrindleFaultArm(bool On) {
    Armed = On;
}

__attribute__((visibility("default"))) ssize_t write(int Fd, const void* Data, size_t Size) {
    static TWrite real = Next<TWrite>("write");
    long n = 0;
    switch (Counted("write", FdPath(Fd), n)) {
    case 1:
        return Fail();
    case 2:
        // Writes half of the bytes before dying, e.g. 5 of 10; a write of 0 or 1 bytes writes
        // nothing.
        if (Size > 1) real(Fd, Data, Size / 2);
        Kill();
    }
    return real(Fd, Data, Size);
}

using TPWrite = ssize_t (*)(int, const void*, size_t, off_t);
static ssize_t PWrite(const char* Name, int Fd, const void* Data, size_t Size, off_t Offset) {
    // pwrite and pwrite64 both end in the real pwrite64, and both are logged as "pwrite", so they
    // share one count.
    static TPWrite real = Next<TPWrite>("pwrite64");
    long n = 0;
    switch (Counted(Name, FdPath(Fd), n)) {
    case 1:
        return Fail();
    case 2:
        if (Size > 1) real(Fd, Data, Size / 2, Offset);
        Kill();
    }
    return real(Fd, Data, Size, Offset);
}

__attribute__((visibility("default"))) ssize_t pwrite(int Fd, const void* Data, size_t Size,
                                                      off_t Offset) {
    return PWrite("pwrite", Fd, Data, Size, Offset);
}

__attribute__((visibility("default"))) ssize_t pwrite64(int Fd, const void* Data, size_t Size,
                                                        off_t Offset) {
    return PWrite("pwrite", Fd, Data, Size, Offset);
}

using TFdCall = int (*)(int);
static int FdCall(const char* Name, int Fd) {
    // Looked up by name on every call because one helper serves both fsync and fdatasync.
    TFdCall real = Next<TFdCall>(Name);
    long n = 0;
    switch (Counted(Name, FdPath(Fd), n)) {
    case 1:
        return Fail();
    case 2:
        Kill();
    }
    return real(Fd);
}

__attribute__((visibility("default"))) int fsync(int Fd) {
    return FdCall("fsync", Fd);
}

__attribute__((visibility("default"))) int fdatasync(int Fd) {
    return FdCall("fdatasync", Fd);
}

using TTruncate = int (*)(int, off_t);
static int Truncate(int Fd, off_t Length) {
    // ftruncate and ftruncate64 both end in the real ftruncate64 and are logged as "ftruncate".
    static TTruncate real = Next<TTruncate>("ftruncate64");
    long n = 0;
    switch (Counted("ftruncate", FdPath(Fd), n)) {
    case 1:
        return Fail();
    case 2:
        Kill();
    }
    return real(Fd, Length);
}

__attribute__((visibility("default"))) int ftruncate(int Fd, off_t Length) {
    return Truncate(Fd, Length);
}

__attribute__((visibility("default"))) int ftruncate64(int Fd, off_t Length) {
    return Truncate(Fd, Length);
}

__attribute__((visibility("default"))) int rename(const char* From, const char* To) {
    using TRename = int (*)(const char*, const char*);
    static TRename real = Next<TRename>("rename");
    long n = 0;
    // The log names both paths as "FROM -> TO", each resolved by AtPath.
    switch (Counted("rename", AtPath(AT_FDCWD, From) + " -> " + AtPath(AT_FDCWD, To), n)) {
    case 1:
        return Fail();
    case 2:
        Kill();
    }
    return real(From, To);
}

__attribute__((visibility("default"))) int renameat(int FromDir, const char* From, int ToDir,
                                                    const char* To) {
    using TRenameAt = int (*)(int, const char*, int, const char*);
    static TRenameAt real = Next<TRenameAt>("renameat");
    long n = 0;
    // renameat and renameat2 are logged as "rename" too, so a test counts a rename the same
    // whichever call the save uses.
    switch (Counted("rename", AtPath(FromDir, From) + " -> " + AtPath(ToDir, To), n)) {
    case 1:
        return Fail();
    case 2:
        Kill();
    }
    return real(FromDir, From, ToDir, To);
}

__attribute__((visibility("default"))) int renameat2(int FromDir, const char* From, int ToDir,
                                                     const char* To, unsigned Flags) {
    using TRenameAt2 = int (*)(int, const char*, int, const char*, unsigned);
    static TRenameAt2 real = Next<TRenameAt2>("renameat2");
    long n = 0;
    switch (Counted("rename", AtPath(FromDir, From) + " -> " + AtPath(ToDir, To), n)) {
    case 1:
        return Fail();
    case 2:
        Kill();
    }
    return real(FromDir, From, ToDir, To, Flags);
}

__attribute__((visibility("default"))) int linkat(int FromDir, const char* From, int ToDir,
                                                  const char* To, int Flags) {
    using TLinkAt = int (*)(int, const char*, int, const char*, int);
    static TLinkAt real = Next<TLinkAt>("linkat");
    long n = 0;
    // Logged as "link"; the flags are passed on unchanged.
    switch (Counted("link", AtPath(FromDir, From) + " -> " + AtPath(ToDir, To), n)) {
    case 1:
        return Fail();
    case 2:
        Kill();
    }
    return real(FromDir, From, ToDir, To, Flags);
}

__attribute__((visibility("default"))) int unlink(const char* Name) {
    using TUnlink = int (*)(const char*);
    static TUnlink real = Next<TUnlink>("unlink");
    // Logged with number 0 and not counted, so removals show up in the log but are never failed or
    // killed.
    if (Armed.load()) Log(0, "unlink", AtPath(AT_FDCWD, Name));
    return real(Name);
}

__attribute__((visibility("default"))) int unlinkat(int Dir, const char* Name, int Flags) {
    using TUnlinkAt = int (*)(int, const char*, int);
    static TUnlinkAt real = Next<TUnlinkAt>("unlinkat");
    if (Armed.load()) Log(0, "unlink", AtPath(Dir, Name));
    return real(Dir, Name, Flags);
}

} // extern "C"
