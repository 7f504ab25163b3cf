#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"

#include "itemlisteditor/model/LxTreeWalk.h"
#include "platform/runtime/RtlConsts.h"
#include "platform/runtime/ScopeGuard.h"

#include <vector>

using namespace LxItemPropsDetail;

namespace {

// Set by the plain item factory for the constructor it calls: the item is
// of this very class, whatever its constructor can tell.
thread_local bool GMakingPlainItem = false;

} // namespace

// ================================================================ TLxItemProp

TCollectionItem* TLxItemProp::CreateItem(TCollection* Collection) {
    // Nearly every collection is of the plain class: asked first, without
    // the search of a dynamic cast.
    auto props = Collection && typeid(*Collection) == typeid(TLxItemProps)
                     ? static_cast<TLxItemProps*>(Collection)
                     : dynamic_cast<TLxItemProps*>(Collection);
    if (Collection && !props)
        throw EInvalidOperation(QStringLiteral("TLxItemProp needs a TLxItemProps collection"));
    // Items of this class made here may leave fonts equal to their
    // parent's unmade (see FontValue).
    TFlagScope plain(GMakingPlainItem, true);
    return new TLxItemProp(props);
}

TLxItemProp::TLxItemProp(TLxItemProps* Collection) {
    const bool plain = GMakingPlainItem;
    GMakingPlainItem = false;
    static const quint32 emptyKey = LxNameKey(QStringView());
    FNameKey = emptyKey;
    TLxItemOwner* editor = Collection ? Collection->Editor() : nullptr;
    TLxItemProp* ownerItem = Collection ? Collection->OwnerItem() : nullptr;

    // 1. The sub-item collection. A plain item makes it on first use, unless
    // its collection is sorted: a new sorted sub-collection reports.
    if (!plain || (Collection && Collection->Sorted()))
        SetSubItems(editor ? editor->CreateItems(this) : CreateItems());

    // 2, 3. Fonts from the owning item or the editor. A font equal to what
    // it follows is made only when needed: under an item of its own kind,
    // or at the top while the editor's font is the one its top-level items
    // were made with.
    FParentFont = true;
    FParentValueFont = true;
    bool followFont = plain;
    bool followValueFont = plain;
    if (plain && !ownerItem && editor && Collection) {
        auto& top = Collection->FTopFont;
        auto& topValue = Collection->FTopValueFont;
        if (!top) (top = std::make_unique<TFont>())->Assign(editor->Font());
        if (!topValue) (topValue = std::make_unique<TFont>())->Assign(editor->ValueFont());
        followFont = top->SameAs(*editor->Font());
        followValueFont = topValue->SameAs(*editor->ValueFont());
    } else if (ownerItem && ownerItem->FCategory) {
        followFont = false;
    }
    if (!followFont)
        MakeOwnFont(false, ownerItem ? ownerItem->Font() : editor ? editor->Font() : nullptr);
    if (!followValueFont)
        MakeOwnFont(true, ownerItem ? ownerItem->ValueFont()
                          : editor  ? editor->ValueFont()
                                    : nullptr);

    // 4, 5. Enabled; join the collection (no value and no row yet).
    FEnabled = true;
    if (Collection) TCollectionItem::SetCollection(Collection);

    // 6. The value (its list is made when first asked for).
    FValuesReady = true;

    // 7. Sub-items follow the collection's name order.
    if (Collection && SubItems()) SubItems()->SetSorted(Collection->Sorted());

    // 8, 9. Plain editing; the item becomes visible and gets its row.
    FReadOnly = false;
    FEditStyle = static_cast<quint8>(TEditStyle::esSimple);
    SetVisible(true);
    FConstructing = false;
}

TLxItemProp::~TLxItemProp() {
    // Rows go while the item is whole.
    try {
        SetVisible(false);
    } catch (...) {
    }
    // The subtree, last to first, each child leaving through ChildNotify.
    if (SubItems() && IsPlainProps(SubItems()))
        DestroySubtree();
    else if (SubItems())
        SubItems()->DestroyItems();
    // Leave the collection while the item is still whole, then release
    // what it owns.
    TCollectionItem::SetCollection(nullptr);
    SetSubItems(nullptr);
    if (TExtra* extra = ExtraIf()) {
        extra->PickList.reset();
        extra->Font.reset();
        extra->ValueFont.reset();
        extra->Values.reset();
    }
    DeleteExtra();
}

