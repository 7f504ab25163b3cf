#include "itemlisteditor/model/LxItemProps.h"

#include "itemlisteditor/model/LxConsts.h"
#include "platform/runtime/RtlConsts.h"

#include <vector>

namespace {

// Text without trailing characters at or below the blank (blanks, tabs,
// line breaks and other control characters).
QString TrimRight(const QString& S) {
    qsizetype n = S.size();
    while (n > 0 && S.at(n - 1).unicode() <= 0x20)
        --n;
    return S.left(n);
}

QString Trim(const QString& S) {
    qsizetype b = 0;
    const qsizetype e = TrimRight(S).size();
    while (b < e && S.at(b).unicode() <= 0x20)
        ++b;
    return S.mid(b, e - b);
}

// Runs a step on leaving a scope, also when an exception passes.
template <typename F> class TFinally {
public:
    explicit TFinally(F f) : FF(std::move(f)) {}
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;
    ~TFinally() noexcept(false) {
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FF();
            } catch (...) {
                // The exception already passing wins.
            }
        } else {
            FF();
        }
    }

private:
    F FF;
    int FUncaught = std::uncaught_exceptions();
};

QString PathDelimiterOf(const TLxItemOwner* Editor) {
    return Editor ? Editor->PathDelimiter() : QStringLiteral(".");
}

// Splits Path at the first occurrence of the whole Delimiter (an empty one
// never occurs). Returns whether it occurred.
bool SplitPath(const QString& Path, const QString& Delimiter, QString& Head, QString& Rest) {
    const qsizetype p = Delimiter.isEmpty() ? -1 : Path.indexOf(Delimiter);
    if (p < 0) {
        Head = Path;
        Rest.clear();
        return false;
    }
    Head = Path.left(p);
    Rest = Path.mid(p + Delimiter.size());
    return true;
}

} // namespace

int LxCompareNames(const QString& S1, const QString& S2, bool CaseSensitive) {
    if (CaseSensitive) return QString::localeAwareCompare(S1, S2);
    return QString::localeAwareCompare(S1.toLower(), S2.toLower());
}

// ==================================================== TLxItemPropValueStrings

TLxItemPropValueStrings::TLxItemPropValueStrings(TLxItemProp* Item) : FItem(Item) {}

int TLxItemPropValueStrings::ValueCount() const {
    TLxItemOwner* editor = FItem ? FItem->Editor() : nullptr;
    return editor ? editor->GetLogical(TLxLogicalValue::lvColCount) - 1 : 1;
}

void TLxItemPropValueStrings::Fit() {
    const int wanted = ValueCount();
    const bool saved = FSuppressChanges;
    FSuppressChanges = true;
    TFinally restore([&] { FSuppressChanges = saved; });
    while (Count() < wanted)
        TStringList::Add(QString());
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
    if (Get(Index) == S) return;
    TStringList::Put(Index, S);
}

