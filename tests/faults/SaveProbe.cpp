// Saves a file through the safe save (TSaveFileWriter) in a process of its
// own, so that a test can fail or kill it at a chosen system call (with
// the library of FaultShim.cpp preloaded) and then look at what is on disk.
//
//   brindle-save-probe [--uid UID] [--restore COPY] TARGET [CONTENT]
//
// Writes the bytes of the file CONTENT to TARGET in pieces of 64 KiB and
// commits; with --restore, puts the copy aside COPY back into TARGET
// (RestoreCopyAside). --uid first gives up root for the user UID (and its
// group of the same number), so that root can test what a user meets.
// Exits 0 when saved, 1 when the save failed (its message on stderr), 2 on
// wrong arguments or a failure before the save.
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SafeFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <grp.h>
#include <unistd.h>

namespace {

// Arms or disarms the preloaded fault library, when there is one.
void Arm(bool On) {
    using TArm = void (*)(bool);
    static auto arm = reinterpret_cast<TArm>(dlsym(RTLD_DEFAULT, "BrindleFaultArm"));
    if (arm) arm(On);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: brindle-save-probe [--uid UID] [--restore COPY] TARGET [CONTENT]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long uid = -1;
    QString restore;
    int at = 1;
    for (; at + 1 < argc && argv[at][0] == '-'; at += 2) {
        if (std::strcmp(argv[at], "--uid") == 0)
            uid = std::strtol(argv[at + 1], nullptr, 10);
        else if (std::strcmp(argv[at], "--restore") == 0)
            restore = QFile::decodeName(argv[at + 1]);
        else
            return Usage();
    }
    if (at >= argc || (restore.isEmpty() && at + 1 >= argc)) return Usage();
    const QString target = QFile::decodeName(argv[at]);
    QByteArray content;
    if (restore.isEmpty()) {
        QFile in(QFile::decodeName(argv[at + 1]));
        if (!in.open(QIODevice::ReadOnly)) return Usage();
        content = in.readAll();
    }
    if (uid >= 0) {
        const gid_t gid = static_cast<gid_t>(uid);
        if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
            setresuid(uid_t(uid), uid_t(uid), uid_t(uid)) != 0) {
            std::perror("brindle-save-probe: giving up root");
            return 2;
        }
    }
    try {
        Arm(true);
        if (!restore.isEmpty()) {
            RestoreCopyAside(target, restore);
        } else {
            TSaveFileWriter file(target);
            constexpr qsizetype piece = 64 << 10;
            for (qsizetype from = 0; from < content.size(); from += piece)
                file.Write(content.constData() + from, std::min(piece, content.size() - from));
            file.Commit();
        }
        Arm(false);
    } catch (const Exception& e) {
        Arm(false);
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
