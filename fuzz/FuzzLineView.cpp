// Fuzz target: the bytes as a file through load, save, load, save.
#include "fuzz/FuzzMain.h"
#include "fuzz/ModelTargets.h"

#include <QTemporaryDir>

namespace {
QTemporaryDir* Scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BrindleFuzz::StartApplication();
    // Memory-backed scratch files where there are any.
    static QTemporaryDir dir(QDir("/dev/shm").exists()
                                 ? QStringLiteral("/dev/shm/brindle-fuzz-XXXXXX")
                                 : QDir::tempPath() + "/brindle-fuzz-XXXXXX");
    Scratch = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    BrindleFuzz::Check(BrindleFuzz::RunLineView(Data, Size, Scratch->path()));
    return 0;
}