QString TLxItemPropValueStrings::Text() const {
    QString result;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        result += TStringList::Get(i);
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
    BeginUpdate();
    TFinally end([&] { EndUpdate(); });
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

// ================================================================ TLxItemProp

TCollectionItem* TLxItemProp::CreateItem(TCollection* Collection) {
    auto props = dynamic_cast<TLxItemProps*>(Collection);
    if (Collection && !props)
        throw EInvalidOperation(QStringLiteral("TLxItemProp needs a TLxItemProps collection"));
    return new TLxItemProp(props);
}

TLxItemProp::TLxItemProp(TLxItemProps* Collection) {
    TLxItemOwner* editor = Collection ? Collection->Editor() : nullptr;
    TLxItemProp* ownerItem = Collection ? Collection->OwnerItem() : nullptr;

    // 1. The sub-item collection.
    FItems.reset(editor ? editor->CreateItems(this) : CreateItems());

    // 2, 3. Fonts from the owning item or the editor.
    FFont = std::make_unique<TFont>();
    FValueFont = std::make_unique<TFont>();
    if (ownerItem) {
        FFont->Assign(ownerItem->Font());
        FValueFont->Assign(ownerItem->ValueFont());
    } else if (editor) {
        FFont->Assign(editor->Font());
        FValueFont->Assign(editor->ValueFont());
    }
    FFont->OnChange = [this](TObject*) { ItemFontChanged(FFont.get()); };
    FValueFont->OnChange = [this](TObject*) { ItemFontChanged(FValueFont.get()); };
    FParentFont = true;
    FParentValueFont = true;

    // 4, 5. Enabled; join the collection (no value and no row yet).
    FEnabled = true;
    if (Collection) TCollectionItem::SetCollection(Collection);

    // 6. The value list.
    FValues = std::make_unique<TLxItemPropValueStrings>(this);

    // 7. Sub-items follow the collection's name order.
    if (Collection) FItems->SetSorted(Collection->Sorted());

    // 8, 9. Plain editing; the item becomes visible and gets its row.
    FReadOnly = false;
    FEditStyle = TEditStyle::esSimple;
    SetVisible(true);
}

TLxItemProp::~TLxItemProp() {
    // Rows go while the item is whole.
    try {
        SetVisible(false);
    } catch (...) {
    }
    // The subtree, last to first, each child leaving through ChildNotify.
    FItems->DestroyItems();
    // Leave the collection while the item is still whole, then release
    // what it owns.
    TCollectionItem::SetCollection(nullptr);
    FItems.reset();
    FPickList.reset();
    FFont.reset();
    FValueFont.reset();
    FValues.reset();
}

TLxItemProps* TLxItemProp::CreateItems() {
    return new TLxItemProps(this);
}

void TLxItemProp::SetCollection(TCollection* Value) {
    if (Value && !dynamic_cast<TLxItemProps*>(Value))
        throw EInvalidOperation(QStringLiteral("TLxItemProp needs a TLxItemProps collection"));
    TCollectionItem::SetCollection(Value);
}

TLxItemProps* TLxItemProp::Collection() const {
    return static_cast<TLxItemProps*>(TCollectionItem::Collection());
}

// ------------------------------------------------------------- navigation

TLxItemOwner* TLxItemProp::Editor() const {
    TLxItemProps* c = Collection();
    return c ? c->Editor() : nullptr;
}

TLxItemProp* TLxItemProp::ParentItem() const {
    TLxItemProps* c = Collection();
    return c ? c->OwnerItem() : nullptr;
}

int TLxItemProp::Level() const {
    int level = 0;
    for (TLxItemProp* p = ParentItem(); p; p = p->ParentItem())
        ++level;
    return level;
}

QString TLxItemProp::GetFullName() const {
    std::vector<const TLxItemProp*> chain;
    for (const TLxItemProp* p = this; p; p = p->ParentItem())
        chain.push_back(p);
    if (chain.size() == 1) return FName;
    const QString delimiter = PathDelimiterOf(Editor());
    QString result;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) result += delimiter;
        result += (*it)->FName;
    }
    return result;
}

int TLxItemProp::AbsoluteIndex() const {
    TLxItemOwner* editor = Editor();
    return editor ? editor->IndexOfAllItem(this) : -1;
}

int TLxItemProp::RowIndex() const {
    TLxItemOwner* editor = Editor();
    return editor ? editor->IndexOfVisibleItem(this) : -1;
}

