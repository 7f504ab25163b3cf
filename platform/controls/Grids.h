#pragma once
// TCustomDrawGrid: a grid widget that owns no cell data. It keeps counts,
// sizes, the current cell and the selection, scrolls by whole cells, and asks
// its owner (through virtual hooks and On... events) to paint each cell in
// view and to supply and store the text of its in-place editor. A derived
// grid changes behaviour by overriding the hooks; most hooks raise the event
// of the same name when they are not overridden.
//
// Coordinates: X, Y and rectangles are in client (viewport) pixels; columns
// and rows count from 0, fixed ones first.

#include "platform/controls/ControlTypes.h"
#include "platform/controls/GridAxis.h"
#include "platform/runtime/Font.h"
#include "platform/runtime/GridTypes.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <memory>
#include <vector>

class QMenu;
class QPainter;
class TInplaceEdit;

enum class TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum class TGridDrawStateMember { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateMember>;

// What a mouse drag is doing.
enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The control's frame: none, or the desktop's single sunken frame.
enum class TBorderStyle { bsNone, bsSingle };

// Drawing metrics of one axis (columns: horizontal, rows: vertical).
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0; // width of the line after each cell (0 without lines)
    int FixedBoundary = 0;      // pixel where the fixed cells end
    int GridBoundary = 0;       // pixel where the drawn cells end
    int GridExtent = 0;         // client extent of the axis
    int LastFullVisibleCell = 0;
    int FullVisBoundary = 0; // pixel where the last fully visible cell ends
    int FixedCellCount = 0;
    int FirstGridCell = 0; // first scrollable cell shown (LeftCol / TopRow)
    int GridCellCount = 0;
    std::function<int(int Index)> GetExtent; // width or height of a cell
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, const QRect& Rect,
                                          TGridDrawState State)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;
using TSetEditEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const QString& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
// A context menu is asked for at MousePos (client pixels; (-1, -1) when it
// came from the keyboard). Handled := true keeps PopupMenu from showing.
using TContextPopupEvent =
    std::function<void(TObject* Sender, const QPoint& MousePos, bool& Handled)>;
// One notch of the mouse wheel at MousePos (client pixels). Handled := true
// keeps the grid from scrolling.
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, const QPoint& MousePos, bool& Handled)>;

// What assistive technology (a screen reader) learns of one cell; the grid
// asks its CellAccess for it (GridAccessible.h).
struct TGridCellAccess {
    // What the cell shows: its accessible name (and text), whole.
    QString Text;
    // The cell holds a value (of what its row or column names): Text is
    // also its accessible value.
    bool IsValue = false;
    // What the text is about, such as the name of the row whose value the
    // cell holds; the in-place editor's accessible name on this cell. When
    // empty, the texts of the cell's headers stand for it.
    QString Label;
    QString Description;
    bool ReadOnly = false;
    bool Disabled = false;
    // A row (column) with sub-items, open or closed.
    bool Expandable = false;
    bool Expanded = false;
};

// Which lines of the grid title the others for assistive technology. The
// first HeaderRows rows are column headers, the first HeaderCols columns
// row headers; the table's rows and columns are the others. A data column
// NameCol (row NameRow) whose cells name their rows (columns) stands as
// their header too; -1 for none.
struct TGridAccessLayout {
    int HeaderRows = 0;
    int HeaderCols = 0;
    int NameCol = -1;
    int NameRow = -1;
};

class TCustomDrawGrid : public QAbstractScrollArea, public TPersistent {
    friend class TInplaceEdit;

public:
    explicit TCustomDrawGrid(QWidget* Parent = nullptr);
    ~TCustomDrawGrid() override;
    QString ClassName() const override { return QStringLiteral("TCustomDrawGrid"); }

