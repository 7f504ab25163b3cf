#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"

#include "platform/runtime/ScopeGuard.h"

using namespace LxItemPropsDetail;

// ====================================================== TLxItemProp: the value

TLxItemPropValueStrings* TLxItemProp::MakeValues() const {
    // The list takes the plain value as its one string, without reports:
    // nothing changes for anybody looking.
    auto list = std::make_unique<TLxItemPropValueStrings>(const_cast<TLxItemProp*>(this));
    if (!PlainValueIsEmpty()) {
        list->SetSuppressChanges(true);
        list->TStringList::Add(PlainValue());
        list->SetSuppressChanges(false);
    }
    TExtra* extra = Extra();
    extra->Values = std::move(list);
    const_cast<TLxItemProp*>(this)->SetPlainValue(QString());
    return extra->Values.get();
}

// Whether the item's editor has its current cell in a value column of this
// item; Column then is that logical column.
static bool CurrentValueColumn(const TLxItemProp* Item, int& Column) {
    TLxItemOwner* editor = Item->Editor();
    if (!editor || editor->CurrentItem() != Item) return false;
    Column = editor->GetLogical(TLxLogicalValue::lvCol);
    return Column >= 1;
}

QString TLxItemProp::Value() const {
    int col = 0;
    if (CurrentValueColumn(this, col)) return Values()->Get(col - 1);
    return ReadTrimmedValue([](auto Text) { return Text.toString(); });
}

QString TLxItemProp::HeldValue() const {
    if (const TExtra* extra = ExtraIf(); extra && extra->Values)
        return extra->Values->Lines().join(QStringLiteral("\r\n"));
    return PlainValue();
}

void TLxItemProp::SetValue(const QString& Value) {
    int col = 0;
    if (CurrentValueColumn(this, col)) {
        Values()->Put(col - 1, Value);
        return;
    }
    SetValueText(Value);
}

void TLxItemProp::SetValueView(QStringView Value, const QString* Text) {
    if (Text || (ExtraIf() && ExtraIf()->Values) || HasLineBreak(Value)) {
        SetValueText(Text ? *Text : Value.toString());
        return;
    }
    // What SetValueText does with a plain one-line value.
    if (PlainValueEquals(Value)) return;
    SetPlainValue(Value);
    ValuesChanged();
}

void TLxItemProp::SetValueText(const QString& Value) {
    // Setting the same lines again reports nothing. Without a value list
    // the item holds one line or none itself; a change then reports what
    // the list reports when its update bracket closes (ValuesChanged).
    TLxItemPropValueStrings* list = ExtraIf() ? ExtraIf()->Values.get() : nullptr;
    const bool oneLine = !Value.contains(QLatin1Char('\r')) && !Value.contains(QLatin1Char('\n'));
    if (!oneLine) {
        const QStringList lines = TStrings::SplitLines(Value);
        if (!list) {
            if (PlainValueIsEmpty() ? lines.isEmpty() : lines == QStringList{PlainValue()}) return;
            if (lines.size() == 1 && !lines.front().isEmpty()) {
                SetPlainValue(lines.front(), &lines.front());
                ValuesChanged();
                return;
            }
            list = Values();
        } else if (lines == list->Lines()) {
            return;
        }
        list->SetText(Value);
        return;
    }
    if (!list) {
        if (PlainValueEquals(Value)) return;
        SetPlainValue(Value, &Value);
        ValuesChanged();
        return;
    }
    // One line (or none): the same steps as setting the text, without
    // splitting it.
    const int count = list->Count();
    if (Value.isEmpty() ? count == 0 : count == 1 && list->TStringList::Get(0) == Value) return;
    TUpdateScope update(list);
    list->Clear();
    if (!Value.isEmpty()) list->Add(Value);
}

void TLxItemProp::SetValues(const TStrings* Lines) {
    Values()->Assign(Lines);
}

void TLxItemProp::ValuesChanged() {
    ReportChange();
}

void TLxItemProp::AssignValues(const TLxItemProp* Source) {
    const TLxItemPropValueStrings* from =
        Source->ExtraIf() ? Source->ExtraIf()->Values.get() : nullptr;
    if (!from && !(ExtraIf() && ExtraIf()->Values)) {
        // Both plain: the copy reports as the list's copy does, once, also
        // when nothing changed.
        const QString value = Source->PlainValue();
        SetPlainValue(value, &value);
        ValuesChanged();
        return;
    }
    TLxItemPropValueStrings* list = Values();
    if (from) {
        list->Assign(from);
        return;
    }
    TUpdateScope update(list);
    list->Clear();
    if (!Source->PlainValueIsEmpty()) list->TStringList::Add(Source->PlainValue());
}