int TLxItemProp::SubRowCount() const {
    if (FSubRowCount >= 0) return FSubRowCount;
    // Post-order walk with an explicit stack: deep trees need no deep calls.
    struct Frame {
        const TLxItemProp* Item;
        int Next;
        int Sum;
    };
    std::vector<Frame> stack{{this, 0, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const TLxItemProp* item = f.Item;
        const bool open = item->FVisible && item->Expanded();
        if (!open || f.Next >= item->FItems->Count()) {
            const int rows = open ? f.Sum : 0;
            item->FSubRowCount = rows;
            stack.pop_back();
            if (!stack.empty()) stack.back().Sum += rows + 1;
            continue;
        }
        const TLxItemProp* child = item->FItems->Items(f.Next++);
        if (!child->CanShow()) continue;
        if (child->FSubRowCount >= 0)
            f.Sum += child->FSubRowCount + 1;
        else
            stack.push_back({child, 0, 0});
    }
    return FSubRowCount;
}

bool TLxItemProp::HasChildren() const {
    return FItems->Count() > 0;
}

bool TLxItemProp::HasShownChildren() const {
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->Items(i)->CanShow()) return true;
    return false;
}

bool TLxItemProp::CanShow() const {
    if (!Visible()) return false;
    TLxItemOwner* editor = Editor();
    return !editor || editor->DisplayOptions().Contains(TILEDisplayOption::doShowReadOnly) ||
           !ReadOnly() || FCategory;
}

bool TLxItemProp::IsRowVisible() const {
    if (!CanShow()) return false;
    for (const TLxItemProp* p = ParentItem(); p; p = p->ParentItem())
        if (!p->Expanded() || !p->CanShow()) return false;
    return true;
}

bool TLxItemProp::IsValueEmpty() const {
    return Trim(FValues->Text()).isEmpty();
}

QString TLxItemProp::GetDisplayName() const {
    return FName + QLatin1Char('=') + TrimRight(FValues->Text());
}

// ------------------------------------------------------------ name, value

void TLxItemProp::SetName(const QString& Value) {
    if (Value == FName) return;
    if (TLxItemProps* c = Collection()) {
        bool raise = true;
        TLxItemOwner* editor = c->Editor();
        // Only a sibling other than this item makes the name taken; the
        // lookup is needed only when names must be unique.
        if (editor && editor->PropertyOptions().Contains(TILEPropOption::propUnique) &&
            !Value.isEmpty())
            raise = c->IndexOfName(Value) != Index();
        c->CheckUniqueName(Value, raise);
    }
    BeforeChange();
    Reposition(Value);
    FName = Value;
    TLxItemOwner* editor = Editor();
    if (editor && IsRowVisible()) editor->InvalidateAll();
    ReportChange();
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
    if (CurrentValueColumn(this, col)) return FValues->Get(col - 1);
    return TrimRight(FValues->Text());
}

void TLxItemProp::SetValue(const QString& Value) {
    int col = 0;
    if (CurrentValueColumn(this, col)) {
        FValues->Put(col - 1, Value);
        return;
    }
    SetValueText(Value);
}

void TLxItemProp::SetValueText(const QString& Value) {
    // Setting the same lines again reports nothing.
    if (TStrings::SplitLines(Value) == FValues->Lines()) return;
    FValues->SetText(Value);
}

void TLxItemProp::SetValues(const TStrings* Lines) {
    FValues->Assign(Lines);
}

void TLxItemProp::SetItems(const TLxItemProps* Source) {
    FItems->Assign(Source);
}

void TLxItemProp::SetHint(const QString& Value) {
    if (Value == FHint) return;
    FHint = Value;
    ReportChange();
}

void TLxItemProp::ValuesChanged() {
    ReportChange();
}

// ------------------------------------------------------------------ states

void TLxItemProp::ShowStateChangedIf(bool Before) {
    if (CanShow() != Before) ShowStateChanged();
}

void TLxItemProp::SetReadOnly(bool Value) {
    if (Value == ReadOnly()) return;
    FReadOnly = Value;
    TLxItemOwner* editor = Editor();
    if (editor && !editor->DisplayOptions().Contains(TILEDisplayOption::doShowReadOnly))
        ShowStateChanged();
    ReportChange();
}

void TLxItemProp::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    ShowStateChanged();
}

