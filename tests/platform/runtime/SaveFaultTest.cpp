// The safe save under faults. The probe program (tests/faults/SaveProbe.cpp)
// saves a file with the library of tests/faults/FaultShim.cpp preloaded,
// which logs the save's system calls (write, pwrite, fsync, ftruncate,
// rename, link) and fails or kills the probe at one of them; every call of
// every kind of save is failed once (EIO) and killed at once (SIGKILL, a
// write cut in half first). After every run:
//   - the target holds its old or its new content, or, only after a kill
//     during an in-place write, a mix whose old content is in the named copy
//     aside (complete: a copy is never found partial);
//   - a failed call before the save is complete (a sync among them) is
//     reported as a failed save, and after a reported failure no temporary
//     file is left, only the copy named in the message;
//   - the log shows the order a power loss needs: the new file synced before
//     it is renamed, the folder synced after; the copy synced and named, and
//     its folder synced, before the first byte of the target is written, and
//     removed only after the target is synced.
// The table of the cases is printed (SaveFaultTest.CasesTable, --gtest_filter).

#include "platform/runtime/SafeFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString Probe = QStringLiteral(BRINDLE_SAVE_PROBE);
const QString Shim = QStringLiteral(BRINDLE_FAULT_SHIM);
// The user a root test process saves as where permissions matter.
constexpr int Nobody = 65534;

