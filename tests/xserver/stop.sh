#!/usr/bin/env bash
# Stops what start.sh started (window manager, X server and their watch) and
# removes its state. Usage: stop.sh STATE_DIR. Does nothing when nothing runs.
set -uo pipefail

state=$1
[ -f "$state/pids" ] || { rm -rf "$state"; exit 0; }

alive() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }
# Only what start.sh runs, in case a process id of a stale list was reused.
ours() { grep -qxE 'Xvfb|openbox|bash' "/proc/$1/comm" 2>/dev/null; }

pids=()
while read -r p; do if [ -n "$p" ] && ours "$p"; then pids+=("$p"); fi; done <"$state/pids"
for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
for _ in $(seq 50); do
  left=()
  for p in "${pids[@]}"; do if alive "$p"; then left+=("$p"); fi; done
  [ ${#left[@]} -eq 0 ] && break
  sleep 0.1
done
for p in "${left[@]}"; do kill -KILL "$p" 2>/dev/null; done
rm -rf "$state"
exit 0