void TLxItemProp::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    // A disabled item reads as read-only, which may take away its row.
    const bool shown = CanShow();
    FEnabled = Value;
    ShowStateChangedIf(shown);
    TLxItemOwner* editor = Editor();
    if (editor && IsRowVisible()) editor->InvalidateItem(this);
    ReportChange();
}

void TLxItemProp::SetCategory(bool Value) {
    if (Value == FCategory) return;
    // Category items stay shown when read-only.
    const bool shown = CanShow();
    FCategory = Value;
    if (!Value && FDefaultCategory) SetDefaultCategory(false);
    InheritFont(nullptr);
    ShowStateChangedIf(shown);
    ReportChange();
}

void TLxItemProp::SetDefaultCategory(bool Value) {
    if (Value == FDefaultCategory) return;
    FDefaultCategory = Value;
    if (Value && !FCategory) SetCategory(true);
    if (TLxItemProps* c = Collection()) c->DefaultCategoryChanged(this);
}

// --------------------------------------------------------------- expansion

bool TLxItemProp::Expanded() const {
    return FExpanded && HasChildren();
}

void TLxItemProp::SetExpanded(bool Value) {
    if (Value == Expanded()) return;
    if (Value)
        Expand();
    else
        Collapse();
}

void TLxItemProp::Expand() {
    if (Expanded()) return;
    FExpanded = true;
    if (Expanded()) ShowStateChanged();
}

void TLxItemProp::Collapse() {
    if (!Expanded()) return;
    FExpanded = false;
    ShowStateChanged();
}

void TLxItemProp::ExpandAll() {
    FItems->BeginUpdate();
    {
        TFinally end([&] {
            FItems->EndUpdate();
            ShowStateChanged();
        });
        FExpanded = true;
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Items(i)->ExpandAll();
    }
}

void TLxItemProp::CollapseAll() {
    FItems->BeginUpdate();
    {
        TFinally end([&] {
            FItems->EndUpdate();
            ShowStateChanged();
        });
        FExpanded = false;
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Items(i)->CollapseAll();
    }
}

// ----------------------------------------------------------------- editing

void TLxItemProp::SetEditStyle(TEditStyle Value) {
    if (Value == FEditStyle) return;
    FEditStyle = Value;
    ReportChange();
}

void TLxItemProp::SetEditMask(const QString& Value) {
    if (Value == FEditMask) return;
    FEditMask = Value;
    ReportChange();
}

void TLxItemProp::SetExpressionMask(bool Value) {
    if (Value == FExpressionMask) return;
    FExpressionMask = Value;
    ReportChange();
}

TStringList* TLxItemProp::GetPickList() {
    if (!FPickList) {
        FPickList = std::make_unique<TStringList>();
        FPickList->OnChange = [this](TObject*) { PickListChanged(); };
    }
    return FPickList.get();
}

void TLxItemProp::SetPickList(const TStrings* Lines) {
    GetPickList()->Assign(Lines);
}

bool TLxItemProp::HasPickList() const {
    return FPickList && FPickList->Count() > 0;
}

void TLxItemProp::PickListChanged() {
    const bool lines = FPickList && FPickList->Count() > 0;
    if (FEditStyle == TEditStyle::esSimple && lines)
        SetEditStyle(TEditStyle::esPickList);
    else if (FEditStyle == TEditStyle::esPickList && !lines)
        SetEditStyle(TEditStyle::esSimple);
}

void TLxItemProp::SetData(TObject* Value) {
    if (Value == FData) return;
    FData = Value;
    ReportChange();
}

// ------------------------------------------------------------------- fonts

void TLxItemProp::SetFont(const TFont* Value) {
    FFont->Assign(Value);
}

void TLxItemProp::SetValueFont(const TFont* Value) {
    FValueFont->Assign(Value);
}

TFont* TLxItemProp::GetValueColumnFont(int) const {
    return ValueFont();
}

void TLxItemProp::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (Value) InheritFont(ParentItem());
}

void TLxItemProp::SetParentValueFont(bool Value) {
    if (Value == FParentValueFont) return;
    FParentValueFont = Value;
    if (Value) InheritValueFont();
}

