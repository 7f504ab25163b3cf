#!/usr/bin/env bash
# Starts the X server of the widget tests' second stage: Xvfb on a free
# display with the openbox window manager. Usage: start.sh STATE_DIR
#
# STATE_DIR/display receives the display name (":91"), STATE_DIR/pids the
# processes that stop.sh ends. The servers also end by themselves as soon as
# the process that ran this script (ctest) is gone, so a run that is killed
# or interrupted leaves no X server behind.
set -euo pipefail

state=$1
owner=$PPID
here=$(dirname "$0")

# A server left over from an interrupted run goes first.
"$here/stop.sh" "$state"
mkdir -p "$state"

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing; scripts/setup.sh installs it" >&2
    exit 1
  fi
done

alive() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

# Displays from 90 up: out of the way of the low numbers people pick by hand.
# Xvfb writes the display number to the -displayfd descriptor once it
# accepts connections.
xvfb=
display=
for n in $(seq 90 189); do
  if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
  : >"$state/displayfd"
  setsid Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$state/displayfd" </dev/null >"$state/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    if [ -s "$state/displayfd" ] || ! alive "$xvfb"; then break; fi
    sleep 0.1
  done
  if [ -s "$state/displayfd" ] && alive "$xvfb"; then
    display=":$(head -n1 "$state/displayfd" | tr -dc 0-9)"
    break
  fi
  kill "$xvfb" 2>/dev/null || true
  xvfb=
done
if [ -z "$display" ]; then
  echo "no X server could be started:" >&2
  cat "$state/xvfb.log" >&2 || true
  exit 1
fi
echo "$xvfb" >"$state/pids"

DISPLAY=$display setsid openbox --sm-disable </dev/null >"$state/openbox.log" 2>&1 &
openbox=$!
echo "$openbox" >>"$state/pids"

# The servers follow the owner: once ctest is gone, they go too.
setsid bash -c 'while kill -0 "$0" 2>/dev/null; do sleep 1; done; kill "$1" "$2" 2>/dev/null' \
  "$owner" "$openbox" "$xvfb" </dev/null >/dev/null 2>&1 &
echo "$!" >>"$state/pids"

# Ready once the window manager has announced itself on the root window.
for _ in $(seq 100); do
  if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "$display" >"$state/display"
    echo "X server $display with openbox is up"
    exit 0
  fi
  if ! alive "$openbox"; then break; fi
  sleep 0.1
done
echo "openbox did not start on $display:" >&2
cat "$state/openbox.log" >&2 || true
"$here/stop.sh" "$state"
exit 1
