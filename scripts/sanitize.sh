#!/usr/bin/env bash
# Builds the whole test suite with the address and undefined-behaviour
# sanitizers into ./build-asan and runs it. Any finding fails the run:
# undefined behaviour halts, leaks are reported except those of the
# system libraries listed in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1"
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DBRINDLE_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build build-asan
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=0:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# The offscreen run only: the stage on a real X server (label xserver) adds
# the window system's own libraries, not our code, to what is checked.
ctest --test-dir build-asan --output-on-failure -LE xserver
