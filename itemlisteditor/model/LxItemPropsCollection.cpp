#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"

#include "itemlisteditor/model/LxConsts.h"
#include "platform/runtime/RtlConsts.h"
#include "platform/runtime/ScopeGuard.h"

#include <QVarLengthArray>
#include <algorithm>
#include <vector>

using namespace LxItemPropsDetail;

namespace {

const QString& DefaultCategoryNameText() {
    static const QString text = QString::fromUtf8(LxConsts::SMiscellaneous);
    return text;
}

} // namespace

int LxCompareNames(const QString& S1, const QString& S2, bool CaseSensitive) {
    if (CaseSensitive) return QString::localeAwareCompare(S1, S2);
    return QString::localeAwareCompare(S1.toLower(), S2.toLower());
}

// ============================================================== TLxItemProps

TLxItemProps::TLxItemProps(TPersistent* Owner, TCollectionItemClass ItemClass)
    : TOwnedCollection(Owner, ItemClass), FOwnerEditor(dynamic_cast<TLxItemOwner*>(Owner)),
      FOwnerItem(dynamic_cast<TLxItemProp*>(Owner)),
      FDefaultCategoryName(DefaultCategoryNameText()) {}

TLxItemProps::~TLxItemProps() {
    FCategories.reset();
    // Here, not in the base destructor, so that Notify reaches the owner.
    DropNameIndex();
    DestroyItems();
}

void TLxItemProps::Clear() {
    // Every item goes: the name index goes at once, not item by item.
    DropNameIndex();
    TOwnedCollection::Clear();
}

TLxItemProp* TLxItemProps::Items(int Index) const {
    return static_cast<TLxItemProp*>(TCollection::Items(Index));
}

TLxItemOwner* TLxItemProps::Editor() const {
    return Route().Editor;
}

TLxItemProps::TRoute TLxItemProps::Route() const {
    if (FRoute.Known) return FRoute;
    // The collections up to the first one whose route is known (or the top).
    std::vector<const TLxItemProps*> chain;
    for (const TLxItemProps* c = this;;) {
        chain.push_back(c);
        if (!c->FOwnerItem) break;
        const TLxItemProps* up = c->FOwnerItem->Collection();
        if (!up || up->FRoute.Known) break;
        c = up;
    }
    // Then down again. A route through an item that is being made or is
    // leaving its collection is used but not kept: it is about to change.
    TRoute above;
    bool keep = true;
    if (const TLxItemProp* owner = chain.back()->FOwnerItem)
        if (const TLxItemProps* up = owner->Collection()) above = up->FRoute;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TLxItemProps* c = *it;
        TRoute route;
        const bool plain = IsPlainProps(c);
        if (TLxItemProp* owner = c->FOwnerItem) {
            const bool attached = owner->Collection() != nullptr;
            route.Editor = attached ? above.Editor : nullptr;
            route.Top = attached ? (above.Top ? above.Top : owner) : nullptr;
            route.Direct = plain && IsPlainItem(owner) && (!attached || above.Direct);
            if (owner->FConstructing || (owner->FLeaving && attached)) keep = false;
        } else {
            route.Editor = c->FOwnerEditor;
            route.Direct = plain;
        }
        if (keep) {
            route.Known = true;
            c->FRoute = route;
        }
        above = route;
    }
    return above;
}

TLxItemProp* TLxItemProps::Add() {
    BeforeChange();
    auto item = static_cast<TLxItemProp*>(TCollection::Add());
    Changed();
    return item;
}

TLxItemProp* TLxItemProps::Insert(int Index) {
    // A bad position is refused before the in-place editor closes or an
    // item is made.
    CheckInsertIndex(Index);
    TLxItemProp* item = Add();
    item->SetIndex(Index);
    return item;
}

TLxItemProp* TLxItemProps::AddByPath(const QString& Path, const QString& Value, bool AlwaysNew) {
    return AddPath(Path, &Path, Value, &Value, AlwaysNew);
}

TLxItemProp* TLxItemProps::AddPath(QStringView Path, const QString* PathText, QStringView Value,
                                   const QString* ValueText, bool AlwaysNew, TLxPathHint* Hint) {
    const QString delimiter = PathDelimiterOf(Editor());
    const quint64 editsBefore = GTreeEdits;
    // The steps of the hint's path that this path shares, each with the
    // delimiter after it, give their items without a lookup.
    qsizetype hinted = 0;
    if (Hint && Hint->FTop == this && Hint->FEdits == editsBefore &&
        Hint->FDelimiter == delimiter && !Hint->FItems.empty()) {
        const qsizetype n = std::min(Path.size(), Hint->FSteps.size());
        const QChar* a = Path.data();
        const QChar* b = Hint->FSteps.constData();
        qsizetype same = 0;
        while (same < n && a[same] == b[same])
            ++same;
        while (hinted < static_cast<qsizetype>(Hint->FItems.size()) &&
               Hint->FItems[hinted].second <= same)
            ++hinted;
    }
    // Walks down level by level; each level visited reports its change on
    // the way out, innermost first, also when a step raises.
    QVarLengthArray<TLxItemProps*, 8> visited;
    TScopeGuard report([&] {
        for (auto it = visited.rbegin(); it != visited.rend(); ++it)
            (*it)->Changed();
    });
    QVarLengthArray<std::pair<TLxItemProp*, qsizetype>, 8> parents;
    TLxItemProps* level = this;
    qsizetype start = 0;
    QStringView head;
    for (;;) {
        visited.push_back(level);
        level->BeforeChange();
        const bool split = NextStep(Path, delimiter, start, head);
        TLxItemProp* item;
        if (split && parents.size() < hinted && GTreeEdits == editsBefore && IsPlainProps(level)) {
            item = Hint->FItems[parents.size()].first;
        } else {
            // The last step with AlwaysNew makes a new item whatever is there.
            const int index = !split && AlwaysNew ? -1 : level->FindName(head, nullptr, false);
            if (index < 0) {
                item = level->Add();
                TFlagScope<const TLxItemProp*> fresh(GNamingNewItem, item);
                item->SetName(PathText && head.size() == Path.size() ? *PathText : head.toString());
            } else {
                item = level->Items(index);
            }
        }
        if (!split) {
            item->SetValueView(Value, ValueText);
            if (Hint) {
                // Good for the next path while nothing else edits the tree.
                Hint->FTop = this;
                Hint->FDelimiter = delimiter;
                Hint->FItems.assign(parents.begin(), parents.end());
                const qsizetype end = parents.isEmpty() ? 0 : parents.back().second;
                if (Hint->FSteps.size() != end || QStringView(Hint->FSteps) != Path.left(end))
                    Hint->FSteps = Path.left(end).toString();
                Hint->FEdits = editsBefore;
            }
            return item;
        }
        parents.push_back({item, start});
        level = item->Items();
    }
}