TLxItemProp::TExtra* TLxItemProp::Extra() const {
    if (TExtra* extra = ExtraIf()) return extra;
    auto* extra = new TExtra;
    extra->Items = reinterpret_cast<TLxItemProps*>(FLinks);
    FLinks = reinterpret_cast<quintptr>(extra) | ExtraBit;
    return extra;
}

void TLxItemProp::SetSubItems(TLxItemProps* Items) const {
    // As a unique_ptr's reset: the new collection is in place before the
    // old one goes.
    TLxItemProps* old = SubItems();
    if (TExtra* extra = ExtraIf())
        extra->Items = Items;
    else
        FLinks = reinterpret_cast<quintptr>(Items);
    delete old;
}

void TLxItemProp::DeleteExtra() {
    TExtra* extra = ExtraIf();
    if (!extra) return;
    FLinks = reinterpret_cast<quintptr>(extra->Items);
    delete extra;
}

const QString& TLxItemProp::EmptyText() {
    static const QString empty;
    return empty;
}

TLxItemProps* TLxItemProp::CreateItems() {
    return new TLxItemProps(this);
}

void TLxItemProp::SetCollection(TCollection* Value) {
    if (Value && !dynamic_cast<TLxItemProps*>(Value))
        throw EInvalidOperation(QStringLiteral("TLxItemProp needs a TLxItemProps collection"));
    // An item put below itself would cut its subtree off the tree in a loop.
    if (auto* props = static_cast<TLxItemProps*>(Value))
        for (const TLxItemProp* p = props->OwnerItem(); p; p = p->ParentItem())
            if (p == this)
                throw EInvalidOperation(
                    QStringLiteral("An item cannot be moved into its own subtree"));
    // Elsewhere the fonts would follow another item: they keep their values.
    if (Value != TCollectionItem::Collection()) {
        MakeFont(false);
        MakeFont(true);
    }
    TCollectionItem::SetCollection(Value);
}

void TLxItemProp::SetIndex(int Value) {
    if (TLxItemProps* c = Collection(); c && Value != Index()) {
        // A bad position is refused before anything changes.
        if (Value < 0 || Value >= c->Count()) throw EListError::IndexError(Value);
        // The name index keeps its chains in position order.
        c->DropNameIndex();
        TreeEdited();
    }
    TCollectionItem::SetIndex(Value);
}

