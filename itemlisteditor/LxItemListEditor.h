#pragma once
// The item list editor: a draw grid that shows a tree of items (TLxItemProp)
// as rows, one item per row (or per column when transposed), the name in the
// first column and the values in the columns after it.
//
// TLxCustomItemListEditor holds all state and behaviour; TLxItemListEditor is
// the component placed on forms. Include this header to use the component:
// it brings the item model and the line view with it.
//
// The implementation is split by concern:
//   LxItemListEditor.cpp   construction, destruction, settings and storage
//   LxEditorRows.cpp       the row map's reports and refresh, logical view
//   LxEditorGeometry.cpp   columns, titles, orientation, sizing borders
//   LxEditorPaint.cpp      cell painting and fonts
//   LxEditorHints.cpp      item hints
//   LxEditorEditing.cpp    cell editing and validation
//   LxEditorKeys.cpp       keyboard and mouse commands
//   LxEditorFind.cpp       finding items by text, selecting an item's row
//   LxEditorAccess.cpp     the cells as assistive technology reads them

#include "itemlisteditor/model/LxItemFind.h"
#include "itemlisteditor/model/LxItemOwner.h"
#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemStrings.h"
#include "itemlisteditor/model/LxRowMap.h"
#include "itemlisteditor/model/LxTypes.h"
#include "platform/controls/Grids.h"
#include "support/LxDeltaFont.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class TLxHintWindow;
class TLxInplaceEditList;
class TLxUserChangeListener;
class TPicture;
class TStoreNode;
template <typename C> class TStoredSettings;

// Lets the editor's owner change or suppress (empty text) an item's hint.
using TLxOnShowHintsEvent =
    std::function<void(TObject* Sender, TLxItemProp* Item, QString& HintString)>;

// How an item's row is drawn beyond its fonts: Strong draws its name bold,
// Dimmed its name and values in the disabled text colour. A program that
// marks rows by what they are (the sections of a file) says so here
// instead of giving each item a font of its own, which sub-items follow.
struct TLxRowLook {
    bool Strong = false;
    bool Dimmed = false;
};

// One grid cell in orientation-independent terms: Col and Row are the cell,
// CurCol and CurRow the current cell; logical column 0 is the name column.
struct TLxLogicalCell {
    int Col = 0;
    int Row = 0;
    int CurCol = 0;
    int CurRow = 0;
    int FixedCols = 0;
    int FixedRows = 0;
    int ColCount = 0;
    int RowCount = 0;
};

// What a derived editor may use: the public interface, and the protected
// hooks below (virtual steps it may override, each documented where it is
// declared, and the grid's hooks). The state and the internal steps are
// private: the lists and the row-update lock keep invariants that only the
// editor's own steps maintain (see LxRowMap.h).
class TLxCustomItemListEditor : public TCustomDrawGrid, public TLxItemOwner {
    // The in-place editor asks the grid for a cell's edit style, expression
    // and value font, stores and validates its text and passes keys on.
    friend class TLxInplaceEditList;

public:
    explicit TLxCustomItemListEditor(QWidget* Parent = nullptr);
    ~TLxCustomItemListEditor() override;
    QString ClassName() const override { return QStringLiteral("TLxCustomItemListEditor"); }

    // The object that raises the component's events (their Sender).
    TObject* Object() override { return this; }
    TObject* Self() { return this; }