QByteArray Read(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteTo(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

bool Exists(const QString& Path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(Path).constData(), &st) == 0;
}

// Numbered lines of Letter, Size bytes.
QByteArray Lines(char Letter, qsizetype Size) {
    QByteArray bytes;
    bytes.reserve(Size + 64);
    for (int i = 0; bytes.size() < Size; ++i)
        bytes +=
            QByteArray(1, Letter) + QByteArray::number(i) + "=" + QByteArray(20, Letter) + "\n";
    bytes.truncate(Size);
    return bytes;
}

// A call of the probe's log.
struct TCall {
    long N = 0; // 0: logged, not counted (unlink)
    QString Name;
    QString What;
};

std::vector<TCall> ReadLog(const QString& File) {
    std::vector<TCall> calls;
    for (const QByteArray& line : Read(File).split('\n')) {
        const qsizetype a = line.indexOf(' ');
        const qsizetype b = line.indexOf(' ', a + 1);
        if (a < 0 || b < 0) continue;
        calls.push_back({line.left(a).toLong(), QString::fromUtf8(line.mid(a + 1, b - a - 1)),
                         QString::fromUtf8(line.mid(b + 1))});
    }
    return calls;
}

// The kinds of saves.
enum class TKind { Replace, HardLink, SymLink, ReadOnlyFolder, Restore };

struct TScenario {
    TKind Kind;
    const char* Name;
    // The target's bytes before and after a save.
    QByteArray Old;
    QByteArray New;
};

// One run's files: a folder of its own with the target as the kind needs it.
class TSetup {
public:
    TSetup(const TScenario& Scenario, const QString& Content) : FScenario(Scenario) {
        EXPECT_TRUE(FRoot.isValid());
        ::chmod(QFile::encodeName(FRoot.path()).constData(), 0755);
        // As the system names the files (the fault library's log).
        Base = QFileInfo(FRoot.path()).canonicalFilePath() + QStringLiteral("/run");
        Folder = Base;
        QDir().mkpath(Base);
        const bool ro = Scenario.Kind == TKind::ReadOnlyFolder;
        if (ro) {
            Folder = Base + QStringLiteral("/ro");
            CacheHome = Base + QStringLiteral("/cache");
            QDir().mkpath(Folder);
            QDir().mkpath(CacheHome);
        }
        Target = Folder + QStringLiteral("/t.txt");
        Given = Target;
        WriteTo(Target, Scenario.Old);
        ::chmod(QFile::encodeName(Target).constData(), 0640);
        switch (Scenario.Kind) {
        case TKind::Replace:
            break;
        case TKind::HardLink:
        case TKind::Restore:
            EXPECT_EQ(::link(QFile::encodeName(Target).constData(),
                             QFile::encodeName(Folder + QStringLiteral("/second.txt")).constData()),
                      0);
            Kept << QStringLiteral("second.txt");
            break;
        case TKind::SymLink:
            Given = Folder + QStringLiteral("/link.txt");
            EXPECT_TRUE(QFile::link(Target, Given));
            Kept << QStringLiteral("link.txt");
            break;
        case TKind::ReadOnlyFolder:
            break;
        }
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        if (!CacheHome.isEmpty()) qputenv("XDG_CACHE_HOME", QFile::encodeName(CacheHome));
        Copy = CopyAsidePath(Target, ro);
        qputenv("XDG_CACHE_HOME", cache);
        Args.clear();
        if (Scenario.Kind == TKind::Restore) {
            // A copy left by an unfinished save; restoring it is the save.
            WriteTo(Copy, Scenario.New);
            Args << QStringLiteral("--restore") << Copy << Given;
        } else {
            Args << Given << Content;
        }
        if (ro) {
            if (geteuid() == 0) {
                // Root may write any folder: the probe saves as a user.
                Uid = Nobody;
                for (QDirIterator it(Base, QDir::AllEntries | QDir::Hidden | QDir::System,
                                     QDirIterator::Subdirectories);
                     it.hasNext();)
                    ::lchown(QFile::encodeName(it.next()).constData(), Nobody, Nobody);
                ::lchown(QFile::encodeName(Base).constData(), Nobody, Nobody);
                Args.prepend(QString::number(Nobody));
                Args.prepend(QStringLiteral("--uid"));
            }
            ::chmod(QFile::encodeName(Folder).constData(), 0555);
        }
    }
    ~TSetup() {
        ::chmod(QFile::encodeName(Folder).constData(), 0755);
        if (Uid >= 0) {
            // Let the test process (root) remove everything.
            ::chmod(QFile::encodeName(CacheHome).constData(), 0755);
        }
    }

    // Runs the probe with the fault library; Env adds variables.
    struct TResult {
        bool Killed = false;
        int Exit = -1;
        QString Error;
    };
    TResult Run(const std::map<QString, QString>& Env) const {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), Shim);
        // A probe built with the address sanitizer accepts the library
        // loaded before the sanitizer's own.
        QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                       QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
        if (!CacheHome.isEmpty()) env.insert(QStringLiteral("XDG_CACHE_HOME"), CacheHome);
        for (const auto& [name, value] : Env)
            env.insert(name, value);
        probe.setProcessEnvironment(env);
        probe.start(Probe, Args);
        EXPECT_TRUE(probe.waitForFinished(60000)) << "the probe did not end";
        TResult result;
        result.Killed = probe.exitStatus() == QProcess::CrashExit;
        result.Exit = probe.exitCode();
        result.Error = QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
        return result;
    }

    // The files in the run's folder (and the cache), hidden ones too.
    QStringList Files() const {
        QStringList files;
        for (QDirIterator it(Base, QDir::Files | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            it.next();
            files << it.fileName();
        }
        files.sort();
        return files;
    }

    // What a call of the log touches, in words.
    QString Role(const TCall& Call) const {
        const QString copyName = QFileInfo(Copy).fileName();
        const QString copyFolder = QFileInfo(Copy).absolutePath();
        if (Call.Name == QLatin1String("rename") || Call.Name == QLatin1String("link")) {
            const QString to = Call.What.section(QStringLiteral(" -> "), 1);
            if (to == Target) return QStringLiteral("new file -> target");
            if (to.endsWith(QLatin1Char('/') + copyName))
                return QStringLiteral("temporary copy -> copy");
            return QStringLiteral("? ") + Call.What;
        }
        if (Call.Name == QLatin1String("unlink")) {
            if (Call.What.endsWith(QLatin1Char('/') + copyName)) return QStringLiteral("copy");
            return QStringLiteral("temporary file");
        }
        const QString& path = Call.What;
        if (path == Target) return QStringLiteral("target");
        if (path == Copy) return QStringLiteral("copy");
        if (path == Folder) return QStringLiteral("target's folder");
        if (path == copyFolder) return QStringLiteral("copy's folder");
        if (path.endsWith(QLatin1String(" (deleted)"))) return QStringLiteral("staged new content");
        if (QFileInfo(path).absolutePath() == copyFolder && FScenario.Kind != TKind::Replace)
            return QStringLiteral("temporary copy");
        if (QFileInfo(path).absolutePath() == Folder) return QStringLiteral("new file");
        return QStringLiteral("? ") + path;
    }

    QString Base;
    QString Folder;
    QString Target;
    QString Given;
    QString Copy;
    QString CacheHome;
    QStringList Args;
    QStringList Kept;
    int Uid = -1;

private:
    const TScenario& FScenario;
    QTemporaryDir FRoot;
};