void TLxItemProp::ItemFontChanged(TFont* F) {
    if (F == FFont.get()) {
        FParentFont = false;
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Items(i)->InheritFont(this);
    } else if (F == FValueFont.get()) {
        FParentValueFont = false;
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Items(i)->InheritValueFont();
    }
    TLxItemOwner* editor = Editor();
    if (editor && IsRowVisible()) editor->InvalidateItem(this);
    ReportChange();
}

void TLxItemProp::InheritFont(TLxItemProp* Source) {
    if (!FParentFont) return;
    if (Source) {
        if (Source->Category() == FCategory)
            FFont->Assign(Source->Font());
        else
            // The source's font passes over this item to its own kind below.
            for (int i = 0; i < FItems->Count(); ++i)
                FItems->Items(i)->InheritFont(Source);
    } else if (TLxItemOwner* editor = Editor()) {
        FFont->Assign(FCategory ? editor->CategoryFont() : editor->Font());
    }
    FParentFont = true;
}

void TLxItemProp::InheritValueFont() {
    if (!FParentValueFont) return;
    if (TLxItemProp* parent = ParentItem())
        FValueFont->Assign(parent->ValueFont());
    else if (TLxItemOwner* editor = Editor())
        FValueFont->Assign(editor->ValueFont());
    FParentValueFont = true;
}

// ------------------------------------------------------- events, copying

void TLxItemProp::Validate() {
    TLxItemOwner* editor = Editor();
    if (OnValidate) {
        OnValidate(editor ? editor->Object() : nullptr, this,
                   editor ? editor->GetLogical(TLxLogicalValue::lvCol) : 0);
    } else if (editor && editor->OnValidateHandler()) {
        editor->OnValidateHandler()(editor->Object(), this, 1);
    }
}

void TLxItemProp::AssignEvents(const TPersistent* Source) {
    auto src = dynamic_cast<const TLxItemProp*>(Source);
    if (!src) return;
    OnEditButtonClick = src->OnEditButtonClick;
    OnGetPickList = src->OnGetPickList;
    OnValidate = src->OnValidate;
}

