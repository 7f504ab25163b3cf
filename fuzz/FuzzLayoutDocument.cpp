// Fuzz target: a file through a layout document, unedited and after edits
// through the tree.
#include "fuzz/FuzzMain.h"
#include "fuzz/ModelTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BrindleFuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    BrindleFuzz::Check(BrindleFuzz::RunLayoutDocument(Data, Size));
    return 0;
}
