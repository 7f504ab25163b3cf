/*
 * Holds an item's value strings, one per value column of its editor's grid, and fits their count
 * to the grid on reads. Fit pads or trims without notifying anyone, and Put writes through Get, so
 * an unchanged value stays quiet. Changed tells the item through ValuesChanged only outside
 * updates and suppression.
 */
#include "itemlisteditor/model/LxItemProps.h"

#include "platform/runtime/ScopeGuard.h"

// ==================================================== TLxItemPropValueStrings

TLxItemPropValueStrings::TLxItemPropValueStrings(TLxItemProp* Item) : FItem(Item) {}

int TLxItemPropValueStrings::ValueCount() const {
    TLxItemOwner* editor = FItem ? FItem->Editor() : nullptr;
    // A grid of 3 logical columns gives 2 values; an item with no editor has 1.
    return editor ? editor->GetLogical(TLxLogicalValue::lvColCount) - 1 : 1;
}

void TLxItemPropValueStrings::Fit() {
    const int wanted = ValueCount();
    TFlagScope suppress(FSuppressChanges, true);
    while (Count() < wanted)
        TStringList::Add(QString());
    // The Count() > 0 test stops at an empty list when wanted is negative, as with a grid of zero
    // columns.
    while (Count() > wanted && Count() > 0)
        TStringList::Delete(Count() - 1);
}

QString TLxItemPropValueStrings::Get(int Index) const {
    if (FItem && FItem->Editor()) {
        const int wanted = ValueCount();
        // Reading a cell of the grid fits the list to the grid; a read
        // beyond the grid's columns leaves it as it is.
        if (Index < wanted && Count() != wanted) const_cast<TLxItemPropValueStrings*>(this)->Fit();
    }
    return TStringList::Get(Index);
}

void TLxItemPropValueStrings::Put(int Index, const QString& S) {
    // Get fits the list first, and an equal value returns here, so rewriting a value signals no
    // change.
    if (Get(Index) == S) return;
    TStringList::Put(Index, S);
}

QString TLxItemPropValueStrings::Text() const {
    QString result;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        result += TStringList::Get(i);
        // Every line, the last included, ends in CR LF; reads here bypass Get, so the list is not
        // fitted to the grid.
        result += QLatin1String("\r\n");
    }
    return result;
}

QStringList TLxItemPropValueStrings::Lines() const {
    QStringList result;
    result.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        result.append(TStringList::Get(i));
    return result;
}

void TLxItemPropValueStrings::Assign(const TPersistent* Source) {
    auto src = dynamic_cast<const TLxItemPropValueStrings*>(Source);
    if (!src) {
        TStringList::Assign(Source);
        return;
    }
    if (src == this) return;
    // The copy runs inside one update, during which Changed does not call ValuesChanged.
    TUpdateScope update(*this);
    Clear();
    for (int i = 0; i < src->Count(); ++i)
        TStringList::Add(src->TStringList::Get(i));
}

void TLxItemPropValueStrings::Changing() {
    if (!FSuppressChanges) TStringList::Changing();
}

void TLxItemPropValueStrings::Changed() {
    if (FSuppressChanges) return;
    if (UpdateCount() == 0 && FItem) FItem->ValuesChanged();
    TStringList::Changed();
}
