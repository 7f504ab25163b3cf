#!/usr/bin/env bash
# Checks the installed item list editor component as a program that embeds
# it sees it: installs ./build into a staging folder, builds tests/consumer
# against that installation alone (find_package(BrindleItemListEditor)) and
# runs it on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"

cmake --install build --prefix "$stage" >/dev/null
# A copy of the consumer, so that nothing can reach into the source tree.
cp -r tests/consumer "$work/src"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$stage" >/dev/null
cmake --build "$work/build"
QT_QPA_PLATFORM=offscreen "$work/build/consumer"
echo "consumer test passed"
