#!/bin/sh
# Generates the benchmark files and runs every figure of bench/README.md:
# brindle-bench load+save, expand and sort on each kind of file through the
# grid component (and load+save through the headless tree beside it), edit
# and scroll through the grid, the tree file at three sizes (to see that the
# cost is linear), Python's configparser on the same files, and at the end
# the whole-process comparison of brindle-bench roundtrip with its peers
# (compare-peers.py: configparser, QSettings, QStandardItemModel in a
# QTreeView) on every shape. Usage:
#
#   bench/driver/run-figures.sh BUILD_DIR [WORK_DIR]
#
# WORK_DIR (default /tmp/brindle-figures) receives the generated files.
set -e
build=${1:?usage: run-figures.sh BUILD_DIR [WORK_DIR]}
work=${2:-/tmp/brindle-figures}
here=$(dirname "$0")
bench="$build/bench/brindle-bench"
mkdir -p "$work"

for size in 250000 500000 1000000; do
    [ -f "$work/tree-$size.ini" ] || "$bench" generate tree $size "$work/tree-$size.ini"
done
for kind in flat sections; do
    [ -f "$work/$kind-1000000.ini" ] || "$bench" generate $kind 1000000 "$work/$kind-1000000.ini"
done

for file in tree-250000 tree-500000 tree-1000000 flat-1000000 sections-1000000; do
    echo "== $file: brindle-bench save (load, then save)"
    "$bench" save "$work/$file.ini" "$work/$file.out"
done
for file in tree-1000000 flat-1000000 sections-1000000; do
    echo "== $file: brindle-bench save --headless (the item tree without the grid)"
    "$bench" save --headless "$work/$file.ini" "$work/$file.out"
    echo "== $file: brindle-bench expand"
    "$bench" expand "$work/$file.ini" | grep -v '^load\|^items\|^heap'
    echo "== $file: brindle-bench sort"
    "$bench" sort "$work/$file.ini" | grep -v '^load\|^items\|^heap'
    echo "== $file: brindle-bench edit (after a full expand)"
    "$bench" edit "$work/$file.ini" | grep -v '^load\|^items\|^heap'
    echo "== $file: brindle-bench scroll (after a full expand)"
    "$bench" scroll "$work/$file.ini" | grep -v '^load\|^items\|^heap'
    echo "== $file: configparser read, then write"
    python3 "$here/configparser-bench.py" "$work/$file.ini" "$work/$file.py.out"
done
for file in tree-1000000 flat-1000000 sections-1000000; do
    echo "== $file: brindle-bench save --keep-layout (the file's layout kept)"
    "$bench" save --keep-layout "$work/$file.ini" "$work/$file.out"
    cmp -s "$work/$file.ini" "$work/$file.out" || echo "the saved file differs"
    echo "== $file: brindle-bench edit --keep-layout (after a full expand)"
    "$bench" edit --keep-layout "$work/$file.ini" | grep -v '^load\|^items\|^heap'
done
echo "== tree-1000000: brindle-bench save with the heap's huge pages off"
MALLOC_CONF=thp:never "$bench" save "$work/tree-1000000.ini" "$work/tree-1000000.out"
echo "== every program on every file, whole process (start, load, save, exit)"
python3 "$here/compare-peers.py" "$build" "$work"
