#!/usr/bin/python3
"""Reads the editor's grid over AT-SPI as a screen reader does.

Usage: atspi_read_cells.py EDITOR_PID DISPLAY

Run by atspi-read-cells.sh inside a private D-Bus session with the
accessibility bus up and the editor started on settings.ini:

    Name=Brindle
    Port=8080
    Server.Host=example.org

Finds the editor's application by its process, the table named "Entries" in
its window, and reads what Orca reads: the counts, the column headers, the
cells' names and texts, a row header, the states of a tree row and a
read-only name; then moves the current cell with a cell's SetFocus action
and waits for the focus event of that cell. Prints what it read; exits 1 on
the first difference.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

EDITOR_PID = int(sys.argv[1])
DISPLAY = sys.argv[2]


def fail(message):
    print("FAILED: " + message, flush=True)
    sys.exit(1)


def expect(what, got, wanted):
    print("%s: %r" % (what, got), flush=True)
    if got != wanted:
        fail("%s is %r, expected %r" % (what, got, wanted))


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:  # an object going away while it is walked
        return []


def find(acc, test, limit=2000):
    """The first accessible below acc (depth first) that test accepts; tables
    are not entered (their children are cells)."""
    stack = [acc]
    seen = 0
    while stack and seen < limit:
        node = stack.pop()
        seen += 1
        if node is None:
            continue
        if node is not acc and test(node):
            return node
        if node.getRole() != pyatspi.ROLE_TABLE:
            stack.extend(reversed(children(node)))
    return None


def wait_for(what, probe, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = probe()
        if found is not None:
            return found
        time.sleep(0.2)
    fail("%s did not appear within %d seconds" % (what, seconds))


def editor_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app is not None and app.get_process_id() == EDITOR_PID:
                return app
        except Exception:
            pass
    return None


def states(acc):
    return acc.getState()


# --- The application, its window and its table ---------------------------------
app = wait_for("the editor on the accessibility bus", editor_application)
print("application: %r" % app.name, flush=True)
window = wait_for("the editor's window",
                  lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_FRAME))
print("window: %r" % window.name, flush=True)


def entries_table():
    table = find(window, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
    # The file is loaded once the table shows its rows.
    if table is None or table.queryTable().nRows < 3:
        return None
    return table


table = wait_for("the table with the file's rows", entries_table)
expect("table name", table.name, "Entries")
grid = table.queryTable()
expect("rows", grid.nRows, 3)
expect("columns", grid.nColumns, 2)
expect("column headers",
       [grid.getColumnHeader(c).name for c in range(grid.nColumns)], ["Property", "Value"])


def cell(row, column):
    acc = grid.getAccessibleAt(row, column)
    if acc is None:
        fail("no cell at row %d, column %d" % (row, column))
    return acc


expect("names", [cell(r, 0).name for r in range(3)], ["Name", "Port", "Server"])
expect("values", [cell(r, 1).name for r in range(3)], ["Brindle", "8080", ""])
expect("text of the cell at row 1, column 1", cell(1, 1).queryText().getText(0, -1), "8080")
expect("role of a cell", cell(0, 1).getRole(), pyatspi.ROLE_TABLE_CELL)
expect("row header of row 1", grid.getRowHeader(1).name, "Port")

server = states(cell(2, 0))
expect("the tree row is expandable", server.contains(pyatspi.STATE_EXPANDABLE), True)
expect("the tree row is collapsed", server.contains(pyatspi.STATE_COLLAPSED), True)
expect("the tree row is expanded", server.contains(pyatspi.STATE_EXPANDED), False)
# "Names are Read Only" is checked on the first start; values may be edited.
expect("a name is read-only", states(cell(0, 0)).contains(pyatspi.STATE_READ_ONLY), True)
expect("a value is read-only", states(cell(0, 1)).contains(pyatspi.STATE_READ_ONLY), False)


# --- The current cell moves: a focus event names it ---------------------------------
def window_active():
    return True if states(window).contains(pyatspi.STATE_ACTIVE) else None


deadline = time.time() + 10
while time.time() < deadline and not window_active():
    time.sleep(0.2)
if not window_active():
    # A window manager that did not activate the new window: as a user
    # clicks it.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(EDITOR_PID),
                    "windowactivate"], env={"DISPLAY": DISPLAY}, timeout=20, check=False)
    wait_for("the editor's window active", window_active, 10)

focused = []


def on_focus(event):
    if event.detail1:
        try:
            focused.append((event.source.getRole(), event.source.name))
        except Exception:
            pass


def set_focus_on(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "SetFocus" not in names:
        fail("the cell offers no SetFocus action, only %r" % names)
    action.doAction(names.index("SetFocus"))
    return False


def seen_target():
    return (pyatspi.ROLE_TABLE_CELL, "8080") in focused


def move_away_and_back():
    # The application learns of the listener through the registry, a
    # moment after it is registered: a move made before that is not sent.
    if not seen_target():
        set_focus_on(cell(2, 1))
        GLib.timeout_add(500, set_focus_on, cell(1, 1))
    return False


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
GLib.timeout_add(1500, set_focus_on, cell(1, 1))
GLib.timeout_add(4000, move_away_and_back)
GLib.timeout_add(8000, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
print("focus events: %r" % focused, flush=True)
if not seen_target():
    fail("no focus event for the cell 8080")
# The keyboard focus is in the in-place editor, named after the item.
editors = [name for role, name in focused if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
if editors:
    expect("the in-place editor's name", editors[-1], "Port")
expect("the cell 8080 is focused", states(cell(1, 1)).contains(pyatspi.STATE_FOCUSED), True)
print("PASSED: the grid read over AT-SPI", flush=True)