void TLxItemProp::Assign(const TPersistent* Source) {
    auto src = dynamic_cast<const TLxItemProp*>(Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (src == this) return;
    // Flags stored directly below may change whether the item has a row.
    const bool shown = CanShow();
    const bool expanded = Expanded();
    FCategory = src->FCategory;
    SetDefaultCategory(src->FDefaultCategory);
    FName = src->FName;
    FHint = src->FHint;
    FReadOnly = src->ReadOnly();
    SetEditStyle(src->FEditStyle);
    SetEditMask(src->FEditMask);
    if (src->FPickList)
        GetPickList()->Assign(src->FPickList.get());
    else if (FPickList)
        FPickList->Clear();
    SetExpressionMask(src->FExpressionMask);
    FExpanded = src->Expanded();
    SetData(src->FData);
    FTag = src->FTag;
    SetParentFont(src->FParentFont);
    FFont->Assign(src->Font());
    SetParentValueFont(src->FParentValueFont);
    FValueFont->Assign(src->ValueFont());
    FValues->Assign(src->FValues.get());
    SetVisible(src->Visible());
    FItems->Assign(src->FItems.get());
    if (CanShow() != shown || Expanded() != expanded) ShowStateChanged();
    ReportChange();
}

// ----------------------------------------------------------------- reports

void TLxItemProp::BeforeChange() {
    TLxItemProps* c = Collection();
    if (!c || c->UpdateCount() != 0) return;
    TLxItemOwner* editor = c->Editor();
    if (editor && !editor->RowUpdateLocked()) editor->ItemsChanging();
}

void TLxItemProp::ShowStateChanged() {
    FSubRowCount = -1;
    if (TLxItemProps* c = Collection()) c->ItemShowStateChanged(this);
}

void TLxItemProp::ChildNotify(TLxItemProp* Item, TCollectionNotification Action) {
    // An item that moves in or out brings or takes its own subtree along.
    const int moved = 1 + Item->FDescendantCount;
    if (Action == TCollectionNotification::cnAdded)
        FDescendantCount += moved;
    else if (Action == TCollectionNotification::cnExtracting)
        FDescendantCount -= moved;
    FSubRowCount = -1;
    if (TLxItemProps* c = Collection()) c->Notify(Item, Action);
}

void TLxItemProp::ChildUpdate(TLxItemProp* Item) {
    if (TLxItemProps* c = Collection()) c->Update(Item);
}

void TLxItemProp::Reposition(const QString& NewName) {
    // Category step.
    TLxItemOwner* editor = Editor();
    if (!FCategory && editor && editor->ArrangeByCategory()) {
        TLxItemProp* category = editor->Categorize(this, NewName);
        if (category && category->Items() != Collection()) SetCollection(category->Items());
    }
    // Order step: one binary search and one move.
    TLxItemProps* c = Collection();
    if (c && c->Sorted()) {
        int p = 0;
        c->Find(NewName, p);
        SetIndex(p <= Index() ? p : p - 1);
    }
}

// ============================================================== TLxItemProps

TLxItemProps::TLxItemProps(TPersistent* Owner, TCollectionItemClass ItemClass)
    : TOwnedCollection(Owner, ItemClass), FOwnerEditor(dynamic_cast<TLxItemOwner*>(Owner)),
      FOwnerItem(dynamic_cast<TLxItemProp*>(Owner)), FCategories(std::make_unique<TStringList>()),
      FDefaultCategoryName(QString::fromUtf8(LxConsts::SMiscellaneous)) {}

TLxItemProps::~TLxItemProps() {
    FCategories.reset();
    // Here, not in the base destructor, so that Notify reaches the owner.
    DestroyItems();
}

TLxItemProp* TLxItemProps::Items(int Index) const {
    return static_cast<TLxItemProp*>(TCollection::Items(Index));
}

TLxItemOwner* TLxItemProps::Editor() const {
    const TLxItemProps* c = this;
    while (c) {
        if (c->FOwnerEditor) return c->FOwnerEditor;
        c = c->FOwnerItem ? c->FOwnerItem->Collection() : nullptr;
    }
    return nullptr;
}

TLxItemProp* TLxItemProps::Add() {
    BeforeChange();
    auto item = static_cast<TLxItemProp*>(TCollection::Add());
    Changed();
    return item;
}

TLxItemProp* TLxItemProps::Insert(int Index) {
    TLxItemProp* item = Add();
    item->SetIndex(Index);
    return item;
}

TLxItemProp* TLxItemProps::AddByPath(const QString& Path, const QString& Value, bool AlwaysNew) {
    const QString delimiter = PathDelimiterOf(Editor());
    // Walks down level by level; each level visited reports its change on
    // the way out, innermost first, also when a step raises.
    std::vector<TLxItemProps*> visited;
    TFinally report([&] {
        for (auto it = visited.rbegin(); it != visited.rend(); ++it)
            (*it)->Changed();
    });
    TLxItemProps* level = this;
    QString rest = Path;
    for (;;) {
        visited.push_back(level);
        level->BeforeChange();
        QString head, tail;
        const bool split = SplitPath(rest, delimiter, head, tail);
        const int index = level->IndexOfName(head);
        TLxItemProp* item;
        if ((!split && AlwaysNew) || index < 0) {
            item = level->Add();
            item->SetName(head);
        } else {
            item = level->Items(index);
        }
        if (!split) {
            item->SetValueText(Value);
            return item;
        }
        level = item->Items();
        rest = tail;
    }
}

TLxItemProp* TLxItemProps::FindByPath(const QString& Path) const {
    const QString delimiter = PathDelimiterOf(Editor());
    const TLxItemProps* level = this;
    QString rest = Path;
    for (;;) {
        QString head, tail;
        const bool split = SplitPath(rest, delimiter, head, tail);
        const int index = level->IndexOfName(head);
        if (index < 0) return nullptr;
        TLxItemProp* item = level->Items(index);
        if (!split) return item;
        level = item->Items();
        rest = tail;
    }
}

int TLxItemProps::IndexOfName(const QString& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareNames(Name, Items(i)->Name()) == 0) return i;
    return -1;
}

