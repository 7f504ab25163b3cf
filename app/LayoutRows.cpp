#include "app/LayoutRows.h"

#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/model/LxLayoutDocument.h"

void ConnectLayoutRows(TLxItemListEditor* Grid, std::function<TLxLayoutDocument*()> Document) {
    // The rows of sections and groups have no line for a value.
    Grid->OnGetValueReadOnly = [Document](TObject*, TLxItemProp* Item, bool& ReadOnly) {
        if (const TLxLayoutDocument* document = Document())
            ReadOnly = !document->HasValueLine(Item);
    };
    Grid->OnGetRowLook = [Document](TObject*, TLxItemProp* Item, TLxRowLook& Look) {
        if (const TLxLayoutDocument* document = Document()) Look.Strong = document->IsSection(Item);
    };
    // A comment after a key's value shows in the row's hint.
    Grid->OnShowHints = [Document](TObject*, TLxItemProp* Item, QString& Hint) {
        const TLxLayoutDocument* document = Document();
        const QString comment = document ? document->InlineComment(Item) : QString();
        if (comment.isEmpty()) return;
        Hint = Hint.isEmpty() ? comment : Hint + QStringLiteral("\r\n") + comment;
    };
    Grid->OnGetNewRowPlace = [Document](TObject*, TLxItemProp* Current, bool, TLxItemProps*& Into,
                                        int& Index) {
        if (const TLxLayoutDocument* document = Document())
            document->PlaceBeside(Current, Into, Index);
    };
}