QString ContentFile(const QTemporaryDir& Dir, const QByteArray& Bytes) {
    const QString file = Dir.filePath(QStringLiteral("content.bin"));
    WriteTo(file, Bytes);
    return file;
}

// What a run left, in words for the table.
QString Outcome(const TSetup& Setup, const TScenario& Scenario) {
    const QByteArray now = Read(Setup.Target);
    QString what = now == Scenario.Old   ? QStringLiteral("old")
                   : now == Scenario.New ? QStringLiteral("new")
                                         : QStringLiteral("MIXED");
    if (Exists(Setup.Copy)) what += QStringLiteral(" + copy");
    return what;
}

// Checks the invariants after a run that failed or was killed at Call.
void CheckRun(const TSetup& Setup, const TScenario& Scenario, const TSetup::TResult& Result,
              bool Kill, long Call, long Complete) {
    const QByteArray now = Read(Setup.Target);
    const bool restore = Scenario.Kind == TKind::Restore;
    // The bytes the copy must hold: the old content, or when restoring the
    // content being put back.
    const QByteArray copyBytes = restore ? Scenario.New : Scenario.Old;
    const bool copy = Exists(Setup.Copy);
    if (copy) {
        EXPECT_TRUE(Read(Setup.Copy) == copyBytes) << "a copy aside that is not complete";
    }
    if (now != Scenario.Old && now != Scenario.New) {
        EXPECT_TRUE(Scenario.Kind != TKind::Replace) << "a replaced file mixed";
        EXPECT_TRUE(copy) << "the target is mixed and there is no copy";
    }
    if (restore && now != Scenario.New) {
        EXPECT_TRUE(copy) << "the copy to restore is gone";
    }
    if (Kill) {
        EXPECT_TRUE(Result.Killed) << "not killed: exit " << Result.Exit;
        return;
    }
    EXPECT_FALSE(Result.Killed);
    if (Call <= Complete) {
        EXPECT_EQ(Result.Exit, 1) << "a failure before the save was complete was not reported";
    } else {
        EXPECT_EQ(Result.Exit, 0) << Result.Error.toStdString();
    }
    if (Result.Exit == 0) {
        EXPECT_TRUE(now == Scenario.New) << "saved, but not the new content";
    }
    if (Result.Exit == 1) {
        EXPECT_FALSE(Result.Error.isEmpty());
        EXPECT_FALSE(Result.Error.contains(QLatin1String("Unknown error")))
            << Result.Error.toStdString();
        // Only a copy named in the message stays.
        if (copy && !restore) {
            EXPECT_TRUE(Result.Error.contains(Setup.Copy)) << Result.Error.toStdString();
        }
        QStringList expected = Setup.Kept;
        expected << QStringLiteral("t.txt");
        if (copy) expected << QFileInfo(Setup.Copy).fileName();
        expected.sort();
        EXPECT_EQ(Setup.Files(), expected) << "files left behind";
    }
}

// The index (in Calls) of the first call matching Pred from From on; -1.
qsizetype Find(const std::vector<TCall>& Calls, const TSetup& Setup, const QString& Name,
               const QString& Role, qsizetype From = 0) {
    for (qsizetype i = From; i < qsizetype(Calls.size()); ++i)
        if (Calls[size_t(i)].Name == Name && Setup.Role(Calls[size_t(i)]) == Role) return i;
    return -1;
}
qsizetype FindLast(const std::vector<TCall>& Calls, const TSetup& Setup, const QString& Name,
                   const QString& Role) {
    for (qsizetype i = qsizetype(Calls.size()) - 1; i >= 0; --i)
        if (Calls[size_t(i)].Name == Name && Setup.Role(Calls[size_t(i)]) == Role) return i;
    return -1;
}

