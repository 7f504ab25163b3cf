// Fuzz target: compile a pattern and search a text, with and without case.
#include "fuzz/FuzzMain.h"
#include "fuzz/MatcherTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BrindleFuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    BrindleFuzz::Check(BrindleFuzz::RunMatcher(Data, Size));
    return 0;
}
