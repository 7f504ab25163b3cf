#pragma once
// The draw grid as assistive technology reads it (a screen reader, over
// AT-SPI on Linux): Qt's accessible interfaces of a table, installed with
// QAccessible::installFactory for every TCustomDrawGrid. The grid paints
// its cells itself, so Qt's own item-view accessibility does not apply.
//
// The table: the grid's children are its cells, row by row over the whole
// grid (child index = grid row * ColCount + grid column), then the in-place
// editor while it shows. The first AccessLayout().HeaderRows rows are
// column headers and the first HeaderCols columns row headers; the table's
// rows and columns (cellAt, rowCount, columnCount) are the other ones. A
// cell's name is its text (CellAccess), its value too where the cell holds
// a value; its states tell read-only, disabled, expandable with expanded or
// collapsed, selected, focusable and focused (the current cell while the
// grid or its editor has the focus), and offscreen for cells out of view.
// A cell also offers its whole text through the text interface (the name
// is its start, as the cell paints it) and a set-focus action that makes
// it the current cell.
//
// Events: QAccessible::Focus on the grid with the current cell's child
// index when the current cell moves or the focus enters the grid, while the
// grid or its editor has the focus; when the in-place editor holds the
// keyboard focus after a move, a focus event of the editor follows, so that
// the screen reader's focus ends where typing goes. The editor is named
// after the cell it loaded (its Label, else its headers' texts) and
// described by the cell's description. A change of the counts (or a
// derived grid's AccessibleCellsChanged) is a model reset
// (QAccessibleTableModelChangeEvent). Nothing of this runs while no
// assistive technology is active (QAccessible::isActive), except the
// editor's name.

class QAccessibleEvent;

// Registers the grid's accessible interfaces with Qt; once, however often
// it is called (every grid's constructor does).
void InstallGridAccessibility();

// For tests on a platform without accessibility (offscreen, where
// QAccessible::isActive stays false and Qt delivers no event): while a spy
// is set, the grids send their own events (focus, model reset) to it
// instead of Qt, as if assistive technology were active. nullptr goes back
// to Qt's QAccessible::updateAccessibility.
using TGridAccessibleEventSpy = void (*)(QAccessibleEvent* Event);
void SetGridAccessibleEventSpy(TGridAccessibleEventSpy Spy);
