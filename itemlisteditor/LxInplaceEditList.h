#pragma once
// The cell editor of the item list editor: the grid's in-place edit with a
// button area at its right edge (an ellipsis button or a drop-down arrow,
// depending on the cell's edit style), a drop-down pick list with
// incremental search, and a regular-expression check of the edited text.
//
// One editor is made by the component and reused for every cell; it learns
// the cell's edit style, pattern, font and pick list from the grid each time
// it loads a cell (UpdateContents).

#include "platform/controls/InplaceEdit.h"
#include "platform/controls/ListBox.h"
#include "platform/runtime/GridTypes.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>

class TLxCustomItemListEditor;
class TLxInplaceEditList;
class TKRegularExpression;
class TStrings;

// Fills the pick list of the cell (ACol, ARow).
using TLxLoadListEvent = std::function<void(int ACol, int ARow, TStrings* Values)>;

// The drop-down list of the in-place editor. It floats above other windows
// without taking the keyboard focus; the editor forwards the keys typed
// while it is open. Typing selects the first entry that begins with the
// characters typed so far (without regard to case); a pause of more than
// SearchResetMs starts a new search.
class TPopupListbox : public TPopupListBox {
public:
    static constexpr int MaxSearchLength = 32;
    static constexpr std::uint32_t SearchResetMs = 2000;

    explicit TPopupListbox(TLxInplaceEditList* Editor);
    QString ClassName() const override { return QStringLiteral("TPopupListbox"); }

    TLxInplaceEditList* Editor() const { return FEditor; }
    // Prefix typed so far, and the tick count of its last character.
    const QString& SearchText() const { return FSearchText; }
    std::uint32_t SearchTime() const { return FSearchTime; }

    void KeyPress(QChar& Key) override;

    // A drag that began on the editor's button and entered the list: the
    // editor hands the pointer over (list client pixels).
    void DragMouseDown(int X, int Y);
    void DragMouseMove(int X, int Y);
    void DragMouseUp(int X, int Y);

protected:
    // After the platform's handling, closes the list through the editor,
    // accepting when the pointer is over the list.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TLxInplaceEditList* FEditor;
    QString FSearchText;
    std::uint32_t FSearchTime = 0;
};

class TLxInplaceEditList : public TInplaceEdit {
public:
    explicit TLxInplaceEditList(TLxCustomItemListEditor* Grid);
    ~TLxInplaceEditList() override;
    QString ClassName() const override { return QStringLiteral("TLxInplaceEditList"); }

    TLxCustomItemListEditor* ListEditor() const;

    // The check of the edited text; its pattern comes from the grid per cell.
    TKRegularExpression* ValueExpression() const { return FValueExpression.get(); }

    bool ListShown() const { return FListShown; }
    // The pick list was loaded for the current cell and is not empty.
    bool ListLoaded() const { return FListLoaded; }
    void SetListLoaded(bool Value) { FListLoaded = Value; }
    bool ButtonPressed() const { return FButtonPressed; }
    bool ButtonTracking() const { return FButtonTracking; }
    // Width of the button area, pixels (a scroll bar's width by default).
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    // Most rows the open list shows before it scrolls.
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { FDropDownRows = Value; }
    TEditStyle CellEditStyle() const { return FCellEditStyle; }
    // The list of the current cell (OwnList in a pick-list cell), else none.
    TPopupListBox* ShownList() const { return FShownList; }
    TPopupListbox* OwnList() const { return FOwnList; }

    // The button of an ellipsis cell was clicked (Sender: the grid).
    TNotifyEvent OnButtonClick;
    // Fills the pick list of a cell.
    TLxLoadListEvent OnLoadList;

    // The drop-down list, made on the first call.
    virtual TPopupListbox* PickListInstance();
    // Whether the edited text passes ValueExpression.
    virtual bool IsTextValid();
    // Alt+Up/Alt+Down/F4 open or close the list; Enter and Escape close it.
    // Key becomes 0 when handled.
    virtual void HandleListKeys(int& Key, TShiftState Shift);
    virtual void ClickButton();
    // Back to the text the cell had when it was loaded, handed to the grid.
    virtual void RestoreText();
    virtual void ReloadList();
    // Hides the list; with Accept its selection becomes the cell's text,
    // which is then checked and validated.
    virtual void CloseList(bool Accept);
    virtual void LoadList();
    virtual void OpenList();

    // The button area in editor pixels.
    QRect ButtonRect() const;
    bool IsOverButton(const QPoint& P) const;

    // The list's mouse-up handler.
    void ListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

protected:
    void UpdateContents() override;
    void BoundsChanged() override;
    void PaintWindow(QPainter& Painter) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void FocusLost(QWidget* NewFocus) override;

    // Keys go to the open list instead of the text (see HandleListKeys).
    void keyPressEvent(QKeyEvent* Event) override;
    bool event(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    // The list belongs under the editor: it closes when the editor moves.
    void moveEvent(QMoveEvent* Event) override;
    // While the list is open: a mouse press anywhere outside it (and outside
    // the editor's button, which closes it itself) closes it unaccepted.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    void TrackButton(int X, int Y);
    void StopTracking();
    // Raises "\"%s\" is not a valid property value" (after undoing the last
    // edit) when the text fails the pattern; else selects the text in a
    // loaded list.
    void CheckText();

private:
    // Raises the invalid-value error for the current text after an undo.
    [[noreturn]] void RaiseInvalidText();
    void UpdateCursorShape(const QPoint& P);
    void SelectTextInList();

    std::unique_ptr<TKRegularExpression> FValueExpression;
    bool FListShown = false;
    bool FListLoaded = false;
    bool FButtonPressed = false;
    bool FButtonTracking = false;
    // The button drag passed into the open list, which now follows it.
    bool FListDragging = false;
    int FButtonWidth = 0;
    int FDropDownRows = 8;
    TEditStyle FCellEditStyle = TEditStyle::esSimple;
    TPopupListBox* FShownList = nullptr;
    TPopupListbox* FOwnList = nullptr; // child of the editor
    std::unique_ptr<TFont> FCellFont;  // the value font of the current cell
    QPoint FLastMousePos{-1, -1};      // where the last press happened
};