int TLxItemProps::IndexOfCategory(const QString& Name) const {
    for (int i = 0; i < Count(); ++i) {
        TLxItemProp* item = Items(i);
        if (item->Category() && CompareNames(Name, item->Name()) == 0) return i;
    }
    return -1;
}

int TLxItemProps::CompareNames(const QString& S1, const QString& S2) const {
    if (TLxItemOwner* editor = Editor()) return editor->CompareNames(S1, S2);
    return LxCompareNames(S1, S2, false);
}

void TLxItemProps::BeginUpdate() {
    BeforeChange();
    TOwnedCollection::BeginUpdate();
}

void TLxItemProps::BeforeChange() {
    if (UpdateCount() != 0) return;
    if (TLxItemOwner* editor = Editor()) editor->ItemsChanging();
}

// -------------------------------------------------------------- categories

TLxItemProp* TLxItemProps::AddCategory(const QString& Name) {
    BeforeChange();
    TFinally report([&] { Changed(); });
    TLxItemProp* item = Add();
    item->SetCategory(true);
    item->SetReadOnly(true);
    item->SetName(Name);
    return item;
}

void TLxItemProps::SetDefaultCategoryItem(TLxItemProp* Item) {
    if (Item == FDefaultCategoryItem) return;
    if (FDefaultCategoryItem) FDefaultCategoryItem->SetDefaultCategory(false);
    FDefaultCategoryItem = Item;
    if (Item) Item->SetDefaultCategory(true);
}

void TLxItemProps::DefaultCategoryChanged(TLxItemProp* Item) {
    if (Item->DefaultCategory())
        SetDefaultCategoryItem(Item);
    else if (Item == FDefaultCategoryItem)
        FDefaultCategoryItem = nullptr;
}

TLxItemProp* TLxItemProps::EnsureDefaultCategory() {
    if (FDefaultCategoryName.isEmpty()) return nullptr;
    const int index = IndexOfCategory(FDefaultCategoryName);
    TLxItemProp* item = index >= 0 ? Items(index) : AddCategory(FDefaultCategoryName);
    SetDefaultCategoryItem(item);
    return item;
}

void TLxItemProps::SetDefaultCategoryName(const QString& Value) {
    if (Value == FDefaultCategoryName) return;
    FDefaultCategoryName = Value;
    TLxItemOwner* editor = Editor();
    if (editor && editor->ArrangeByCategory()) EnsureDefaultCategory();
}

void TLxItemProps::SetCategories(const TStrings* Lines) {
    FCategories->Assign(Lines);
}

// ----------------------------------------------------------------- sorting

void TLxItemProps::SetSorted(bool Value) {
    if (Value == FSorted) return;
    if (Value) BeginUpdate();
    TFinally end([&] {
        if (!Value) return;
        EndUpdate();
        if (TLxItemOwner* editor = Editor()) editor->InvalidateAll();
    });
    for (int i = 0; i < Count(); ++i)
        Items(i)->Items()->SetSorted(Value);
    if (Value) Sort(true);
    FSorted = Value;
    FCategories->SetSorted(Value);
}

void TLxItemProps::Sort(bool NonRecursive) {
    CustomSort(
        [](TLxItemProps* List, int Index1, int Index2) {
            return List->CompareNames(List->Items(Index1)->Name(), List->Items(Index2)->Name());
        },
        NonRecursive);
}