    // --- Counts and sizes -------------------------------------------------
    int ColCount() const { return FCols.Count(); }
    void SetColCount(int Value); // at least 1; lowers FixedCols when needed
    int RowCount() const { return FRows.Count(); }
    void SetRowCount(int Value); // at least 1; lowers FixedRows when needed
    int FixedCols() const { return FCols.Fixed(); }
    // Raises EInvalidOperation for a negative value or one not below ColCount.
    void SetFixedCols(int Value);
    int FixedRows() const { return FRows.Fixed(); }
    void SetFixedRows(int Value);

    int ColWidths(int Index) const { return FCols.Size(Index); } // default outside
    void SetColWidths(int Index, int Value);                     // reports ColWidthsChanged
    int RowHeights(int Index) const { return FRows.Size(Index); }
    void SetRowHeights(int Index, int Value); // reports RowHeightsChanged
    int DefaultColWidth() const { return FCols.DefaultSize(); }
    // Sets every column to Value; reports ColWidthsChanged unless every
    // column had that width already.
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FRows.DefaultSize(); }
    // Sets every row to Value; reports RowHeightsChanged unless every row
    // had that height already.
    void SetDefaultRowHeight(int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    // Sum of all column widths plus lines (rows: heights plus lines).
    int GridWidth() const;
    int GridHeight() const;

    // --- Options and look -------------------------------------------------
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    const TColor& Color() const { return FColor; }
    void SetColor(const TColor& Value);
    const TColor& FixedColor() const { return FFixedColor; }
    void SetFixedColor(const TColor& Value);
    // The control's font; changes reach FontChanged. While ParentFont is
    // true it follows the parent widget's font (the application's font
    // without a parent); setting it, or changing any of its attributes,
    // makes ParentFont false.
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value); // copies
    bool ParentFont() const { return FParentFont; }
    // true takes the parent's font again and follows its later changes.
    void SetParentFont(bool Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    // Cells are always laid out left to right.
    bool UseRightToLeftAlignment() const { return false; }

    // --- Control settings -------------------------------------------------
    TBorderStyle BorderStyle() const;
    void SetBorderStyle(TBorderStyle Value);
    // Reading order of texts the control shows besides its cells (hints);
    // it follows the parent until set.
    Qt::LayoutDirection BiDiMode() const { return layoutDirection(); }
    void SetBiDiMode(Qt::LayoutDirection Value) { setLayoutDirection(Value); }
    // False only once the control was hidden on purpose; a control on a
    // window not shown yet counts as visible.
    bool Visible() const;
    void SetVisible(bool Value) { setVisible(Value); }
    // Place among the parent's child controls in the keyboard focus order
    // (from 0); -1 without a parent. Setting it moves the control there.
    int TabOrder() const;
    void SetTabOrder(int Value);
    // Whether the control's own tool tip shows.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    // The menu shown on a context-menu request (not owned; nullptr: none).
    QMenu* PopupMenu() const;
    void SetPopupMenu(QMenu* Value);

    // --- Current cell, selection, scrolling -------------------------------
    int Col() const { return FCurrent.X; }
    void SetCol(int Value); // through SelectCell
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value); // through SelectCell
    // Moves the current cell through SelectCell; the anchor of a range
    // selection follows when MoveAnchor. Returns whether the cell moved.
    bool FocusCell(int ACol, int ARow, bool MoveAnchor);
    // The selected block: anchor to current cell (whole rows with goRowSelect).
    TGridRect Selection() const;
    // Sets anchor (top-left) and current cell (bottom-right) without asking
    // SelectCell; corners are clamped to the scrollable cells.
    void SetSelection(const TGridRect& Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    // Scrollable rows (columns) wholly in view.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    // --- Geometry ---------------------------------------------------------
    // Rectangle of a cell in client pixels (without its grid lines); empty
    // when the cell is not in view.
    QRect CellRect(int ACol, int ARow) const;
    TGridCoord MouseCoord(int X, int Y) const;
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    int ClientWidth() const;
    int ClientHeight() const;
    void CalcDrawInfo(TGridDrawInfo& DrawInfo) const;

    // --- Repaint ------------------------------------------------------------
    void Invalidate();
    void InvalidateCell(int ACol, int ARow);
    void InvalidateRow(int ARow);
    void InvalidateCol(int ACol);
    // The painter of the cell being drawn; valid only inside DrawCell.
    QPainter* Canvas() const { return FCanvas; }

    // --- In-place editor --------------------------------------------------
    bool EditorMode() const { return FEditorMode; }
    // true shows the editor where it may show; false hides it unless
    // goAlwaysShowEditor.
    void SetEditorMode(bool Value);
    // The editor once created (CreateEditor), else nullptr.
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
    // Is the grid or its editor the focus widget?
    bool IsActiveControl() const;
    // The colour group highlighted cells are painted in: the palette's
    // active highlight while the grid has the focus, its inactive one while
    // the user works elsewhere (as Qt's item views show their selection),
    // so that the current cell shows where the keys go.
    QPalette::ColorGroup HighlightGroup() const;
    // Whether the current cell shows highlighted now; the in-place editor
    // shows its selected text so too. Always in the grid; a derived grid
    // may hide the highlight while it does not have the focus.
    virtual bool CurrentCellHighlighted() const;
    // Repaints the current cell's look after the focus came or went, or
    // after what CurrentCellHighlighted answers changed.
    void RefreshCurrentCellLook();
    // Visible and all its parents visible.
    bool Showing() const { return isVisible(); }
    // True once the control has been shown for the first time.
    bool HandleAllocated() const { return FHandleAllocated; }

    // --- Accessibility (GridAccessible.h) ----------------------------------
    // The grid is a table to assistive technology: its cells with their
    // texts and states, header lines, the current cell as the focused one.
    // By default the fixed rows and columns are the headers.
    virtual TGridAccessLayout AccessLayout() const;
    // A cell as assistive technology reads it. By default its text is the
    // in-place editor's (GetEditText), read-only without goEditing.
    virtual TGridCellAccess CellAccess(int ACol, int ARow);
    // Tells assistive technology that the cells changed as a whole (the
    // counts change it by themselves; a derived grid calls it when its
    // cells came to mean other things).
    void AccessibleCellsChanged();

    // --- Events -------------------------------------------------------------
    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TGetEditEvent OnGetEditText;
    TGetEditEvent OnGetEditMask;
    TSetEditEvent OnSetEditText;
    TMovedEvent OnRowMoved;
    TMovedEvent OnColumnMoved;
    TNotifyEvent OnTopLeftChanged;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnResize;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TContextPopupEvent OnContextPopup;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
    // --- Cells --------------------------------------------------------------
    // May the cell become current? Raises OnSelectCell.
    virtual bool SelectCell(int ACol, int ARow);
    // Paints one cell. The canvas is prepared: font and text colour of the
    // grid, background filled (when DefaultDrawing). Raises OnDrawCell.
    virtual void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState);

    // --- Editing hooks ----------------------------------------------------
    virtual TInplaceEdit* CreateEditor();
    // May the editor show now? (goEditing without goRowSelect, editor mode,
    // and always-shown or the grid has the focus.)
    virtual bool CanEditShow();
    virtual bool CanEditModify();
    virtual bool CanEditAcceptKey(QChar Key);
    virtual QString GetEditText(int ACol, int ARow);                    // raises OnGetEditText
    virtual QString GetEditMask(int ACol, int ARow);                    // raises OnGetEditMask
    virtual void SetEditText(int ACol, int ARow, const QString& Value); // OnSetEditText
    // Longest text the editor takes; 0 for no limit.
    virtual int GetEditLimit();
    virtual TEditStyle GetEditStyle(int ACol, int ARow);

