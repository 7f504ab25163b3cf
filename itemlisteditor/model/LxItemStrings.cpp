#include "itemlisteditor/model/LxItemStrings.h"

#include "itemlisteditor/model/LxItemProps.h"

TLxItemStrings::TLxItemStrings(TLxItemOwner* Editor) : FEditor(Editor) {}

int TLxItemStrings::Count() const {
    return FShowVisibleOnly ? FEditor->VisibleItemCount() : FEditor->AllItemCount();
}

TLxItemProp* TLxItemStrings::ItemAt(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FShowVisibleOnly ? FEditor->VisibleItems(Index) : FEditor->AllItems(Index);
}

QString TLxItemStrings::ItemLine(const TLxItemProp* Item) {
    QString value = Item->Values()->Text();
    qsizetype n = value.size();
    while (n > 0 && value.at(n - 1).unicode() <= 0x20)
        --n;
    value.truncate(n);
    return Item->FullName() + QLatin1Char('=') + value;
}

QString TLxItemStrings::Get(int Index) const {
    return ItemLine(ItemAt(Index));
}

TObject* TLxItemStrings::GetObject(int Index) const {
    return ItemAt(Index)->Data();
}

void TLxItemStrings::PutObject(int Index, TObject* Obj) {
    ItemAt(Index)->SetData(Obj);
}

void TLxItemStrings::Insert(int Index, const QString& S) {
    if (Index < 0 || Index > Count()) IndexError(Index);
    const qsizetype p = S.indexOf(QLatin1Char('='));
    const QString name = p < 0 ? S : S.left(p);
    const QString value = p < 0 ? QString() : S.mid(p + 1);
    const bool alwaysNew = !FEditor->PropertyOptions().Contains(TILEPropOption::propUnique);
    FEditor->Items()->AddByPath(name, value, alwaysNew);
}

void TLxItemStrings::Delete(int Index) {
    delete ItemAt(Index);
}

void TLxItemStrings::Clear() {
    FEditor->Items()->Clear();
}

int TLxItemStrings::IndexOfName(const QString& Name) const {
    TLxItemProp* item = FEditor->Items()->FindByPath(Name);
    if (!item) return -1;
    return FShowVisibleOnly ? item->RowIndex() : item->AbsoluteIndex();
}