std::vector<TScenario> Scenarios() {
    const QByteArray old = Lines('o', 2 * (1 << 20) + 100);
    return {
        {TKind::Replace, "replaced (one link, folder writable)", old, Lines('n', 3 << 19)},
        {TKind::HardLink, "in place: second hard link", old, Lines('n', 3 << 19)},
        {TKind::SymLink, "in place: through a symbolic link", old, Lines('n', 5 << 19)},
        {TKind::ReadOnlyFolder, "in place: folder not writable (copy in the cache folder)", old,
         Lines('n', 3 << 19)},
        {TKind::Restore, "restoring a copy aside over a mixed file", Lines('m', 3 << 19), old},
    };
}

class SaveFaultTest : public ::testing::TestWithParam<int> {};

TEST_P(SaveFaultTest, EveryCallFailedAndKilled) {
    const TScenario scenario = Scenarios()[size_t(GetParam())];
    SCOPED_TRACE(scenario.Name);
    QTemporaryDir contentDir;
    ::chmod(QFile::encodeName(contentDir.path()).constData(), 0755);
    const QString content = ContentFile(contentDir, scenario.New);
    ::chmod(QFile::encodeName(content).constData(), 0644);
    const QString log = contentDir.filePath(QStringLiteral("calls.log"));
    // Written by the probe also when it saves as another user.
    WriteTo(log, QByteArray());
    ::chmod(QFile::encodeName(log).constData(), 0666);

    // The save without a fault: the calls, in order.
    std::vector<TCall> calls;
    long counted = 0;
    long complete = 0;
    // Its files name the calls' files in the table.
    const auto first = std::make_unique<TSetup>(scenario, content);
    {
        const TSetup& setup = *first;
        const TSetup::TResult result = setup.Run({{QStringLiteral("BRINDLE_FAULT_LOG"), log}});
        if (setup.Uid >= 0 && result.Exit == 2 && result.Error.contains(QLatin1String("root")))
            GTEST_SKIP() << "cannot give up root here: " << result.Error.toStdString();
        ASSERT_FALSE(result.Killed);
        ASSERT_EQ(result.Exit, 0) << result.Error.toStdString();
        EXPECT_TRUE(Read(setup.Target) == scenario.New);
        EXPECT_FALSE(Exists(setup.Copy)) << "the copy stays after the save";
        calls = ReadLog(log);
        for (const TCall& c : calls)
            counted = std::max(counted, c.N);
        ASSERT_GT(counted, 0);
        // The order a power loss needs.
        if (scenario.Kind == TKind::Replace) {
            const qsizetype sync = Find(calls, setup, "fsync", "new file");
            const qsizetype rename = Find(calls, setup, "rename", "new file -> target");
            const qsizetype folder = Find(calls, setup, "fsync", "target's folder", rename);
            EXPECT_GE(sync, 0);
            EXPECT_GT(rename, sync) << "renamed before it was synced";
            EXPECT_GT(folder, rename) << "the folder was not synced after the rename";
            complete = folder >= 0 ? calls[size_t(folder)].N : 0;
        } else {
            const QString copyFolder = scenario.Kind == TKind::ReadOnlyFolder
                                           ? QStringLiteral("copy's folder")
                                           : QStringLiteral("target's folder");
            const qsizetype firstWrite = Find(calls, setup, "pwrite", "target");
            const qsizetype targetSync = FindLast(calls, setup, "fsync", "target");
            EXPECT_GE(firstWrite, 0);
            EXPECT_GT(targetSync, firstWrite);
            if (scenario.Kind == TKind::Restore) {
                // The copy is there already: no other is made.
                EXPECT_EQ(Find(calls, setup, "rename", "temporary copy -> copy"), -1);
            } else {
                const qsizetype copySync = Find(calls, setup, "fsync", "temporary copy");
                const qsizetype named = Find(calls, setup, "rename", "temporary copy -> copy");
                const qsizetype folderSync = Find(calls, setup, "fsync", copyFolder, named);
                EXPECT_GE(copySync, 0);
                EXPECT_GT(named, copySync) << "the copy was named before it was synced";
                EXPECT_GT(folderSync, named) << "the copy's folder was not synced";
                EXPECT_LT(folderSync, firstWrite)
                    << "the target was written before the copy was on disk";
            }
            const qsizetype removed = Find(calls, setup, "unlink", "copy", targetSync);
            EXPECT_GT(removed, targetSync) << "the copy was not removed after the target's sync";
            complete = targetSync >= 0 ? calls[size_t(targetSync)].N : 0;
        }
    }

    // Every counted call failed, then killed.
    std::printf("\n%s\n| call | what | on | failed (EIO): reported, left | killed: left |\n"
                "|---|---|---|---|---|\n",
                scenario.Name);
    for (const TCall& call : calls) {
        if (call.N == 0) continue;
        SCOPED_TRACE(
            QStringLiteral("call %1: %2 %3").arg(call.N).arg(call.Name, call.What).toStdString());
        QString row[2];
        for (bool kill : {false, true}) {
            TSetup setup(scenario, content);
            std::map<QString, QString> env{
                {QStringLiteral("BRINDLE_FAULT_AT"), QString::number(call.N)}};
            if (kill) env[QStringLiteral("BRINDLE_FAULT_KILL")] = QStringLiteral("1");
            const TSetup::TResult result = setup.Run(env);
            CheckRun(setup, scenario, result, kill, call.N, complete);
            if (kill)
                row[1] = Outcome(setup, scenario);
            else
                row[0] =
                    (result.Exit == 0 ? QStringLiteral("saved, ") : QStringLiteral("failed, ")) +
                    Outcome(setup, scenario);
        }
        std::printf("| %ld | %s | %s | %s | %s |\n", call.N, qPrintable(call.Name),
                    qPrintable(first->Role(call)), qPrintable(row[0]), qPrintable(row[1]));
    }
    std::fflush(stdout);
}

