// The draw grid's accessible interfaces (see GridAccessible.h): the table,
// its cells, the factory that gives every TCustomDrawGrid its table, and
// the grid's side: its default cell texts and the events it sends.
#include "platform/controls/GridAccessible.h"

#include "platform/controls/Grids.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/controls/TextStart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace {

class TGridAccessible;

// While set, SendEvent hands every grid event to this function instead of Qt, and EventsWanted
// reports true even when no assistive technology is active.
TGridAccessibleEventSpy GEventSpy = nullptr;

// Whether the grid's events have a listener: assistive technology, or a
// test's spy.
bool EventsWanted() {
    return GEventSpy || QAccessible::isActive();
}

// An event goes to exactly one place: the spy when one is set, otherwise Qt.
void SendEvent(QAccessibleEvent* Event) {
    if (GEventSpy)
        GEventSpy(Event);
    else
        QAccessible::updateAccessibility(Event);
}

// Number of cells of the grid as children (at most INT_MAX - 1, leaving
// room for the editor's index).
int CellChildCount(const TCustomDrawGrid& Grid) {
    // The product is taken in 64 bits because ColCount * RowCount can pass what an int holds;
    // 70000 by 70000 cells is 4.9e9 and is capped to INT_MAX - 1, so the editor's index, equal to
    // the cell count, still fits.
    const qint64 n = qint64(Grid.ColCount()) * Grid.RowCount();
    return int(std::min<qint64>(n, INT_MAX - 1));
}

// Child index of a grid cell (-1 past what an int holds).
int CellChildIndex(const TCustomDrawGrid& Grid, int ACol, int ARow) {
    // Row by row: in a grid of 5 columns, cell (2, 3) is child 3 * 5 + 2 = 17, the inverse of the
    // table's child(), which takes 17 % 5 and 17 / 5. Indexes from INT_MAX - 1 up would meet the
    // editor's index and give -1.
    const qint64 i = qint64(ARow) * Grid.ColCount() + ACol;
    return i < INT_MAX - 1 ? int(i) : -1;
}

bool InGrid(const TCustomDrawGrid& Grid, int ACol, int ARow) {
    return ACol >= 0 && ARow >= 0 && ACol < Grid.ColCount() && ARow < Grid.RowCount();
}

bool IsHeaderCell(const TGridAccessLayout& Layout, int ACol, int ARow) {
    return ARow < Layout.HeaderRows || ACol < Layout.HeaderCols;
}

// The grid cells that title cell (ACol, ARow): in its row (Rows) or in its
// column; the name cell of its row (column) counts, also for itself.
std::vector<TGridCoord> HeaderCellsOf(const TCustomDrawGrid& Grid, int ACol, int ARow, bool Rows) {
    // Header rows and columns are limited to the grid's counts, so a layout with more headers than
    // the grid has lines yields only cells that exist.
    const TGridAccessLayout l = Grid.AccessLayout();
    std::vector<TGridCoord> cells;
    if (Rows) {
        for (int c = 0; c < std::min(l.HeaderCols, Grid.ColCount()); ++c)
            cells.push_back({c, ARow});
        // The name column is added only past the header columns, so it is never listed twice, and
        // only inside the grid.
        if (l.NameCol >= l.HeaderCols && l.NameCol < Grid.ColCount())
            cells.push_back({l.NameCol, ARow});
    } else {
        for (int r = 0; r < std::min(l.HeaderRows, Grid.RowCount()); ++r)
            cells.push_back({ACol, r});
        if (l.NameRow >= l.HeaderRows && l.NameRow < Grid.RowCount())
            cells.push_back({ACol, l.NameRow});
    }
    return cells;
}

// The texts of a cell's headers, row headers first, the cell's own left
// out: what names a cell that has no label of its own.
QString HeaderTexts(TCustomDrawGrid& Grid, int ACol, int ARow) {
    QStringList texts;
    for (const bool rows : {true, false})
        for (const TGridCoord c : HeaderCellsOf(Grid, ACol, ARow, rows)) {
            // A header cell is among its own headers (row header (0, 5) lists (0, 5) itself), so
            // it is skipped and no cell is named after itself.
            if (c.X == ACol && c.Y == ARow) continue;
            const QString text = ShownTextStart(Grid.CellAccess(c.X, c.Y).Text);
            if (!text.isEmpty()) texts << text;
        }
    return texts.join(QStringLiteral(", "));
}

