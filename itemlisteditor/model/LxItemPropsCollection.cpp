#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"

#include "itemlisteditor/model/LxConsts.h"
#include "itemlisteditor/model/LxTreeWalk.h"
#include "platform/runtime/RtlConsts.h"
#include "platform/runtime/ScopeGuard.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <vector>

using namespace LxItemPropsDetail;

namespace {

const QString& DefaultCategoryNameText() {
    // Read once, after the program installed its translations.
    static const QString text = LxConsts::Tr(LxConsts::SMiscellaneous);
    return text;
}

} // namespace

int LxCompareNames(const QString& S1, const QString& S2, bool CaseSensitive) {
    if (CaseSensitive) return QString::localeAwareCompare(S1, S2);
    return QString::localeAwareCompare(S1.toLower(), S2.toLower());
}

// ============================================================== TLxPathCache

// The parents of paths by the text of their steps (each step with the
// delimiter after it), for the paths of one load: open addressing on a
// hash of the text, the entries one after another in one array (the
// number of items and the text's length, the items, the text), so a path
// costs one place of the table and one of the array.
class TLxPathCache {
public:
    TLxPathCache() { Reset(); }

    // Forgets every path (a load whose every line edits the tree, such as
    // one into a sorted collection, forgets often: an empty cache stays).
    void Reset() {
        if (FUsed == 0 && FTable.size() == 16) return;
        std::vector<TSlot>(16).swap(FTable);
        std::vector<quintptr>().swap(FData);
        FUsed = 0;
    }

    // Appends the items of the steps of Steps, top first, to Items; false
    // when Steps is not known.
    template <typename TItems> bool Find(QStringView Steps, TItems& Items) const {
        const quint64 hash = HashOf(Steps);
        const quint32 mask = static_cast<quint32>(FTable.size() - 1);
        for (quint32 i = Home(hash, mask);; i = (i + 1) & mask) {
            const TSlot& slot = FTable[i];
            if (slot.Hash == 0) return false;
            if (slot.Hash != hash) continue;
            const quintptr* entry = FData.data() + slot.At;
            const qsizetype depth = static_cast<qsizetype>(entry[0] & 0xFFFFFFFFu);
            const qsizetype length = static_cast<qsizetype>(entry[0] >> 32);
            if (length != Steps.size() ||
                std::memcmp(entry + 1 + depth, Steps.data(), length * sizeof(QChar)) != 0)
                continue;
            Items.clear();
            for (qsizetype d = 0; d < depth; ++d)
                Items.push_back(reinterpret_cast<TLxItemProp*>(entry[1 + d]));
            return true;
        }
    }

    // Keeps Parents (items with where their steps end) as the items of the
    // steps of Steps, which are not known yet.
    template <typename TParents> void Put(QStringView Steps, const TParents& Parents) {
        if ((FUsed + 1) * 4 > FTable.size() * 3) Grow();
        const quint64 hash = HashOf(Steps);
        const quint32 mask = static_cast<quint32>(FTable.size() - 1);
        quint32 i = Home(hash, mask);
        while (FTable[i].Hash != 0)
            i = (i + 1) & mask;
        const qsizetype depth = Parents.size();
        const qsizetype length = Steps.size();
        FTable[i] = {hash, FData.size()};
        ++FUsed;
        FData.push_back(static_cast<quintptr>(depth) | (static_cast<quintptr>(length) << 32));
        for (const auto& parent : Parents)
            FData.push_back(reinterpret_cast<quintptr>(parent.first));
        const std::size_t at = FData.size();
        FData.resize(at + (length * sizeof(QChar) + sizeof(quintptr) - 1) / sizeof(quintptr));
        std::memcpy(FData.data() + at, Steps.data(), length * sizeof(QChar));
    }

private:
    // Hash 0: a free place.
    struct TSlot {
        quint64 Hash = 0;
        std::size_t At = 0;
    };
    static quint64 HashOf(QStringView Steps) {
        const quint64 hash = qHash(Steps, 0);
        return hash ? hash : 1;
    }
    static quint32 Home(quint64 Hash, quint32 Mask) {
        return static_cast<quint32>((Hash * 0x9E3779B97F4A7C15ull) >> 32) & Mask;
    }
    void Grow() {
        std::vector<TSlot> old(FTable.size() * 2);
        old.swap(FTable);
        const quint32 mask = static_cast<quint32>(FTable.size() - 1);
        for (const TSlot& slot : old) {
            if (slot.Hash == 0) continue;
            quint32 i = Home(slot.Hash, mask);
            while (FTable[i].Hash != 0)
                i = (i + 1) & mask;
            FTable[i] = slot;
        }
    }

    std::vector<TSlot> FTable;
    std::vector<quintptr> FData;
    std::size_t FUsed = 0;
};

TLxPathHint::TLxPathHint() : FCache(std::make_unique<TLxPathCache>()) {}

TLxPathHint::~TLxPathHint() = default;

// The hint's steps run once per line of a load: they are inlined into
// AddPath, as one function would be.

[[gnu::always_inline]] inline void TLxPathHint::Follow(const TLxItemProps* Top,
                                                       const QString& Delimiter, quint64 Edits) {
    if (FTop != Top || FDelimiter != Delimiter) {
        FTop = Top;
        FDelimiter = Delimiter;
        FItems.clear();
        FSteps.clear();
        FCache->Reset();
        FCacheEdits = Edits;
    } else if (FCacheEdits != Edits) {
        FCache->Reset();
        FCacheEdits = Edits;
    }
}