void TLxItemProp::DestroySubtree() {
    if (ItemCount() == 0) return;
    // The same order as nested destructors: an item's rows go first (Visible
    // False), then its subtree from the last child, then the item leaves.
    // Every collection being emptied holds its update counter meanwhile, so
    // only notifications go out, as in the collection's DestroyItems. Name
    // indexes go at once instead of item by item.
    SubItems()->DropNameIndex();
    SubItems()->TCollection::BeginUpdate();
    TLxItemProp* node = this;
    for (;;) {
        TLxItemProps* items = node->SubItems();
        if (items->Count() > 0) {
            TLxItemProp* child = items->Items(items->Count() - 1);
            if (child->ItemCount() == 0 || !IsPlainItem(child) ||
                !IsPlainProps(child->SubItems())) {
                delete child;
                continue;
            }
            try {
                child->SetVisible(false);
            } catch (...) {
            }
            child->SubItems()->DropNameIndex();
            child->SubItems()->TCollection::BeginUpdate();
            node = child;
            continue;
        }
        items->FSilent = true;
        items->TCollection::EndUpdate();
        items->FSilent = false;
        if (node == this) return;
        TLxItemProp* parent = items == SubItems() ? this : node->ParentItem();
        delete node;
        node = parent;
    }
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
    // The names of plain items are joined here. An ancestor of a class of
    // its own may name itself otherwise: its full name is asked for, and
    // the names below it are joined on.
    std::vector<const TLxItemProp*> chain;
    const TLxItemProp* namedAbove = nullptr;
    for (const TLxItemProp* p = this; p;) {
        chain.push_back(p);
        const TLxItemProp* parent = p->ParentItem();
        if (parent && !IsPlainItem(parent)) {
            namedAbove = parent;
            break;
        }
        p = parent;
    }
    if (!namedAbove && chain.size() == 1) return FName.ToString();
    const QString delimiter = PathDelimiterOf(Editor());
    QString result;
    if (namedAbove) result = namedAbove->GetFullName();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (namedAbove || it != chain.rbegin()) result += delimiter;
        (*it)->FName.AppendTo(result);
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

int TLxItemProp::DescendantCount() const {
    if (!FCountStale) return StoredDescendants();
    // Recount the stale part of the subtree, children before parents; a
    // child that is leaving its collection no longer counts. Sums holds the
    // count so far of every item entered and not left.
    std::vector<int> sums;
    auto enter = [&](const TLxItemProp* item) {
        if (item != this) {
            if (item->FLeaving) return false;
            if (!item->FCountStale) {
                sums.back() += 1 + item->StoredDescendants();
                return false;
            }
        }
        sums.push_back(0);
        return true;
    };
    auto leave = [&](const TLxItemProp* item) {
        const int sum = sums.back();
        sums.pop_back();
        item->StoreDescendants(sum);
        item->FCountStale = false;
        if (!sums.empty()) sums.back() += 1 + sum;
    };
    LxWalk(this, enter, leave);
    return StoredDescendants();
}

int TLxItemProp::SubRowCount() const {
    if (const int rows = StoredSubRows(); rows >= 0) return rows;
    // Children before parents; subtrees with a cached count and items that
    // cannot show are not walked. Sums as in DescendantCount.
    std::vector<int> sums;
    auto enter = [&](const TLxItemProp* item) {
        if (item != this) {
            if (!item->CanShow()) return false;
            if (const int rows = item->StoredSubRows(); rows >= 0) {
                sums.back() += rows + 1;
                return false;
            }
        }
        if (!(item->FVisible && item->Expanded())) {
            // Closed: no rows beneath.
            item->StoreSubRows(0);
            if (item != this) sums.back() += 1;
            return false;
        }
        sums.push_back(0);
        return true;
    };
    auto leave = [&](const TLxItemProp* item) {
        const int rows = sums.back();
        sums.pop_back();
        item->StoreSubRows(rows);
        if (!sums.empty()) sums.back() += rows + 1;
    };
    LxWalk(this, enter, leave);
    return StoredSubRows();
}

bool TLxItemProp::HasChildren() const {
    return ItemCount() > 0;
}

bool TLxItemProp::HasShownChildren() const {
    for (int i = 0; i < ItemCount(); ++i)
        if (SubItems()->Items(i)->CanShow()) return true;
    return false;
}

bool TLxItemProp::CanShow() const {
    if (!Visible()) return false;
    TLxItemOwner* editor = Editor();
    return CanShowWith(!editor ||
                       editor->DisplayOptions().Contains(TILEDisplayOption::doShowReadOnly));
}

bool TLxItemProp::IsRowVisible() const {
    if (!CanShow()) return false;
    for (const TLxItemProp* p = ParentItem(); p; p = p->ParentItem())
        if (!p->Expanded() || !p->CanShow()) return false;
    return true;
}

bool TLxItemProp::IsValueEmpty() const {
    // Nothing but blanks and control characters.
    return ReadTrimmedValue([](auto Text) { return Text.isEmpty(); });
}

QString TLxItemProp::GetDisplayName() const {
    QString text = FName.ToString() + QLatin1Char('=');
    ReadTrimmedValue([&text](auto Value) { text += Value; });
    return text;
}

// ------------------------------------------------------------ name, value

void TLxItemProp::SetName(const QString& Value) {
    if (FName.Equals(Value)) return;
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
    StoreName(Value);
    TLxItemOwner* editor = Editor();
    if (editor && IsRowVisible()) editor->InvalidateAll();
    ReportChange();
}

void TLxItemProp::SetItems(const TLxItemProps* Source) {
    Items()->Assign(Source);
}

void TLxItemProp::SetHint(const QString& Value) {
    if (Value == Hint()) return;
    Extra()->Hint = Value;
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
    // Fonts that follow this item or that this item follows assume the
    // same kind on both sides; they keep their values as they are.
    for (int i = 0; i < ItemCount(); ++i)
        SubItems()->Items(i)->MakeFont(false);
    MakeFont(false);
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
    SetExpandedAll(true);
}

void TLxItemProp::CollapseAll() {
    SetExpandedAll(false);
}

void TLxItemProp::SetExpandedAll(bool Value) {
    // Each item: its collection's update bracket opens, the flag is set, the
    // children follow in order, the bracket closes and the item's rows are
    // re-synced, also when an exception passes (as nested calls unwind).
    // Items of a derived class run their own (virtual) ExpandAll or
    // CollapseAll.
    auto open = [&](TLxItemProp* item) {
        if (item != this && !IsPlainItem(item)) {
            if (Value)
                item->ExpandAll();
            else
                item->CollapseAll();
            return false;
        }
        if (item->SubItems())
            item->SubItems()->BeginUpdate();
        else
            item->UnmadeItemsChanging();
        item->FExpanded = Value;
        return true;
    };
    auto close = [](TLxItemProp* item) {
        if (item->SubItems())
            item->SubItems()->EndUpdate();
        else
            item->UnmadeItemsChanged();
        item->ShowStateChanged();
    };
    LxWalk(this, open, close, close);
}

// ----------------------------------------------------------------- editing

void TLxItemProp::SetEditStyle(TEditStyle Value) {
    if (Value == EditStyle()) return;
    FEditStyle = static_cast<quint8>(Value);
    ReportChange();
}

void TLxItemProp::SetEditMask(const QString& Value) {
    if (Value == EditMask()) return;
    Extra()->EditMask = Value;
    ReportChange();
}

void TLxItemProp::SetExpressionMask(bool Value) {
    if (Value == FExpressionMask) return;
    FExpressionMask = Value;
    ReportChange();
}

TStringList* TLxItemProp::GetPickList() {
    auto& list = Extra()->PickList;
    if (!list) {
        list = std::make_unique<TStringList>();
        list->OnChange = [this](TObject*) { PickListChanged(); };
    }
    return list.get();
}

void TLxItemProp::SetPickList(const TStrings* Lines) {
    GetPickList()->Assign(Lines);
}

bool TLxItemProp::HasPickList() const {
    return ExtraIf() && ExtraIf()->PickList && ExtraIf()->PickList->Count() > 0;
}

void TLxItemProp::PickListChanged() {
    const bool lines = HasPickList();
    if (EditStyle() == TEditStyle::esSimple && lines)
        SetEditStyle(TEditStyle::esPickList);
    else if (EditStyle() == TEditStyle::esPickList && !lines)
        SetEditStyle(TEditStyle::esSimple);
}

void TLxItemProp::SetData(TObject* Value) {
    if (Value == Data()) return;
    Extra()->Data = Value;
    ReportChange();
}

// ------------------------------------------------------- events, copying

void TLxItemProp::Validate() {
    TLxItemOwner* editor = Editor();
    if (OnValidate()) {
        // A copy: the handler may replace itself or free the item's block.
        const TLxOnValidateEvent handler = OnValidate();
        handler(editor ? editor->Object() : nullptr, this,
                editor ? editor->GetLogical(TLxLogicalValue::lvCol) : 0);
    } else if (editor && editor->OnValidateHandler()) {
        editor->OnValidateHandler()(editor->Object(), this, 1);
    }
}

void TLxItemProp::AssignEvents(const TPersistent* Source) {
    auto src = dynamic_cast<const TLxItemProp*>(Source);
    if (!src) return;
    SetOnEditButtonClick(src->OnEditButtonClick());
    SetOnGetPickList(src->OnGetPickList());
    SetOnValidate(src->OnValidate());
}

void TLxItemProp::SetOnEditButtonClick(TNotifyEvent Value) {
    if (Value || ExtraIf()) Extra()->OnEditButtonClick = std::move(Value);
}

void TLxItemProp::SetOnGetPickList(TLxGetPickListEvent Value) {
    if (Value || ExtraIf()) Extra()->OnGetPickList = std::move(Value);
}

void TLxItemProp::SetOnValidate(TLxOnValidateEvent Value) {
    if (Value || ExtraIf()) Extra()->OnValidate = std::move(Value);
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
    StoreName(src->FName.ToString());
    if (ExtraIf() || !src->Hint().isEmpty()) Extra()->Hint = src->Hint();
    FReadOnly = src->ReadOnly();
    SetEditStyle(src->EditStyle());
    SetEditMask(src->EditMask());
    if (src->ExtraIf() && src->ExtraIf()->PickList)
        GetPickList()->Assign(src->ExtraIf()->PickList.get());
    else if (ExtraIf() && ExtraIf()->PickList)
        ExtraIf()->PickList->Clear();
    SetExpressionMask(src->FExpressionMask);
    FExpanded = src->Expanded();
    SetData(src->Data());
    SetTag(src->Tag());
    SetParentFont(src->FParentFont);
    AssignFont(false, IsPlainItem(src) ? src->FontValue(false) : *src->Font());
    SetParentValueFont(src->FParentValueFont);
    AssignFont(true, IsPlainItem(src) ? src->FontValue(true) : *src->ValueFont());
    AssignValues(src);
    SetVisible(src->Visible());
    if (!SubItems() && !src->SubItems()) {
        // Copying one empty collection into another: its update bracket
        // opens and closes, and the sorted flag is copied.
        UnmadeItemsChanging();
        FItemsSorted = src->FItemsSorted;
        UnmadeItemsChanged();
    } else {
        Items()->Assign(src->Items());
    }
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
    StoreSubRows(-1);
    if (TLxItemProps* c = Collection()) c->ItemShowStateChanged(this);
}

void TLxItemProp::ChildNotify(TLxItemProp* Item, TCollectionNotification Action) {
    CountChild(Item, Action);
    if (TLxItemProps* c = Collection()) c->Notify(Item, Action);
}

void TLxItemProp::CountChild(TLxItemProp* Item, TCollectionNotification Action) {
    // An item that moves in or out brings or takes its own subtree along. A
    // stale count is recounted when read, so it needs no change.
    if (!FCountStale) {
        if (Action == TCollectionNotification::cnAdded)
            StoreDescendants(StoredDescendants() + 1 + Item->DescendantCount());
        else if (Action == TCollectionNotification::cnExtracting)
            StoreDescendants(StoredDescendants() - 1 - Item->DescendantCount());
    }
    StoreSubRows(-1);
}

void TLxItemProp::MarkAncestors(bool Counts) {
    // An item whose count is stale has stale ancestors, and an item whose
    // row cache is clear has no ancestor that relies on its cached rows, so
    // the walk ends where there is nothing left to mark.
    for (TLxItemProp* p = ParentItem(); p; p = p->ParentItem()) {
        const bool count = Counts && !p->FCountStale;
        if (!count && p->StoredSubRows() == -1) return;
        if (count) p->FCountStale = true;
        p->StoreSubRows(-1);
    }
}

void TLxItemProp::ForgetRoutes() {
    // A collection whose route is not known has none known below it.
    LxWalk(this, [](TLxItemProp* item) {
        TLxItemProps* sub = item->SubItems();
        if (!sub || !sub->FRoute.Known) return false;
        sub->FRoute.Known = false;
        return true;
    });
}

TLxItemProps* TLxItemProp::MakeItems() const {
    auto* self = const_cast<TLxItemProp*>(this);
    TLxItemOwner* editor = Editor();
    SetSubItems(editor ? editor->CreateItems(self) : self->CreateItems());
    SubItems()->FSorted = FItemsSorted;
    return SubItems();
}

void TLxItemProp::UnmadeItemsChanging() {
    // BeginUpdate of an empty collection outside any bracket.
    if (TLxItemOwner* editor = Editor()) editor->ItemsChanging();
}

void TLxItemProp::UnmadeItemsChanged() {
    // EndUpdate of an empty collection: a whole-collection report, which
    // reaches this item as its owner.
    ChildUpdate(nullptr);
}

void TLxItemProp::StoreName(const QString& Value) {
    if (GNamingNewItem != this) TreeEdited();
    TLxItemProps* c = Collection();
    const bool indexed = c && c->FNameIndex;
    if (indexed) c->FNameIndex->Unlink(this);
    FName.Assign(Value);
    FNameKey = LxNameKey(Value);
    if (indexed) c->FNameIndex->Link(this);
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
