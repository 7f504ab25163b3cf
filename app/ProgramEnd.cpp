/*
 * Hides the main window and keeps its grid from freeing the items one by one.
 */
#include "app/ProgramEnd.h"

#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxItemListEditor.h"

void PrepareProgramEnd(TfrmEditINI& Window) {
    Window.hide();
    Window.LxItemListEditor1->SetFreeItemsOnDestroy(false);
}