public:
    // Shows the editor on the current cell (when CanEditShow allows).
    void ShowEditor();
    // Hands the editor's text back and hides it.
    void HideEditor();
    // Reloads the editor's text from the current cell.
    void InvalidateEditor();
    // Shows, moves or reloads the editor to match the current cell.
    void UpdateEditor();

protected:
    // --- Rows and columns -------------------------------------------------
    // Removes a row / column (its size goes with it) and lowers the count.
    // The last row (column) stays, with the default size.
    virtual void DeleteRow(int ARow);
    virtual void DeleteColumn(int ACol);
    // Moves a row's (column's) size to a new index, then RowMoved
    // (ColumnMoved); the current cell and the anchor stay on their cells.
    void MoveRow(int FromIndex, int ToIndex);
    void MoveColumn(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);    // raises OnRowMoved
    virtual void ColumnMoved(int FromIndex, int ToIndex); // raises OnColumnMoved

    // --- Notifications ----------------------------------------------------
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void TopLeftChanged(); // raises OnTopLeftChanged
    virtual void Resize();         // raises OnResize
    // The control was shown or hidden (Showing() tells which).
    virtual void ShowingChanged();
    // Runs once, when the control is first shown (before ShowingChanged).
    virtual void CreateWnd();
    virtual void FontChanged();
    virtual void DoEnter();  // raises OnEnter
    virtual void DoExit();   // raises OnExit; hides the editor unless always shown
    virtual void Click();    // raises OnClick
    virtual void DblClick(); // raises OnDblClick

    // --- Input --------------------------------------------------------------
    // Navigation keys; raises OnKeyDown first. Setting Key to 0 stops it.
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyUp(int& Key, TShiftState Shift);
    // Typed characters; starts editing with goEditing. Raises OnKeyPress.
    virtual void KeyPress(QChar& Key);
    // Focus, sizing, moving and cell selection; raises OnMouseDown. The
    // second press of a double click arrives with ssDouble after DblClick.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseLeave();
    // A context menu is asked for: raises OnContextPopup, then shows
    // PopupMenu unless handled (Handled is then true).
    virtual void DoContextPopup(const QPoint& MousePos, bool& Handled);
    // One notch of the wheel towards the user (Down) or away from the user
    // (Up); raise their events. True when handled: the grid does not scroll.
    virtual bool DoMouseWheelDown(TShiftState Shift, const QPoint& MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, const QPoint& MousePos);
    // Which border (if any) lies under the pointer, for sizing drags.
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                 int& SizingOfs, TGridDrawInfo& FixedInfo);
    // The border test along one axis at pixel Pos: finds the cell whose
    // trailing border lies within a grab zone around Pos. Returns whether
    // one did (State := NewState, Index, SizingPos, SizingOfs filled).
    static bool CalcAxisSizingState(const TGridAxisDrawInfo& AxisInfo, int Pos, TGridState NewState,
                                    TGridState& State, int& Index, int& SizingPos, int& SizingOfs);
    TGridState GridState() const { return FGridState; }

    // Moves the current cell; the common path of keys, mouse and FocusCell.
    bool MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    // Scrolls so that the current cell is in view.
    void ClampInView();
    // Moves the editor's text back into the cell it edits.
    void UpdateText();

    // Qt plumbing.
    bool event(QEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize viewportSizeHint() const override;

private:
    void Paint(QPainter& Painter, const QRect& Dirty);
    void DrawLines(QPainter& Painter, const TGridDrawInfo& Info);
    void CalcAxis(TGridAxisDrawInfo& A, bool Horz) const;
    // Pixel start of a cell along an axis, or -1 when it is out of view.
    int CellStart(bool Horz, int Index) const;
    int MaxTopLeft(bool Horz) const;
    void MoveTopLeft(int ALeft, int ATop);
    void UpdateScrollRange();
    void SizeChanged(); // counts or sizes changed: clamp, scroll, repaint
    void ClampCurrent();
    void HideEdit();
    void UpdateEdit();
    void PlaceEditor();
    void EnteredGrid();
    void LeftGrid(QWidget* NewFocus, Qt::FocusReason Reason);
    void FocusNextControl(bool Forward);
    // Key events of the grid: KeyDown, then KeyPress for typed text.
    // Returns whether the key was used.
    bool DispatchKey(QKeyEvent* Event);
    bool IsGridKey(int Key) const;
    // The steps of KeyDown: where a key moves the current cell (and the top
    // row for a page), and whether the anchor of the selection follows.
    struct TKeyMove {
        TGridCoord Target;
        int NewTop;
        bool MoveAnchor;
    };
    // Return, Escape and F2 act on the in-place editor; false for others.
    bool EditorKeyDown(int Key);
    // Arrows, pages, Home and End; false for other keys.
    bool NavigationKeyMove(int Key, TShiftState Shift, TKeyMove& Move);
    // Tab and Shift+Tab within the grid (goTabs); false when the key leaves
    // the grid or is the window system's.
    bool TabKeyMove(TShiftState Shift, TKeyMove& Move);
    void ApplyKeyMove(TKeyMove Move);
    void PaintCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect);
    void EndDrag(bool Apply);
    void PlaceEditorIfShown();
    void HideEditorWidget();
    bool IsFixed(int ACol, int ARow) const { return ACol < FCols.Fixed() || ARow < FRows.Fixed(); }
    int LineWidth(bool Horz) const;
    // The columns (Horz) or the rows, and the one way to change either.
    TGridAxis& Axis(bool Horz) { return Horz ? FCols : FRows; }
    const TGridAxis& Axis(bool Horz) const { return Horz ? FCols : FRows; }
    int Extent(bool Horz, int Index) const { return Axis(Horz).Size(Index); }
    void SetAxisCount(bool Horz, int Value);
    void SetAxisFixed(bool Horz, int Value);
    void SetAxisSize(bool Horz, int Index, int Value);
    void SetAxisDefaultSize(bool Horz, int Value);
    void AxisSizesChanged(bool Horz); // ColWidthsChanged or RowHeightsChanged
    void DeleteAxisCell(bool Horz, int Index);
    // Returns false (and changes nothing) when FromIndex == ToIndex.
    bool MoveAxisCell(bool Horz, int FromIndex, int ToIndex);
    void ShowEditorChar(QChar Ch);
    // Font plumbing: a change of Font, a change of the widget's font (from
    // the parent or through QWidget::setFont), and the two copies between
    // Font and the widget's font.
    void FontObjectChanged();
    void WidgetFontChanged();
    void ApplyOwnFont();
    void TakeWidgetFont();
    // Accessibility (GridAccessible.cpp): the current cell as the focused
    // one, once it moved (Force: also where it is); the in-place editor's
    // name and description after it loaded a cell.
    void AccessibleCurrentMoved(bool Force = false);
    void AccessibleEditorLoaded();

    TGridAxis FCols{5, 1, 64};
    TGridAxis FRows{5, 1, 24};
    int FGridLineWidth = 1;
    TGridOptions FOptions;
    TColor FColor;
    TColor FFixedColor;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    int FSyncingFont = 0; // > 0 while Font and the widget's font are matched
    bool FShowHint = true;
    QPointer<QMenu> FPopupMenu;
    bool FDefaultDrawing = true;
    TScrollStyle FScrollBars = TScrollStyle::ssBoth;

    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridCoord FTopLeft{1, 1};

    TInplaceEdit* FInplaceEdit = nullptr;
    bool FEditorMode = false;
    int FInplaceCol = -1;
    int FInplaceRow = -1;

    TGridState FGridState = TGridState::gsNormal;
    int FSizingIndex = -1;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    int FMoveIndex = -1;
    int FMovePos = -1;

    QPainter* FCanvas = nullptr;
    bool FHandleAllocated = false;
    bool FFocusInside = false; // the focus is on the grid or its editor
    bool FDestroying = false;
    int FUpdatingScroll = 0;
    int FClientResize = 0; // > 0 while the viewport's resize is handled
    int FFocusToGrid = 0;  // > 0 while the focus moves from the editor to the grid
    // The current cell last told to assistive technology.
    TGridCoord FAccessCurrent;
};

// The grid as a control to place on a form: all behaviour comes from
// TCustomDrawGrid and its events.
class TDrawGrid : public TCustomDrawGrid {
public:
    using TCustomDrawGrid::TCustomDrawGrid;
    QString ClassName() const override { return QStringLiteral("TDrawGrid"); }
};
