// Fuzz target: a sequence of tree operations with the flat lists checked
// after each.
#include "fuzz/FuzzMain.h"
#include "fuzz/ModelTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BrindleFuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    BrindleFuzz::Check(BrindleFuzz::RunModelOps(Data, Size));
    return 0;
}