    // --- The item tree ----------------------------------------------------
    TLxItemProps* Items() const override { return FItems.get(); }
    // Copies the given collection into the editor's own.
    void SetItems(const TLxItemProps* Value);
    // The tree as FullName=Value lines; assigning replaces all items.
    TLxItemStrings* Strings() const { return FStrings.get(); }
    void SetStrings(const TStrings* Value);
    // All items in pre-order, hidden ones included.
    int AllItemCount() const override { return FRowMap.AllItemCount(); }
    TLxItemProp* AllItems(int Index) const override;
    // The items on data rows; entry i shows in logical data row i.
    int VisibleItemCount() const override { return FRowMap.VisibleItemCount(); }
    TLxItemProp* VisibleItems(int Index) const override;
    bool Sorted() const;
    void SetSorted(bool Value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    QString PathDelimiter() const override { return FPathDelimiter; }
    void SetPathDelimiter(const QString& Value) { FPathDelimiter = Value; }

    // --- Settings -----------------------------------------------------------
    TILEDisplayOptions DisplayOptions() const override { return FDisplayOptions; }
    virtual void SetDisplayOptions(TILEDisplayOptions Value);
    TILEPropOptions PropertyOptions() const override { return FPropertyOptions; }
    void SetPropertyOptions(TILEPropOptions Value);
    bool ArrangeByCategory() const override { return FArrangeByCategory; }
    virtual void SetArrangeByCategory(bool Value);
    // The grid's column count; setting it refits the columns.
    int ColCount() const { return TCustomDrawGrid::ColCount(); }
    void SetColCount(int Value);
    TLxGridOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TLxGridOrientation Value);
    TStringList* TitleCaptions() const { return FTitleCaptions.get(); }
    void SetTitleCaptions(const TStrings* Value);
    int DropDownRows() const { return FDropDownRows; }
    // Values below 1 are ignored.
    void SetDropDownRows(int Value);
    int Indent() const { return FIndent; }
    // Negative values are ignored.
    void SetIndent(int Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool DeleteBlanks() const { return FDeleteBlanks; }
    void SetDeleteBlanks(bool Value) { FDeleteBlanks = Value; }
    TGridShowHints ShowItemHintStyle() const { return FShowItemHintStyle; }
    void SetShowItemHintStyle(TGridShowHints Value) { FShowItemHintStyle = Value; }
    TLxHintWindow* HintWindow() const { return FHintWindow.get(); }

    // --- Fonts and glyphs -------------------------------------------------
    TFont* Font() const override { return TCustomDrawGrid::Font(); }
    TLxCustomDeltaFont* ValueFont() const override { return FValueFont.get(); }
    void SetValueFont(const TFont* Value);
    TLxCustomDeltaFont* CategoryFont() const override { return FCategoryFont.get(); }
    void SetCategoryFont(const TFont* Value);
    TLxCustomDeltaFont* TitleCaptionFont() const { return FTitleCaptionFont.get(); }
    void SetTitleCaptionFont(const TFont* Value);
    TPicture* PlusGlyph() const { return FPlusGlyph.get(); }
    void SetPlusGlyph(const TPicture* Value);
    TPicture* MinusGlyph() const { return FMinusGlyph.get(); }
    void SetMinusGlyph(const TPicture* Value);

    // --- Logical view -------------------------------------------------------
    int GetLogical(TLxLogicalValue Which) const override;
    void SetLogical(TLxLogicalValue Which, int Value);
    TLxLogicalCell LogicalCell(int ACol, int ARow) const;
    bool IsValueColumn(int ACol, int ARow) const;

    // --- Row map ------------------------------------------------------------
    virtual TLxItemProp* ItemAtCell(int ACol, int ARow, bool SkipFixed) const;
    virtual QString GetCellText(int ACol, int ARow) const;
    virtual void SetCellText(int ACol, int ARow, const QString& Text);
    // Locale-aware, case-sensitive only with CaseSensitive. A derived editor
    // that compares by another rule also returns false from
    // CompareNamesByLocale, so that the collections stop using their index.
    int CompareNames(const QString& S1, const QString& S2) const override;
    virtual void FullCollapse();
    virtual void FullExpand();
    int IndexOfAllItem(const TLxItemProp* Item) const override;
    int IndexOfVisibleItem(const TLxItemProp* Item) const override;

    // --- Categories ---------------------------------------------------------
    // The category item under which Item belongs when named PropName.
    TLxItemProp* Categorize(TLxItemProp* Item, const QString& PropName) override;
    TLxItemProp* FindOrAddCategory(TLxItemProps* Collection, const QString& Name);
    virtual void CategorizeItem(TLxItemProp* Item, const TStrings* Lines, bool Copy);
    virtual void CategorizeItems(TLxItemProps* Collection, const TStrings* Lines, bool Copy);
    // First line from Start on whose name part equals Name; -1 if none.
    int IndexOfNameFrom(const TStrings* Lines, int Start, const QString& Name) const;

    // --- Row-update lock -----------------------------------------------------
    bool RowUpdateLocked() const override { return FRowUpdateLock > 0; }

    // --- Painting -------------------------------------------------------------
    bool IsGridFocused() const;
    // Hidden while the grid does not have the focus, with HideSelection.
    bool CurrentCellHighlighted() const override;
    void InvalidateAll() override;
    void InvalidateItem(TLxItemProp* Item) override;

    // --- Hints ----------------------------------------------------------------
    QPoint LastHintPoint() const { return FLastHintPoint; }

    // --- Stored settings --------------------------------------------------------
    // Writes the published settings that differ from their stored defaults.
    virtual void WriteSettings(TStoreNode& Node) const;
    // Runs the setters of the settings present in Node, in the loading state.
    virtual void ReadSettings(const TStoreNode& Node);
    QString SettingsText() const;
    void LoadSettingsText(const QString& Text);
    // True while stored settings are being read.
    bool IsLoading() const { return FLoading; }
    // True from the start of destruction.
    bool IsDestroying() const { return FDestroying; }
    // Whether destroying the component frees its item tree (true unless
    // set). A program that is about to end may turn it off once its window
    // has closed: the operating system takes the memory back at once,
    // where freeing a million items one by one takes a noticeable moment.
    // The tree is then left allocated, still referenced (so leak checkers
    // see it as kept), and never touched again.
    bool FreeItemsOnDestroy() const { return FFreeItemsOnDestroy; }
    void SetFreeItemsOnDestroy(bool Value) { FFreeItemsOnDestroy = Value; }

    // --- Events -----------------------------------------------------------------
    TLxGetCategoryEvent OnCategorize;
    TNotifyEvent OnEditButtonClick;
    TLxGetPickListEvent OnGetPickList;
    TLxOnShowHintsEvent OnShowHints;
    TLxOnValidateEvent OnValidate;
    // Asked before Item's value is edited in a cell: ReadOnly true keeps
    // the value as it is there (the item's name and its other cells are
    // not affected). A program whose values of some items go nowhere (the
    // rows of sections and groups of a file that keeps its layout) says so.
    std::function<void(TObject* Sender, TLxItemProp* Item, bool& ReadOnly)> OnGetValueReadOnly;
    // Asked when a row's cells are drawn (see TLxRowLook).
    std::function<void(TObject* Sender, TLxItemProp* Item, TLxRowLook& Look)> OnGetRowLook;
    // Asked for the edit style of Item's value cell when the item's own is
    // the simple one: a program that edits some values in a dialog of its
    // own (a value over several lines) gives them the ellipsis button.
    std::function<void(TObject* Sender, TLxItemProp* Item, TEditStyle& Style)> OnGetValueEditStyle;
    // Asked where a row added with Insert, or with Down on the last row,
    // goes: Into and Index come set to the editor's own place (Into the top
    // collection; Index -1 appends) and may be changed to any collection of
    // the tree. Current is the current row's item, nullptr without one.
    std::function<void(TObject* Sender, TLxItemProp* Current, bool Append, TLxItemProps*& Into,
                       int& Index)>
        OnGetNewRowPlace;
    const TLxOnValidateEvent& OnValidateHandler() const override { return OnValidate; }

    // --- Editing (LxEditorEditing.cpp, LxEditorKeys.cpp) ---------------------
    TLxItemProp* CurrentItem() const override;
    // The item of a data row (an integer key) or of a Name=Value text; with
    // Force a missing row item is made.
    virtual TLxItemProp* FindRowItem(const TLxItemKey& Index, bool Force);
    // Stores an edited cell text as the in-place editor does when it is left.
    void StoreEditText(int ACol, int ARow, const QString& Value);
    TLxInplaceEditList* InplaceEdit() const { return FInplaceEdit; }

    // --- Changes by the user (LxUserChanges.h) ------------------------------
    // Hears what the user changes through the grid (edited cells, rows added
    // and deleted), e.g. an undo history; nullptr for none. What the program
    // changes itself is never reported as the user's.
    TLxUserChangeListener* UserChangeListener() const { return FUserChanges; }
    void SetUserChangeListener(TLxUserChangeListener* Listener) { FUserChanges = Listener; }
    // Makes Item's cell in logical column Column (-1: the current column)
    // the current cell, expanding the items above it, so that a change made
    // to Item from outside the grid is seen. Leaving a blank row this way
    // does not remove it.
    void GoToItem(TLxItemProp* Item, int Column);
    // --- Finding (LxEditorFind.cpp) ---------------------------------------------
    // The item whose full name or value contains Text, ignoring case: the
    // next one after From in tree order (before it with fdBackward; From
    // itself first with IncludeFrom), wrapping around at the ends. Collapsed
    // parts of the tree are searched too; items that cannot show are not
    // (see LxItemFind.h). Without From the search starts at the first item
    // (the last, backwards).
    TLxFindResult FindItemText(const QString& Text, const TLxItemProp* From,
                               TLxFindDirection Direction = TLxFindDirection::fdForward,
                               bool IncludeFrom = false) const;
    // Makes Item's row the current row: expands its collapsed ancestors and
    // scrolls the row into view; the current column stays. False when Item
    // cannot have a row here (it or an ancestor cannot show) or the grid
    // refused the move.
    bool SelectItem(TLxItemProp* Item);

    // --- Accessibility (LxEditorAccess.cpp) ----------------------------------
    // The grid's table for assistive technology (GridAccessible.h): the
    // title line is the header (column titles; row titles when
    // transposed), the name cells title their rows (columns). A name cell's
    // text is its accessible name; a value cell's text is its name and its
    // value, labelled by its item's name. States follow the editing rules
    // (read-only: a read-only item, a value OnGetValueReadOnly keeps, a
    // name without propEdit or in a fixed line, a grid without editing),
    // disabled items, and items with sub-items that show, expanded or not.
    TGridAccessLayout AccessLayout() const override;
    TGridCellAccess CellAccess(int ACol, int ARow) override;

protected:
    // --- Overridable steps --------------------------------------------------
    // Runs right after Items is created; does nothing here.
    virtual void ItemsCreated() {}
    // The font the delta fonts (value, category, title) are based on.
    virtual TFont* GetBaseFont() const { return Font(); }
    // Run after the value, title-caption or category font changed: they
    // pass the change on to the items and repaint.
    virtual void ValueFontChanged();
    virtual void TitleCaptionFontChanged();
    virtual void CategoryFontChanged();
    // Run after the title captions or the orientation changed.
    virtual void TitleCaptionsChanged();
    virtual void OrientationChanged();
    // The hint of Item in cell (ACol, ARow), before OnShowHints sees it; of
    // a long text its start (ShownTextStart) and an ellipsis.
    virtual void GetItemHint(TLxItemProp* Item, int ACol, int ARow, QString& HintString);
    // Brings the rows of Item's subtree in step after Item joined the tree
    // (the recursive part of ItemShowStateChanged); ParentShown tells
    // whether Item's parent has a row.
    virtual void UpdateItemRows(TLxItemProp* Item, bool ParentShown);
    // Logical row count := fixed rows + shown items (at least one row).
    virtual void UpdateRowCount();
    // Full refill of the lists; a derived editor whose rule for shown items
    // changed rebuilds the rows with RebuildVisibleItems.
    void RebuildAllItems();
    void RebuildVisibleItems();
    // The row-update lock: while held, changes of the rows neither set the
    // row count nor repaint; the row count follows when the last one ends.
    virtual void BeginRowUpdate();
    virtual void EndRowUpdate();
    // Row count, repaint and in-place editor reload, unless locked.
    virtual void RefreshRows();
    // Fits the value columns to the grid's width (with doAutoColResize).
    virtual void AutoSizeColumns();
    // Shows or hides the title row (doColumnTitles).
    virtual void ShowTitleRow(bool Show);
    // The font of a value cell (the item's value font, or the editor's).
    virtual TFont* GetCellValueFont(int ACol, int ARow) const;
    // Editing steps a derived editor may replace: the edit mask expression
    // of a cell, its pick list (GetCellPickList fills Values through
    // CollectPickList and OnGetPickList), the ellipsis button, validation of
    // the current cell, and deleting the item behind a cell.
    virtual QString GetEditExpression(int ACol, int ARow);
    virtual void GetCellPickList(int ACol, int ARow, TStrings* Values);
    virtual bool CollectPickList(TLxItemProp* Item, TStrings* Values, bool Clear);
    virtual void EditButtonClick();
    virtual void ValidateCell();
    virtual void DeleteItemAt(int ACol, int ARow);

public:
    // --- Reports from the tree ------------------------------------------------
    TLxItemProps* CreateItems(TPersistent* Owner) override;
    void ItemNotify(TLxItemProp* Item, TCollectionNotification Action) override;
    void ItemsUpdate(TLxItemProp* Item) override;
    void ItemShowStateChanged(TLxItemProp* Item) override;
    void ItemsChanging() override;

protected:
    // --- Grid hooks -------------------------------------------------------------
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                         int& SizingOfs, TGridDrawInfo& FixedInfo) override;
    void ColWidthsChanged() override;
    void Resize() override;
    void ShowingChanged() override;
    void CreateWnd() override;
    void FontChanged() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    // Grid hooks of editing, routed to the steps below.
    bool SelectCell(int ACol, int ARow) override;
    bool CanEditModify() override;
    QString GetEditText(int ACol, int ARow) override;
    QString GetEditMask(int ACol, int ARow) override;
    TEditStyle GetEditStyle(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    TInplaceEdit* CreateEditor() override;
    void DoExit() override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DeleteRow(int ARow) override;
    void DeleteColumn(int ACol) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    // --- Internal steps: editing, keys and mouse ---------------------------------
    bool CanModifyCell();
    // The item's own rules for its name (ValueColumn false) or its value:
    // a read-only item, and OnGetValueReadOnly for values.
    bool ItemCellReadOnly(TLxItemProp* Item, bool ValueColumn);
    bool CanSelectCell(int ACol, int ARow);
    QString GetCellEditText(int ACol, int ARow);
    QString GetCellEditMask(int ACol, int ARow);
    TEditStyle GetCellEditStyle(int ACol, int ARow);
    TLxInplaceEditList* CreateCellEditor();
    void HandleExit();
    void HandleKeyDown(int& Key, TShiftState Shift);
    void HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MoveToRow(int Index, int& Key);
    bool CanAddRow();
    // Adds an empty item at the end (Append) or at the current data row;
    // returns the logical row for the cursor.
    int AddRow(bool Append);
    bool IsCurrentRowBlank();
    bool CancelCellEdit();
    bool RevertEdit();
    void DeleteGridRow(int ARow);
    void DeleteGridColumn(int ACol);
    // Deletes Item with its subtree as the user's change.
    void DeleteUserItem(TLxItemProp* Item);
    void HandleRowMoved(int FromIndex, int ToIndex);
    // Ctrl+Right (Expand) and Ctrl+Left on the current row; with Shift on
    // the whole tree (ExpandEveryRow).
    void ExpandCurrentRow(bool Expand);
    void ExpandEveryRow(bool Expand);
    // Blank-row removal when the cursor leaves a blank row for (ACol, ARow):
    // true when it applied, with the selection's answer in Result.
    bool RemoveBlankRow(int ACol, int ARow, bool& Result);
    // The part of StoreEditText that runs under the row-update lock.
    void StoreLockedEditText(int ACol, int ARow, const QString& Value);

    // --- Internal steps: rows, painting, hints ----------------------------------
    void InsertAllItem(TLxItemProp* Item) { FRowMap.InsertAllItem(Item); }
    void InsertVisibleItem(TLxItemProp* Item) { FRowMap.InsertVisibleItem(Item); }
    // Inside an update bracket of Items: notes a repaint for its end and
    // returns true.
    bool RepaintAtBracketEnd();
    // Left edge of the plus or minus box of an item at Level in the name
    // cell Cell; in a fixed cell the box keeps clear of the cell's raised
    // edge, so that it shows whole.
    int GlyphLeft(const QRect& Cell, int Level, bool Fixed) const;
    // Size a text needs word-wrapped at MaxWidth, plus the hint margins.
    QRect MeasureHintText(int MaxWidth, const QString& Text, const TFont* Font) const;
    void HandleMouseMove(TShiftState Shift, int X, int Y);
    void HandleMouseLeave();

    // --- State, in declaration order ------------------------------------------
    std::unique_ptr<TLxItemProps> FItems;
    std::unique_ptr<TStringList> FTitleCaptions;
    TILEDisplayOptions FDisplayOptions;
    int FDropDownRows = 8;
    // VisibleItemCount at the first BeginRowUpdate.
    int FLockedRowCount = 0;
    // Nesting count of BeginRowUpdate.
    int FRowUpdateLock = 0;
    // Set while AutoSizeColumns runs.
    bool FAutoSizing = false;
    TILEPropOptions FPropertyOptions;
    // The flat lists FAllItems and FVisibleItems with their position maps
    // and incremental steps (see LxRowMap.h for what they hold).
    TLxRowMap FRowMap;
    QString FPathDelimiter;
    bool FCaseSensitive = false;
    std::unique_ptr<TLxCustomDeltaFont> FValueFont;
    int FIndent = 11;
    std::unique_ptr<TPicture> FMinusGlyph;
    std::unique_ptr<TPicture> FPlusGlyph;
    std::unique_ptr<TLxItemStrings> FStrings;
    bool FArrangeByCategory = false;
    std::unique_ptr<TLxCustomDeltaFont> FCategoryFont;
    std::unique_ptr<TLxCustomDeltaFont> FTitleCaptionFont;
    TLxGridOrientation FOrientation = TLxGridOrientation::goVertical;
    bool FHideSelection = true;
    std::unique_ptr<TLxHintWindow> FHintWindow;
    TGridShowHints FShowItemHintStyle = TGridShowHints::shValueAndHint;
    QPoint FLastHintPoint{0, 0};
    bool FDeleteBlanks = true;
    bool FLoading = false;
    bool FDestroying = false;
    bool FFreeItemsOnDestroy = true;
    // RefreshRows ran inside an update bracket of Items: repaint at its end.
    bool FRepaintAtBracketEnd = false;
    // Last name text held back because it was not unique.
    QString FPendingName;
    // Set while an item or grid row is being deleted, and while the cursor
    // follows a change instead of the user (it removes no blank row then).
    bool FDeleting = false;
    // The in-place editor once CreateCellEditor made it (owned by the grid).
    TLxInplaceEditList* FInplaceEdit = nullptr;
    // Hears the user's changes (not owned).
    TLxUserChangeListener* FUserChanges = nullptr;
    // The last left press (event time and place), to tell the second press
    // of a double click, which must not toggle a glyph.
    quint64 FLastPressTime = 0;
    QPoint FLastPressPos;
    bool FSecondPress = false;

    // --- Internal steps: lifetime, expansion, editor reload, storage -----------
    void BeforeDestruction();
    // FullExpand (Expand) and FullCollapse.
    void SetExpandedEverywhere(bool Expand);
    // Runs Expand (which expands or collapses items) inside the tree's
    // update bracket, and walks the rows once at its end instead of after
    // every item it opens.
    void ExpandInOneBatch(const std::function<void()>& Expand);
    // Shows the in-place editor again after a step that hid it.
    void RestoreEditor(bool WasEditing);
    // Reloads the in-place editor from the current cell, or shows it again.
    void ReloadEditor();
    void WriteItems(TStoreNode& Node, const TLxItemProps* Collection) const;
    void ReadItems(const TStoreNode& Node, TLxItemProps* Collection);
    // The stored settings: what WriteSettings writes and ReadSettings reads.
    static const TStoredSettings<TLxCustomItemListEditor>& StoredSettings();
};

// The component placed on forms. It adds no behaviour; its settings are the
// published ones, stored with WriteSettings and read with ReadSettings.
class TLxItemListEditor : public TLxCustomItemListEditor {
public:
    using TLxCustomItemListEditor::TLxCustomItemListEditor;
    QString ClassName() const override { return QStringLiteral("TLxItemListEditor"); }
};
