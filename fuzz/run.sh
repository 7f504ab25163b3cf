#!/usr/bin/env bash
# Runs the fuzz targets one after another (default 600 s each, inputs up to
# MAX_LEN bytes, 4096 by default) from the fuzz build, each on a working
# corpus seeded from fuzz/corpus/<target>:
#   fuzz/run.sh [seconds] [matcher|lineview|model|layoutdocument ...]
# Findings land in build-fuzz/findings/<target>; keep a minimised copy of
# each under fuzz/regressions/<target> so the replay tests run it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("${@:-matcher lineview model layoutdocument}")
for t in ${targets[@]}; do
  work=build-fuzz/corpus-$t
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/$t/* "$work"/ 2>/dev/null || true
  echo "== $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/fuzz-$t "$work" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="${MAX_LEN:-4096}" -timeout=10 \
    -artifact_prefix="$findings/" -print_final_stats=1 2>&1 |
    tail -n 40 >"build-fuzz/fuzz-$t${MAX_LEN:+-$MAX_LEN}.log" || true
  tail -n 15 "build-fuzz/fuzz-$t${MAX_LEN:+-$MAX_LEN}.log"
done