[[gnu::always_inline]] inline qsizetype TLxPathHint::TakeShared(QStringView Path, quint64 Edits,
                                                                TKnown& Known) const {
    if (FEdits != Edits || FItems.empty()) return 0;
    const qsizetype n = std::min(Path.size(), FSteps.size());
    const QChar* a = Path.data();
    const QChar* b = FSteps.constData();
    qsizetype same = 0;
    while (same < n && a[same] == b[same])
        ++same;
    qsizetype knownEnd = 0;
    for (const auto& [item, stepEnd] : FItems) {
        if (stepEnd > same) break;
        Known.push_back(item);
        knownEnd = stepEnd;
    }
    return knownEnd;
}

[[gnu::always_inline]] inline bool TLxPathHint::TakeCached(QStringView Path, qsizetype ParentsEnd,
                                                           TKnown& Known) const {
    if (!FCache->Find(Path.left(ParentsEnd), Known)) return false;
    // The items are where earlier lines left them, in memory not touched
    // for a while: ask for all of them at once, then for their collections,
    // instead of one after another on the way down.
    for (TLxItemProp* item : Known) {
        __builtin_prefetch(item);
        __builtin_prefetch(reinterpret_cast<const char*>(item) + 64);
    }
    for (TLxItemProp* item : Known)
        if (const TLxItemProps* items = item->SubItems()) __builtin_prefetch(items);
    return true;
}

[[gnu::always_inline]] inline TLxPathHint::TPlan
TLxPathHint::Prepare(const TLxItemProps* Top, const QString& Delimiter, QStringView Path,
                     quint64 Edits, TKnown& Known) {
    Follow(Top, Delimiter, Edits);
    const qsizetype knownEnd = TakeShared(Path, Edits, Known);
    // The steps before the last one that the previous path does not share
    // (cut as NextStep cuts them). One of them is looked up next to the
    // parents just used; more come from the cache.
    TPlan plan;
    int unknown = 0;
    plan.ParentsEnd = knownEnd;
    if (!Delimiter.isEmpty())
        for (qsizetype p; (p = FindDelimiter(Path, Delimiter, plan.ParentsEnd)) >= 0;
             plan.ParentsEnd = p + Delimiter.size())
            ++unknown;
    if (unknown >= 2) plan.PutInCache = !TakeCached(Path, plan.ParentsEnd, Known);
    return plan;
}

[[gnu::always_inline]] inline void TLxPathHint::Remember(QStringView Path, const TParents& Parents,
                                                         quint64 Edits, const TPlan& Plan) {
    // Good for the next path while nothing else edits the tree.
    FItems.assign(Parents.begin(), Parents.end());
    const qsizetype end = Parents.isEmpty() ? 0 : Parents.back().second;
    if (FSteps.size() != end || QStringView(FSteps) != Path.left(end))
        FSteps = Path.left(end).toString();
    FEdits = Edits;
    if (Plan.PutInCache && end == Plan.ParentsEnd && GTreeEdits == Edits)
        FCache->Put(Path.left(end), Parents);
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

TLxItemProps::TRoute TLxItemProps::FindRoute() const {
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
    TLxPathHint::TKnown known;
    TLxPathHint::TPlan plan;
    if (Hint) plan = Hint->Prepare(this, delimiter, Path, editsBefore, known);
    // Walks down level by level; each level visited reports its change on
    // the way out, innermost first, also when a step raises.
    QVarLengthArray<TLxItemProps*, 8> visited;
    TScopeGuard report([&] {
        for (auto it = visited.rbegin(); it != visited.rend(); ++it)
            (*it)->Changed();
    });
    TLxPathHint::TParents parents;
    TLxItemProps* level = this;
    qsizetype start = 0;
    QStringView head;
    for (;;) {
        visited.push_back(level);
        level->BeforeChange();
        const bool split = NextStep(Path, delimiter, start, head);
        TLxItemProp* item;
        if (split && parents.size() < known.size() && GTreeEdits == editsBefore &&
            IsPlainProps(level)) {
            item = known[parents.size()];
        } else {
            // The last step with AlwaysNew makes a new item whatever is there.
            item = !split && AlwaysNew ? nullptr : level->FindName(head, nullptr, false);
            if (!item) {
                item = level->Add();
                TFlagScope<const TLxItemProp*> fresh(GNamingNewItem, item);
                item->SetName(PathText && head.size() == Path.size() ? *PathText : head.toString());
            }
        }
        if (!split) {
            item->SetValueView(Value, ValueText);
            if (Hint) Hint->Remember(Path, parents, editsBefore, plan);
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
        TLxItemProp* item = level->FindName(head, nullptr, false);
        if (!item || !split) return item;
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

void TLxItemProps::ShowRuleChanged() {
    // Any item may show or not now: every kept count goes, not only those
    // above a change.
    LxWalkUnder(this, [](TLxItemProp* Item) {
        if (!Item->SubItems()) return false;
        Item->StoreSubRows(-1);
        return true;
    });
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
    TLxItemProp* item = FindName(FDefaultCategoryName, &FDefaultCategoryName, true);
    if (!item) item = AddCategory(FDefaultCategoryName);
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
    if (!unique && RaiseIfTaken)
        throw ELxItemError(Format(LxConsts::Tr(LxConsts::SPropertyNotUnique), {Name}));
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
            throw ELxItemError(Format(LxConsts::Tr(LxConsts::SPropertyNotFound), {Key.Name()}));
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