TLxItemProp* TLxItemProps::FindByPath(const QString& Path) const {
    const QString delimiter = PathDelimiterOf(Editor());
    const TLxItemProps* level = this;
    qsizetype start = 0;
    QStringView head;
    for (;;) {
        const bool split = NextStep(Path, delimiter, start, head);
        const int index = level->FindName(head, nullptr, false);
        if (index < 0) return nullptr;
        TLxItemProp* item = level->Items(index);
        if (!split) return item;
        level = item->Items();
    }
}

int TLxItemProps::CompareNames(const QString& S1, const QString& S2) const {
    if (TLxItemOwner* editor = Editor()) return editor->CompareNames(S1, S2);
    return LxCompareNames(S1, S2, false);
}

void TLxItemProps::NameRuleChanged() {
    TreeEdited();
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
    TScopeGuard report([&] { Changed(); });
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

TStringList* TLxItemProps::Categories() const {
    // Most collections never get categories; the list is made when asked for.
    if (!FCategories) {
        FCategories = std::make_unique<TStringList>();
        FCategories->SetSorted(FSorted);
    }
    return FCategories.get();
}

void TLxItemProps::SetCategories(const TStrings* Lines) {
    Categories()->Assign(Lines);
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
        if (src->FCategories || FCategories) {
            TStringList* categories = Categories();
            categories->SetSorted(false);
            if (src->FCategories)
                categories->Assign(src->FCategories.get());
            else
                categories->Clear();
            categories->SetSorted(src->FSorted);
        }
        FSorted = src->FSorted;
    }
    TOwnedCollection::Assign(Source);
}

// ----------------------------------------------------------------- reports

// Reports climb the tree level by level. Where every collection and item
// on the way up is of the plain classes (whose relays only count and clear
// caches), a report goes straight to the editor and the counts and caches
// above are marked instead, so a report costs the same at any depth.

void TLxItemProps::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    auto item = static_cast<TLxItemProp*>(Item);
    if (item->Collection() == this) {
        // The item joins or leaves this collection.
        if (Action == TCollectionNotification::cnAdded) {
            item->FLeaving = false;
            item->ForgetRoutes();
            if (FNameIndex) FNameIndex->Add(item);
        } else if (Action == TCollectionNotification::cnExtracting) {
            TreeEdited();
            item->FLeaving = true;
            item->ForgetRoutes();
            if (FNameIndex) FNameIndex->Unlink(item);
        }
    }
    if (Action == TCollectionNotification::cnExtracting && item == FDefaultCategoryItem)
        FDefaultCategoryItem = nullptr;
    if (FOwnerItem) {
        const TRoute route = Route();
        if (!route.Direct) {
            FOwnerItem->ChildNotify(item, Action);
            return;
        }
        FOwnerItem->CountChild(item, Action);
        FOwnerItem->MarkAncestors(Action != TCollectionNotification::cnDeleting);
        if (route.Editor) route.Editor->ReportNotify(item, Action);
    } else if (FOwnerEditor) {
        FOwnerEditor->ReportNotify(item, Action);
    }
}

void TLxItemProps::Update(TCollectionItem* Item) {
    if (FSilent) return;
    auto item = static_cast<TLxItemProp*>(Item);
    if (FOwnerItem) {
        const TRoute route = Route();
        if (!route.Direct)
            FOwnerItem->ChildUpdate(item);
        else if (route.Editor)
            route.Editor->ReportUpdate(item);
    } else if (FOwnerEditor) {
        FOwnerEditor->ReportUpdate(item);
    }
}

void TLxItemProps::ItemShowStateChanged(TLxItemProp* Item) {
    if (FOwnerItem) {
        const TRoute route = Route();
        if (!route.Direct) {
            FOwnerItem->ShowStateChanged();
            return;
        }
        FSubRowCount = -1;
        FOwnerItem->MarkAncestors(false);
        if (route.Editor) route.Editor->ItemShowStateChanged(route.Top);
    } else if (FOwnerEditor) {
        FOwnerEditor->ItemShowStateChanged(Item);
    }
}