void TLxItemProps::CustomSort(const TLxItemPropsCompare& Compare, bool NonRecursive) {
    if (FSorted || Count() == 0) return;
    BeginUpdate();
    TFinally end([&] { EndUpdate(); });
    QuickSort(0, Count() - 1, Compare);
    if (!NonRecursive)
        for (int i = 0; i < Count(); ++i)
            Items(i)->Items()->CustomSort(Compare, false);
}

void TLxItemProps::QuickSort(int L, int R, const TLxItemPropsCompare& Compare) {
    int i;
    do {
        i = L;
        int j = R;
        int p = (L + R) / 2;
        do {
            while (Compare(this, i, p) < 0)
                ++i;
            while (Compare(this, j, p) > 0)
                --j;
            if (i <= j) {
                Exchange(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j) QuickSort(L, j, Compare);
        L = i;
    } while (i < R);
}

void TLxItemProps::Exchange(int Index1, int Index2) {
    BeforeChange();
    SwapItems(Index1, Index2);
    Changed();
}

bool TLxItemProps::Find(const QString& Name, int& Index) const {
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int m = (lo + hi) / 2;
        const int c = CompareNames(Items(m)->Name(), Name);
        if (c < 0) {
            lo = m + 1;
        } else {
            hi = m - 1;
            if (c == 0) found = true;
        }
    }
    Index = lo;
    return found;
}

// ------------------------------------------------------- uniqueness, lookup

bool TLxItemProps::CheckUniqueName(const QString& Name, bool RaiseIfTaken) const {
    TLxItemOwner* editor = Editor();
    if (!editor || !editor->PropertyOptions().Contains(TILEPropOption::propUnique) ||
        Name.isEmpty())
        return true;
    const bool unique = IndexOfName(Name) == -1;
    if (!unique && RaiseIfTaken) throw ELxItemError(Format(LxConsts::SPropertyNotUnique, {Name}));
    return unique;
}

TLxItemProp* TLxItemProps::FindItem(const TLxItemKey& Key, bool Force) {
    if (Count() == 0) return nullptr;
    int position;
    if (Key.IsIndex()) {
        position = Key.Index();
    } else {
        position = IndexOfName(Key.Name());
        if (Force && position < 0)
            throw ELxItemError(Format(LxConsts::SPropertyNotFound, {Key.Name()}));
    }
    if (position >= 0 && position < Count()) return Items(position);
    if (!Force) return nullptr;
    // Checked before anything is made, so a bad position changes nothing.
    if (position < 0 || position > Count()) throw EListError::IndexError(position);
    return Insert(position);
}

// ----------------------------------------------------------------- copying

void TLxItemProps::Assign(const TPersistent* Source) {
    if (auto src = dynamic_cast<const TLxItemProps*>(Source)) {
        if (src == this) return;
        FCategories->SetSorted(false);
        FCategories->Assign(src->FCategories.get());
        FCategories->SetSorted(src->FSorted);
        FSorted = src->FSorted;
    }
    TOwnedCollection::Assign(Source);
}

// ----------------------------------------------------------------- reports

void TLxItemProps::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    auto item = static_cast<TLxItemProp*>(Item);
    if (Action == TCollectionNotification::cnExtracting && item == FDefaultCategoryItem)
        FDefaultCategoryItem = nullptr;
    if (FOwnerItem)
        FOwnerItem->ChildNotify(item, Action);
    else if (FOwnerEditor)
        FOwnerEditor->ItemNotify(item, Action);
}

void TLxItemProps::Update(TCollectionItem* Item) {
    auto item = static_cast<TLxItemProp*>(Item);
    if (FOwnerItem)
        FOwnerItem->ChildUpdate(item);
    else if (FOwnerEditor)
        FOwnerEditor->ItemsUpdate(item);
}

void TLxItemProps::ItemShowStateChanged(TLxItemProp* Item) {
    if (FOwnerItem)
        FOwnerItem->ShowStateChanged();
    else if (FOwnerEditor)
        FOwnerEditor->ItemShowStateChanged(Item);
}
