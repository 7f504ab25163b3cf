#!/usr/bin/env bash
# The editor's grid read over AT-SPI, the Linux accessibility bus, as a
# screen reader (Orca) reads it: a private D-Bus session with the
# accessibility bus of at-spi2-core, the editor on the X server of the test
# stage with a small file, and atspi_read_cells.py, which finds the table
# and reads its cells with pyatspi.
#
# Usage: atspi-read-cells.sh EDITOR. The display comes from the file named
# in BRINDLE_TEST_DISPLAY_FILE (tests/xserver/start.sh writes it), else from
# DISPLAY. Exits 77 (the test is skipped) only when the tools are missing;
# scripts/setup.sh installs them.
set -euo pipefail

editor=$1
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "SKIPPED: $* (scripts/setup.sh installs at-spi2-core, python3-pyatspi, dbus-daemon)"
  exit 77
}

# --- The tools -----------------------------------------------------------------
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  if [ -x "$candidate" ]; then launcher=$candidate; break; fi
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher is missing"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing"
command -v dbus-send >/dev/null || skip "dbus-send is missing"
# Debian's pyatspi is for the system's Python, whatever python3 comes first.
python=/usr/bin/python3
[ -x "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is missing"

if [ -n "${BRINDLE_TEST_DISPLAY_FILE:-}" ]; then
  display=$(head -n1 "$BRINDLE_TEST_DISPLAY_FILE" 2>/dev/null || true)
  [ -n "$display" ] || { echo "no X server display in $BRINDLE_TEST_DISPLAY_FILE" >&2; exit 1; }
else
  display=${DISPLAY:-}
  [ -n "$display" ] || { echo "no X server: set DISPLAY or BRINDLE_TEST_DISPLAY_FILE" >&2; exit 1; }
fi

# --- Inside the private D-Bus session --------------------------------------------
if [ -z "${BRINDLE_ATSPI_INSIDE:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # The file the editor opens: a flat name, a number, and a tree.
  printf 'Name=Brindle\nPort=8080\nServer.Host=example.org\n' >"$work/settings.ini"
  BRINDLE_ATSPI_INSIDE=1 BRINDLE_ATSPI_WORK=$work BRINDLE_ATSPI_LAUNCHER=$launcher \
    BRINDLE_ATSPI_DISPLAY=$display \
    dbus-run-session -- "$0" "$editor"
  exit $?
fi

work=$BRINDLE_ATSPI_WORK
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

# The accessibility bus, kept off the X server's root window (the other tests
# share that display): clients find it through the session bus.
env -u DISPLAY "$BRINDLE_ATSPI_LAUNCHER" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
# Asked whether it is there, not for its address: asking would start a
# second launcher through D-Bus activation.
up=
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
  then
    up=1
    break
  fi
  sleep 0.1
done
if [ -z "$up" ]; then
  echo "the accessibility bus did not start:" >&2
  cat "$work/launcher.log" >&2
  exit 1
fi

# The editor, its settings in the test's folder, its accessibility on as
# under a screen reader.
mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config DISPLAY=$BRINDLE_ATSPI_DISPLAY \
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
  "$editor" "$work/settings.ini" >"$work/editor.log" 2>&1 &
editor_pid=$!
pids+=($editor_pid)

status=0
env -u DISPLAY timeout 90 /usr/bin/python3 "$here/atspi_read_cells.py" "$editor_pid" \
  "$BRINDLE_ATSPI_DISPLAY" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- the editor's output:" >&2
  cat "$work/editor.log" >&2 || true
fi
exit "$status"
