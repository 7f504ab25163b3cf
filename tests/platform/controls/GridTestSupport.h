/*
 * The overrides in TTestGrid record or count each hook call and then call the TDrawGrid version,
 * so the grid behaves as it normally would while tests inspect the logs. Two optional callbacks
 * let a test refuse a cell or see a key before the base class handles it. The using-declarations
 * make CalcSizingState and GridState public for assertions. TGridHost builds the window around one
 * grid and must be constructed first, since its constructor creates the grid that the fixtures
 * reference.
 */
#pragma once
// A draw grid for tests: cell texts in a map, every hook call recorded, and
// a host window that has the keyboard focus.

#include "platform/controls/Grids.h"
#include "platform/controls/InplaceEdit.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TTestGrid : public TDrawGrid {
public:
    using TDrawGrid::TDrawGrid;

    // One entry per SetEditText call, appended in call order, so tests can compare both the values
    // and the sequence of stores.
    struct TStore {
        int Col, Row;
        QString Value;
    };

    // Keyed by (column, row). A cell with no entry reads as an empty string. SetEditText writes
    // here too, so a stored value shows up in Text() afterwards.
    std::map<std::pair<int, int>, QString> Cells;
    std::vector<TStore> Stored;
    // Left empty, every cell may be selected; when set, returning false refuses the cell before
    // the base class is asked.
    std::function<bool(int, int)> MaySelect;
    // The same mask is returned for every cell; it is empty unless a test sets it.
    QString Mask;
    int DrawCount = 0;
    // A set, so a row drawn many times appears once; tests check which rows were painted, not how
    // often.
    std::set<int> DrawnRows;
    int WidthChanges = 0;
    // Takes Key by reference, so it can rewrite the key that the base KeyDown then receives.
    std::function<void(int&, TShiftState)> BeforeKeyDown;

    // Uses find rather than operator[], so reading a missing cell does not add an empty entry to
    // Cells.
    QString Text(int ACol, int ARow) const {
        auto it = Cells.find({ACol, ARow});
        return it == Cells.end() ? QString() : it->second;
    }

    using TDrawGrid::CalcSizingState;
    using TDrawGrid::GridState;

protected:
    // A refusal returns before TDrawGrid::SelectCell runs, so the base never sees the refused
    // cell.
    bool SelectCell(int ACol, int ARow) override {
        if (MaySelect && !MaySelect(ACol, ARow)) return false;
        return TDrawGrid::SelectCell(ACol, ARow);
    }
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override {
        ++DrawCount;
        DrawnRows.insert(ARow);
        // The text is inset by two pixels on the left and right and drawn before the base
        // DrawCell, which paints over it.
        Canvas()->drawText(ARect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           Text(ACol, ARow));
        TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
    }
    QString GetEditText(int ACol, int ARow) override { return Text(ACol, ARow); }
    QString GetEditMask(int, int) override { return Mask; }
    // The call is logged and the map updated before the base runs, so a later GetEditText returns
    // the new value.
    void SetEditText(int ACol, int ARow, const QString& Value) override {
        Stored.push_back({ACol, ARow, Value});
        Cells[{ACol, ARow}] = Value;
        TDrawGrid::SetEditText(ACol, ARow, Value);
    }
    void ColWidthsChanged() override {
        ++WidthChanges;
        TDrawGrid::ColWidthsChanged();
    }
    void KeyDown(int& Key, TShiftState Shift) override {
        if (BeforeKeyDown) BeforeKeyDown(Key, Shift);
        TDrawGrid::KeyDown(Key, Shift);
    }
};

// A shown, active window holding one grid that has the focus.
struct TGridHost {
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    TTestGrid* Grid;

    // Zero margins make the grid fill the window. The window is shown and made active, and the
    // constructor waits for it to become active, so that setFocus takes effect. processEvents then
    // lets pending focus and layout events run before the test starts.
    explicit TGridHost(QSize Size = QSize(400, 300)) {
        auto* layout = new QVBoxLayout(Window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        Grid = new TTestGrid(Window.get());
        layout->addWidget(Grid);
        Window->resize(Size);
        Window->show();
        Window->activateWindow();
        (void)QTest::qWaitForWindowActive(Window.get());
        Grid->setFocus();
        QCoreApplication::processEvents();
    }

    // The widget that receives keys: the editor while it is shown.
    QWidget* KeyTarget() const {
        // Falls back to the grid when the application has no focus widget, so key clicks always
        // have a target.
        QWidget* f = QApplication::focusWidget();
        return f ? f : Grid;
    }
    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QTest::keyClick(KeyTarget(), K, M);
    }
    // CellRect is in grid coordinates, so the centre can be passed straight to mouse events on the
    // grid.
    QPoint CellCenter(int ACol, int ARow) const { return Grid->CellRect(ACol, ARow).center(); }
};
