// Temporary stand-in so the component builds: trivial bodies of the editing,
// keys and mouse operations. The editing developer replaces this file (and
// adds LxEditorKeys.cpp) with the real implementation.
#include "itemlisteditor/LxItemListEditor.h"

#include "platform/controls/InplaceEdit.h"

TLxItemProp* TLxCustomItemListEditor::CurrentItem() const { return ItemAtCell(Col(), Row(), true); }
TLxItemProp* TLxCustomItemListEditor::FindRowItem(const TLxItemKey&, bool) { return nullptr; }
QString TLxCustomItemListEditor::GetEditExpression(int, int) { return {}; }
void TLxCustomItemListEditor::GetCellPickList(int, int, TStrings*) {}
bool TLxCustomItemListEditor::CollectPickList(TLxItemProp*, TStrings*, bool) { return false; }
void TLxCustomItemListEditor::EditButtonClick() {}
void TLxCustomItemListEditor::ValidateCell() {}
void TLxCustomItemListEditor::DeleteItemAt(int, int) {}
bool TLxCustomItemListEditor::CanModifyCell() { return TCustomDrawGrid::CanEditModify(); }
bool TLxCustomItemListEditor::CanSelectCell(int ACol, int ARow) { return TCustomDrawGrid::SelectCell(ACol, ARow); }
QString TLxCustomItemListEditor::GetCellEditText(int ACol, int ARow) { return GetCellText(ACol, ARow); }
QString TLxCustomItemListEditor::GetCellEditMask(int, int) { return {}; }
TEditStyle TLxCustomItemListEditor::GetCellEditStyle(int, int) { return TEditStyle::esSimple; }
TLxInplaceEditList* TLxCustomItemListEditor::CreateCellEditor() { return nullptr; }
void TLxCustomItemListEditor::StoreEditText(int, int, const QString&) {}
void TLxCustomItemListEditor::HandleExit() { TCustomDrawGrid::DoExit(); }
void TLxCustomItemListEditor::HandleKeyDown(int& Key, TShiftState Shift) { TCustomDrawGrid::KeyDown(Key, Shift); }
void TLxCustomItemListEditor::HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
}
void TLxCustomItemListEditor::MoveToRow(int, int&) {}
bool TLxCustomItemListEditor::CanAddRow() { return false; }
int TLxCustomItemListEditor::AddRow(bool) { return 0; }
bool TLxCustomItemListEditor::IsCurrentRowBlank() { return false; }
bool TLxCustomItemListEditor::CancelCellEdit() { return false; }
bool TLxCustomItemListEditor::RevertEdit() { return false; }
void TLxCustomItemListEditor::DeleteGridRow(int) {}
void TLxCustomItemListEditor::DeleteGridColumn(int) {}
void TLxCustomItemListEditor::HandleRowMoved(int, int) {}
bool TLxCustomItemListEditor::SelectCell(int ACol, int ARow) { return CanSelectCell(ACol, ARow); }
bool TLxCustomItemListEditor::CanEditModify() { return CanModifyCell(); }
QString TLxCustomItemListEditor::GetEditText(int ACol, int ARow) { return GetCellEditText(ACol, ARow); }
QString TLxCustomItemListEditor::GetEditMask(int ACol, int ARow) { return GetCellEditMask(ACol, ARow); }
TEditStyle TLxCustomItemListEditor::GetEditStyle(int ACol, int ARow) { return GetCellEditStyle(ACol, ARow); }
void TLxCustomItemListEditor::SetEditText(int ACol, int ARow, const QString& Value) { StoreEditText(ACol, ARow, Value); }
TInplaceEdit* TLxCustomItemListEditor::CreateEditor() { return TCustomDrawGrid::CreateEditor(); }
void TLxCustomItemListEditor::DoExit() { HandleExit(); }
void TLxCustomItemListEditor::KeyDown(int& Key, TShiftState Shift) { HandleKeyDown(Key, Shift); }
void TLxCustomItemListEditor::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    HandleMouseDown(Button, Shift, X, Y);
}
void TLxCustomItemListEditor::DeleteRow(int ARow) { DeleteGridRow(ARow); }
void TLxCustomItemListEditor::DeleteColumn(int ACol) { DeleteGridColumn(ACol); }
void TLxCustomItemListEditor::RowMoved(int FromIndex, int ToIndex) {
    HandleRowMoved(FromIndex, ToIndex);
    TCustomDrawGrid::RowMoved(FromIndex, ToIndex);
}