std::string ScenarioName(const ::testing::TestParamInfo<int>& Info) {
    static const char* const names[] = {"Replace", "HardLink", "SymLink", "ReadOnlyFolder",
                                        "Restore"};
    return names[Info.param];
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFaultTest, ::testing::Range(0, int(Scenarios().size())),
                         ScenarioName);

// A failure names its cause in the system's words: the error a call fails
// with becomes the message.
TEST(SaveFaultWords, FailuresNameTheirCause) {
    const TScenario scenario{TKind::Replace, "replace", "old=1\n", "new=1\n"};
    QTemporaryDir contentDir;
    ::chmod(QFile::encodeName(contentDir.path()).constData(), 0755);
    const QString content = ContentFile(contentDir, scenario.New);
    struct TCase {
        int Errno;
        const char* Words;
    };
    // The calls of a small save: 1 the write, 2 the sync, 3 the rename.
    const std::pair<long, TCase> cases[] = {
        {1, {ENOSPC, "No space left on device"}},
        {2, {EIO, "Input/output error"}},
        {3, {EROFS, "Read-only file system"}},
        {1, {EDQUOT, "Disk quota exceeded"}},
    };
    for (const auto& [at, c] : cases) {
        SCOPED_TRACE(c.Words);
        TSetup setup(scenario, content);
        const TSetup::TResult result =
            setup.Run({{QStringLiteral("BRINDLE_FAULT_AT"), QString::number(at)},
                       {QStringLiteral("BRINDLE_FAULT_ERRNO"), QString::number(c.Errno)}});
        EXPECT_EQ(result.Exit, 1);
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.Words))) << result.Error.toStdString();
        EXPECT_TRUE(result.Error.contains(setup.Given)) << result.Error.toStdString();
        EXPECT_TRUE(Read(setup.Target) == scenario.Old);
        EXPECT_EQ(setup.Files(), QStringList{QStringLiteral("t.txt")});
    }
}

} // namespace