// One cell of the grid, by its grid coordinates (headers included).
class TGridCellAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleTextInterface,
                            public QAccessibleActionInterface {
public:
    // FGrid is a QPointer, so it reads null once the grid is destroyed; isValid then fails and
    // each method that reads the grid checks it first.
    TGridCellAccessible(TCustomDrawGrid* Grid, int ACol, int ARow)
        : FGrid(Grid), FCol(ACol), FRow(ARow) {}

    TCustomDrawGrid* Grid() const { return FGrid; }
    int GridCol() const { return FCol; }
    int GridRow() const { return FRow; }

    // --- QAccessibleInterface
    bool isValid() const override { return FGrid && InGrid(*FGrid, FCol, FRow); }
    // A cell has no QObject; Qt reaches it by the id the table registered, and the table
    // recognises it through dynamic_cast in indexOfChild.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* table = Table();
        return table ? table->window() : nullptr;
    }
    QAccessibleInterface* parent() const override { return Table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The name always shows the text's start; the value repeats it only for cells marked IsValue,
    // so other cells report an empty value.
    QString text(QAccessible::Text T) const override {
        if (!isValid()) return {};
        const TGridCellAccess a = FGrid->CellAccess(FCol, FRow);
        switch (T) {
        case QAccessible::Name:
            return ShownTextStart(a.Text);
        case QAccessible::Value:
            return a.IsValue ? ShownTextStart(a.Text) : QString();
        case QAccessible::Description:
            return a.Description;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    // CellRect is in viewport coordinates; it is invalid for a cell out of view, which gives an
    // empty rectangle here and the offscreen state in state().
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = FGrid->CellRect(FCol, FRow);
        if (!r.isValid()) return {};
        return QRect(FGrid->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    // Header rows are tested first, so a corner cell that is both in a header row and a header
    // column is a column header.
    QAccessible::Role role() const override {
        if (!isValid()) return QAccessible::Cell;
        const TGridAccessLayout l = FGrid->AccessLayout();
        if (FRow < l.HeaderRows) return QAccessible::ColumnHeader;
        if (FCol < l.HeaderCols) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    // Header cells get no focus or selection states; fixed data cells are neither focusable nor
    // selectable; a cell is selected when it lies inside the grid's Selection, edges included, and
    // focused only as the current cell of the active grid.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const TGridCellAccess a = FGrid->CellAccess(FCol, FRow);
        if (!IsHeader()) {
            const bool fixed = FCol < FGrid->FixedCols() || FRow < FGrid->FixedRows();
            const TGridRect sel = FGrid->Selection();
            s.focusable = !fixed;
            s.selectable = !fixed;
            s.selected = !fixed && FCol >= sel.Left && FCol <= sel.Right && FRow >= sel.Top &&
                         FRow <= sel.Bottom;
            s.focused = FCol == FGrid->Col() && FRow == FGrid->Row() && FGrid->IsActiveControl();
        }
        s.readOnly = a.ReadOnly;
        s.disabled = a.Disabled;
        s.expandable = a.Expandable;
        s.expanded = a.Expandable && a.Expanded;
        s.collapsed = a.Expandable && !a.Expanded;
        if (!FGrid->CellRect(FCol, FRow).isValid()) s.offscreen = true;
        if (!FGrid->isVisible()) s.invisible = true;
        return s;
    }

    // Header cells offer no table-cell interface, since their table row or column index would be
    // negative.
    void* interface_cast(QAccessible::InterfaceType T) override {
        switch (T) {
        case QAccessible::TableCellInterface:
            return IsHeader() ? nullptr : static_cast<QAccessibleTableCellInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface*>(this);
        default:
            return nullptr;
        }
    }

    // --- QAccessibleTableCellInterface
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return Headers(false); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return Headers(true); }
    // Table column = grid column minus the header columns, e.g. with one header column grid column
    // 3 is table column 2.
    int columnIndex() const override {
        return FGrid ? FCol - std::min(FGrid->AccessLayout().HeaderCols, FGrid->ColCount()) : -1;
    }
    int rowIndex() const override {
        return FGrid ? FRow - std::min(FGrid->AccessLayout().HeaderRows, FGrid->RowCount()) : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return Table(); }

    // --- QAccessibleTextInterface: the cell's whole text, read only
    void selection(int, int* StartOffset, int* EndOffset) const override {
        *StartOffset = *EndOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets are clamped into the text and a negative end means its end: for "abc", text(1, -1)
    // gives "bc" and text(2, 1) gives an empty string.
    QString text(int StartOffset, int EndOffset) const override {
        const QString whole = WholeText();
        StartOffset = std::clamp(StartOffset, 0, int(whole.size()));
        EndOffset = EndOffset < 0 ? int(whole.size()) : std::clamp(EndOffset, 0, int(whole.size()));
        return EndOffset > StartOffset ? whole.mid(StartOffset, EndOffset - StartOffset)
                                       : QString();
    }
    int characterCount() const override { return int(WholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One run over the whole text, with no attributes.
    QString attributes(int, int* StartOffset, int* EndOffset) const override {
        *StartOffset = 0;
        *EndOffset = characterCount();
        return {};
    }

    // --- QAccessibleActionInterface: a cell that can be current offers to
    // become it.
    QStringList actionNames() const override {
        // Only a focusable cell, that is a valid data cell outside the fixed lines, lists the
        // set-focus action.
        return state().focusable ? QStringList{setFocusAction()} : QStringList{};
    }
    // The action is checked against the same conditions as actionNames; the grid takes the focus
    // first, then FocusCell moves its current cell.
    void doAction(const QString& Name) override {
        if (Name != setFocusAction() || !isValid() || !state().focusable) return;
        if (!FGrid->IsActiveControl()) FGrid->setFocus(Qt::OtherFocusReason);
        FGrid->FocusCell(FCol, FRow, true);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool IsHeader() const { return FGrid && IsHeaderCell(FGrid->AccessLayout(), FCol, FRow); }
    QString WholeText() const { return isValid() ? FGrid->CellAccess(FCol, FRow).Text : QString(); }
    // Qt's interface of the grid is the table the factory makes for it; nullptr once the grid is
    // gone.
    QAccessibleInterface* Table() const {
        return FGrid ? QAccessible::queryAccessibleInterface(FGrid.data()) : nullptr;
    }
    QList<QAccessibleInterface*> Headers(bool Rows) const;

    QPointer<TCustomDrawGrid> FGrid;
    const int FCol;
    const int FRow;
};

// The grid: a table of its cells, then the in-place editor while it shows.
class TGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The grid widget itself is the table; its interface lives as long as Qt keeps the widget's.
    explicit TGridAccessible(TCustomDrawGrid* Grid) : QAccessibleWidget(Grid, QAccessible::Table) {}
    // The cell interfaces made by Cell are deleted with the table.
    ~TGridAccessible() override { DropCells(); }

    TCustomDrawGrid* Grid() const { return static_cast<TCustomDrawGrid*>(widget()); }

    // The interface of a grid cell, made when first asked for and kept
    // until the cells change as a whole; nullptr outside the grid.
    QAccessibleInterface* Cell(int ACol, int ARow) const {
        if (!InGrid(*Grid(), ACol, ARow)) return nullptr;
        // Row in the high 32 bits, column in the low: (column 2, row 3) packs to 3 << 32 | 2,
        // unique for every cell of the grid.
        const quint64 key = (quint64(quint32(ARow)) << 32) | quint32(ACol);
        if (const auto it = FCells.constFind(key); it != FCells.cend())
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*it)) return cell;
        auto* cell = new TGridCellAccessible(Grid(), ACol, ARow);
        // Once registered, the interface is Qt's; only its id is kept here.
        FCells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    // --- QAccessibleInterface
    int childCount() const override { return CellChildCount(*Grid()) + (ShownEditor() ? 1 : 0); }
    QAccessibleInterface* child(int Index) const override {
        const TCustomDrawGrid& g = *Grid();
        const int cells = CellChildCount(g);
        if (Index < 0) return nullptr;
        // Child 17 of a 5-column grid is cell (2, 3).
        if (Index < cells) return Cell(Index % g.ColCount(), Index / g.ColCount());
        if (Index == cells && ShownEditor())
            return QAccessible::queryAccessibleInterface(ShownEditor());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        if (!Child) return -1;
        // The editor is recognised by its widget; a cell only when it is a valid cell of this same
        // grid.
        if (Child->object() && Child->object() == ShownEditor()) return CellChildCount(*Grid());
        const auto* cell = dynamic_cast<const TGridCellAccessible*>(Child);
        if (!cell || cell->Grid() != Grid() || !cell->isValid()) return -1;
        return CellChildIndex(*Grid(), cell->GridCol(), cell->GridRow());
    }
    // The editor is tested first because it lies over a cell; points outside the viewport give no
    // child, and MouseCoord reports X < 0 where no cell is hit.
    QAccessibleInterface* childAt(int X, int Y) const override {
        TCustomDrawGrid* g = Grid();
        const QPoint p = g->viewport()->mapFromGlobal(QPoint(X, Y));
        if (TInplaceEdit* editor = ShownEditor(); editor && editor->geometry().contains(p))
            return QAccessible::queryAccessibleInterface(editor);
        if (!g->viewport()->rect().contains(p)) return nullptr;
        const TGridCoord c = g->MouseCoord(p.x(), p.y());
        return c.X < 0 ? nullptr : Cell(c.X, c.Y);
    }
    // No focus child unless the grid is the active control; the editor while it holds the focus,
    // otherwise the current cell.
    QAccessibleInterface* focusChild() const override {
        TCustomDrawGrid* g = Grid();
        if (!g->IsActiveControl()) return nullptr;
        if (TInplaceEdit* editor = ShownEditor(); editor && editor->hasFocus())
            return QAccessible::queryAccessibleInterface(editor);
        return Cell(g->Col(), g->Row());
    }
    void* interface_cast(QAccessible::InterfaceType T) override {
        if (T == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(T);
    }

    // --- QAccessibleTableInterface: rows and columns without the headers
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Table coordinates exclude headers, so they are shifted by the header counts to reach grid
    // coordinates.
    QAccessibleInterface* cellAt(int Row, int Column) const override {
        if (Row < 0 || Column < 0 || Row >= rowCount() || Column >= columnCount()) return nullptr;
        return Cell(Column + HeaderCols(), Row + HeaderRows());
    }
    // Counted in 64 bits and capped at INT_MAX; a clipped selection that holds no data cell (Right
    // < Left or Bottom < Top) counts 0.
    int selectedCellCount() const override {
        const TGridRect s = DataSelection();
        return s.Right < s.Left || s.Bottom < s.Top
                   ? 0
                   : int(std::min<qint64>(qint64(s.Right - s.Left + 1) * (s.Bottom - s.Top + 1),
                                          INT_MAX));
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const TGridRect s = DataSelection();
        for (int r = s.Top; r <= s.Bottom; ++r)
            for (int c = s.Left; c <= s.Right; ++c)
                if (QAccessibleInterface* cell = Cell(c, r)) cells << cell;
        return cells;
    }
    // The header texts over the column, joined by ", "; row 0 only gives HeaderTextsOf a
    // coordinate inside the grid.
    QString columnDescription(int Column) const override {
        return HeaderTextsOf(Column + HeaderCols(), HeaderRows() > 0 ? 0 : -1, false);
    }
    QString rowDescription(int Row) const override {
        return HeaderTextsOf(HeaderCols() > 0 ? 0 : -1, Row + HeaderRows(), true);
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return std::max(0, Grid()->ColCount() - HeaderCols()); }
    int rowCount() const override { return std::max(0, Grid()->RowCount() - HeaderRows()); }
    QList<int> selectedColumns() const override {
        QList<int> columns;
        const TGridRect s = DataSelection();
        // A column counts as selected only when the data selection spans every data row, e.g. with
        // 1 header row in 10 rows, selection rows 1..9 over grid columns 2..3 and one header
        // column gives table columns 1 and 2.
        if (s.Top == HeaderRows() && s.Bottom == Grid()->RowCount() - 1)
            for (int c = s.Left; c <= s.Right; ++c)
                columns << c - HeaderCols();
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        const TGridRect s = DataSelection();
        // Likewise a row counts only when the selection spans every data column.
        if (s.Left == HeaderCols() && s.Right == Grid()->ColCount() - 1)
            for (int r = s.Top; r <= s.Bottom; ++r)
                rows << r - HeaderRows();
        return rows;
    }
    bool isColumnSelected(int Column) const override { return selectedColumns().contains(Column); }
    bool isRowSelected(int Row) const override { return selectedRows().contains(Row); }
    // Selecting a row (column) makes its cell in the current column (row)
    // the current cell, as a click there would.
    bool selectRow(int Row) override {
        if (Row < 0 || Row >= rowCount()) return false;
        // The focus move goes through FocusCell, the same path as the set-focus action of a cell.
        return Grid()->FocusCell(Grid()->Col(), Row + HeaderRows(), true);
    }
    bool selectColumn(int Column) override {
        if (Column < 0 || Column >= columnCount()) return false;
        return Grid()->FocusCell(Column + HeaderCols(), Grid()->Row(), true);
    }
    // Single rows and columns cannot be taken out of the selection; both calls refuse.
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // After a reset cell coordinates may no longer exist, so all cached cell interfaces are
    // deleted and made again when asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

private:
    int HeaderRows() const {
        // Clamped to 0 .. RowCount, so header counts larger than the grid never make rowCount
        // negative or shift cellAt outside.
        return std::clamp(Grid()->AccessLayout().HeaderRows, 0, Grid()->RowCount());
    }
    int HeaderCols() const {
        return std::clamp(Grid()->AccessLayout().HeaderCols, 0, Grid()->ColCount());
    }
    TInplaceEdit* ShownEditor() const {
        TInplaceEdit* editor = Grid()->InplaceEditor();
        return editor && editor->isVisible() ? editor : nullptr;
    }
    // The selection's data cells (an empty block when it holds none).
    TGridRect DataSelection() const {
        // Clipped to data cells: with one header column, a selection starting at column 0 starts
        // at column 1 here.
        TGridRect s = Grid()->Selection();
        s.Left = std::max(s.Left, HeaderCols());
        s.Top = std::max(s.Top, HeaderRows());
        s.Right = std::min(s.Right, Grid()->ColCount() - 1);
        s.Bottom = std::min(s.Bottom, Grid()->RowCount() - 1);
        return s;
    }
    // The texts of the headers of a grid column (row); -1 (for the other
    // coordinate) when it has none.
    QString HeaderTextsOf(int ACol, int ARow, bool Rows) const {
        // Neither a column nor a row given, so no headers.
        if (ACol < 0 && ARow < 0) return {};
        QStringList texts;
        for (const TGridCoord c :
             HeaderCellsOf(*Grid(), std::max(ACol, 0), std::max(ARow, 0), Rows)) {
            // Header cells are checked against the grid before their text is read.
            if (!InGrid(*Grid(), c.X, c.Y)) continue;
            const QString text = ShownTextStart(Grid()->CellAccess(c.X, c.Y).Text);
            if (!text.isEmpty()) texts << text;
        }
        return texts.join(QStringLiteral(", "));
    }
    void DropCells() {
        // The ids are copied out and the map emptied before Qt deletes each interface, so nothing
        // later finds a deleted id here.
        const auto ids = FCells.values();
        FCells.clear();
        for (const QAccessible::Id id : ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Filled lazily by the const Cell, hence mutable; holds ids, not pointers, because Qt owns the
    // interfaces.
    mutable QHash<quint64, QAccessible::Id> FCells;
};

QList<QAccessibleInterface*> TGridCellAccessible::Headers(bool Rows) const {
    QList<QAccessibleInterface*> headers;
    // Header cells list no headers of their own.
    if (!isValid() || IsHeader()) return headers;
    // The grid's interface is cast back to this table to reach its cell cache, so header cells are
    // the same interfaces the table gives out.
    auto* table = dynamic_cast<TGridAccessible*>(Table());
    if (!table) return headers;
    for (const TGridCoord c : HeaderCellsOf(*FGrid, FCol, FRow, Rows))
        if (QAccessibleInterface* cell = table->Cell(c.X, c.Y)) headers << cell;
    return headers;
}

QAccessibleInterface* GridFactory(const QString& ClassName, QObject* Object) {
    // A grid without a meta-object of its own is asked for as its base.
    if (ClassName != QLatin1String("QAbstractScrollArea")) return nullptr;
    // Other scroll areas get nullptr, which leaves them to Qt's own interfaces.
    auto* grid = dynamic_cast<TCustomDrawGrid*>(Object);
    return grid ? new TGridAccessible(grid) : nullptr;
}

} // namespace

void InstallGridAccessibility() {
    // std::call_once installs the factory a single time, even when grids are built on several
    // threads at once.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(&GridFactory); });
}

void SetGridAccessibleEventSpy(TGridAccessibleEventSpy Spy) {
    GEventSpy = Spy;
}

// --- The grid's side ----------------------------------------------------------------

TGridAccessLayout TCustomDrawGrid::AccessLayout() const {
    // The fixed rows and columns are the headers; every other field keeps its default.
    TGridAccessLayout l;
    l.HeaderRows = FixedRows();
    l.HeaderCols = FixedCols();
    return l;
}

TGridCellAccess TCustomDrawGrid::CellAccess(int ACol, int ARow) {
    TGridCellAccess a;
    // While the grid is destroyed or outside it, the cell reads as default: empty text and default
    // flags.
    if (FDestroying || !InGrid(*this, ACol, ARow)) return a;
    a.Text = GetEditText(ACol, ARow);
    // Read-only where the grid does not allow editing or the cell is fixed.
    a.ReadOnly = !FOptions.Contains(TGridOption::goEditing) || IsFixed(ACol, ARow);
    return a;
}

void TCustomDrawGrid::AccessibleCellsChanged() {
    // Nothing is built or sent while no listener exists.
    if (FDestroying || !EventsWanted()) return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    // Qt lets the table hear its reset on its way; a spy gets none of that.
    if (GEventSpy)
        if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this))
            if (QAccessibleTableInterface* t = table->tableInterface()) t->modelChange(&event);
    SendEvent(&event);
    // The reset is followed by the current cell's report.
    AccessibleCurrentMoved();
}

// FAccessCurrent holds the last cell reported; without Force an unchanged cell sends nothing, and
// EnteredGrid forces a report when the focus comes in.
void TCustomDrawGrid::AccessibleCurrentMoved(bool Force) {
    if (FDestroying || !EventsWanted()) return;
    if (!Force && FAccessCurrent == FCurrent) return;
    // Recorded before the focus test, so a move made while the grid is inactive is not reported
    // later without Force.
    FAccessCurrent = FCurrent;
    if (!IsActiveControl() || !InGrid(*this, FCurrent.X, FCurrent.Y)) return;
    const int child = CellChildIndex(*this, FCurrent.X, FCurrent.Y);
    // A cell past an int's child indexes has no index and is not reported.
    if (child < 0) return;
    QAccessibleEvent cell(this, QAccessible::Focus);
    cell.setChild(child);
    SendEvent(&cell);
    // The editor's focus event comes last so the reader's focus ends on the editor.
    if (FInplaceEdit && FInplaceEdit->isVisible() && FInplaceEdit->hasFocus()) {
        QAccessibleEvent editor(FInplaceEdit, QAccessible::Focus);
        SendEvent(&editor);
    }
}

// Runs whether or not a listener exists, so the editor always carries the cell's name.
void TCustomDrawGrid::AccessibleEditorLoaded() {
    if (FDestroying || !FInplaceEdit || !InGrid(*this, FInplaceCol, FInplaceRow)) return;
    const TGridCellAccess a = CellAccess(FInplaceCol, FInplaceRow);
    // The cell's Label names the editor; without one, its header texts do.
    const QString name = a.Label.isEmpty() ? HeaderTexts(*this, FInplaceCol, FInplaceRow) : a.Label;
    // Name and description are only written when they differ, which avoids needless updates on
    // each load.
    if (FInplaceEdit->accessibleName() != name) FInplaceEdit->setAccessibleName(name);
    if (FInplaceEdit->accessibleDescription() != a.Description)
        FInplaceEdit->setAccessibleDescription(a.Description);
}
