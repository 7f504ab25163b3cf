#pragma once
// The item tree: items (TLxItemProp), their collections (TLxItemProps) and
// an item's value list (TLxItemPropValueStrings).
//
// Every change travels up the tree: an item reports to its collection, a
// collection to its owner (an item or, at the top, the TLxItemOwner). Items
// never talk to a widget.
//
// The code lives in files by concern: LxItemProp.cpp (the item),
// LxItemPropValue.cpp and LxCompactValue (its value), LxItemPropFonts.cpp
// (its fonts), LxValueStrings.cpp (the value list), LxItemPropsCollection.cpp
// (the collection and its reports), LxNameIndex (name lookup) and
// LxItemSort.cpp (name order). Walks over subtrees use LxTreeWalk.h.
//
// Reports that go straight to the editor: where every collection and item
// on the way up is of the plain classes, a report skips the levels between
// and marks the counts and row caches above instead of recounting them.
// Invariant: the editor sees the same reports, counts and rows as when
// every level relays. Differential tests: ItemScaleTest (ReportRelay.*,
// BatchedLoad.*) against items of a derived class and a line-by-line load,
// ItemTreeConsistencyTest against recounts after random edits.

#include "itemlisteditor/model/LxCompactValue.h"
#include "itemlisteditor/model/LxItemOwner.h"
#include "itemlisteditor/model/LxTypes.h"
#include "platform/runtime/Collection.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Font.h"
#include "platform/runtime/Strings.h"

#include <QHash>
#include <memory>
#include <utility>
#include <vector>

class TLxItemProp;
class TLxItemProps;

// Internals of the model, defined in its own headers: the path hint of a
// load (LxItemPropsDetail.h) and the name index of a collection
// (LxNameIndex.h).
class TLxPathHint;
class TLxNameIndex;

// Errors of the item model ("Property name is not unique: %s",
// "Property not found: %s").
class ELxItemError : public Exception {
public:
    using Exception::Exception;
};

// An item's value: one string per value column of the grid. Reading a
// string through Get fits the list to the grid's number of value columns
// first, without reporting a change. Text() joins all strings as they are.
class TLxItemPropValueStrings : public TStringList {
public:
    explicit TLxItemPropValueStrings(TLxItemProp* Item);
    QString ClassName() const override { return QStringLiteral("TLxItemPropValueStrings"); }

    TLxItemProp* Item() const { return FItem; }
    bool SuppressChanges() const { return FSuppressChanges; }
    void SetSuppressChanges(bool Value) { FSuppressChanges = Value; }
    // Number of value columns of the item's editor (1 without an editor).
    int ValueCount() const;

    QString Get(int Index) const override;
    // Replaces the string at Index only when it differs (case-sensitive).
    void Put(int Index, const QString& S) override;
    // All strings, each followed by a line break, without fitting.
    QString Text() const override;
    // All strings as they are, without fitting.
    QStringList Lines() const;
    // Copies the strings of another value list as they are (no fitting).
    void Assign(const TPersistent* Source) override;

protected:
    void Changing() override;
    void Changed() override;

private:
    void Fit();
    TLxItemProp* FItem;
    bool FSuppressChanges = false;
};

// One item of the tree. It owns its sub-item collection, fonts, value list
// and pick list. Create it through a collection (Add, Insert, AddByPath);
// delete it to remove it with its whole subtree.
//
// A tree may hold millions of items, so an item keeps only what nearly
// every item uses: its name, a value of one line (or none) as a plain
// string, and its links and flags. The value list is made when Values() is
// first asked for and from then on holds the value; hint, edit mask, pick
// list, own fonts, data, tag and the item's events live in a block made on
// their first write.
class TLxItemProp : public TCollectionItem {
public:
    // Collection may be nullptr: the item then belongs to none until it is
    // put into one (SetCollection).
    explicit TLxItemProp(TLxItemProps* Collection = nullptr);
    ~TLxItemProp() override;
    // Item class factory of TLxItemProps.
    static TCollectionItem* CreateItem(TCollection* Collection);

    QString ClassName() const override { return QStringLiteral("TLxItemProp"); }
    // Copies everything but Enabled and the events, the subtree included.
    void Assign(const TPersistent* Source) override;
    // Name=Value, the value without trailing blanks and line breaks.
    QString GetDisplayName() const override;
    // Items only live in TLxItemProps; other collections are refused.
    void SetCollection(TCollection* Value) override;
    void SetIndex(int Value) override;
    TLxItemProps* Collection() const;

    // Tree navigation.
    TLxItemOwner* Editor() const;
    TLxItemProp* ParentItem() const;
    int Level() const;
    // Names from the top down, joined by the editor's PathDelimiter.
    QString FullName() const { return GetFullName(); }
    // Position in the editor's list of all items / of visible rows; -1 if none.
    int AbsoluteIndex() const;
    int RowIndex() const;
    // Number of items anywhere beneath this item.
    int DescendantCount() const;
    // Number of visible rows beneath this item (cached).
    int SubRowCount() const;

    virtual bool HasChildren() const;
    virtual bool HasShownChildren() const;
    virtual bool CanShow() const;
    // The rule CanShow of this class applies, with the editor's
    // doShowReadOnly given (true without an editor), for readers that have
    // read it once for many items. KnownPlain: the caller knows the item is
    // of this very class, and its states are read without a virtual call.
    template <bool KnownPlain = false> bool CanShowWith(bool ShowReadOnly) const {
        const bool visible = KnownPlain ? TLxItemProp::GetVisible() : GetVisible();
        const bool readOnly = KnownPlain ? TLxItemProp::GetReadOnly() : GetReadOnly();
        return visible && (ShowReadOnly || !readOnly || FCategory);
    }
    virtual bool IsRowVisible() const;
    virtual bool IsValueEmpty() const;

    // Name and value.
    QString Name() const { return FName.ToString(); }
    virtual void SetName(const QString& Value);
    QString Value() const;
    virtual void SetValue(const QString& Value);
    // The value as the item holds it, nothing trimmed: its one line, or the
    // value list's strings joined by CR LF. (Value, the display name and
    // the line view leave out trailing blanks, line breaks and control
    // characters.)
    QString HeldValue() const;
    // The value list, made on first call from the value the item holds;
    // nullptr while the item's constructor has not reached it yet.
    TLxItemPropValueStrings* Values() const {
        if (TExtra* extra = ExtraIf(); extra && extra->Values) return extra->Values.get();
        return FValuesReady ? MakeValues() : nullptr;
    }
    void SetValues(const TStrings* Lines);
    // The sub-items. Items of this class that are not in a sorted
    // collection make the collection when it is first asked for.
    TLxItemProps* Items() const {
        TLxItemProps* items = SubItems();
        return items ? items : MakeItems();
    }
    // Number of sub-items, without making the collection: walks over large
    // trees use it so that leaves stay without one.
    int ItemCount() const;
    void SetItems(const TLxItemProps* Source);
    const QString& Hint() const { return ExtraIf() ? ExtraIf()->Hint : EmptyText(); }
    virtual void SetHint(const QString& Value);

    // States.
    bool ReadOnly() const { return GetReadOnly(); }
    virtual void SetReadOnly(bool Value);
    bool Visible() const { return GetVisible(); }
    virtual void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    bool Category() const { return FCategory; }
    virtual void SetCategory(bool Value);
    bool DefaultCategory() const { return FDefaultCategory; }
    void SetDefaultCategory(bool Value);

    // Expansion. Expanded reads True only for an item with children.
    bool Expanded() const;
    virtual void SetExpanded(bool Value);
    virtual void Expand();
    virtual void Collapse();
    virtual void ExpandAll();
    virtual void CollapseAll();

    // Editing of the value cell.
    TEditStyle EditStyle() const { return static_cast<TEditStyle>(FEditStyle); }
    virtual void SetEditStyle(TEditStyle Value);
    const QString& EditMask() const { return ExtraIf() ? ExtraIf()->EditMask : EmptyText(); }
    virtual void SetEditMask(const QString& Value);
    bool ExpressionMask() const { return FExpressionMask; }
    virtual void SetExpressionMask(bool Value);
    // The pick list, created on first read.
    TStringList* PickList() { return GetPickList(); }
    virtual TStringList* GetPickList();
    virtual void SetPickList(const TStrings* Lines);
    // True when the pick list exists and has lines; never creates it.
    bool HasPickList() const;

    // Attached data (the line view's objects) and a free user value.
    TObject* Data() const { return ExtraIf() ? ExtraIf()->Data : nullptr; }
    virtual void SetData(TObject* Value);
    int Tag() const { return ExtraIf() ? ExtraIf()->Tag : 0; }
    void SetTag(int Value) {
        if (ExtraIf() || Value != 0) Extra()->Tag = Value;
    }

    // Fonts of the name cell and of the value cells.
    TFont* Font() const { return GetFont(); }
    void SetFont(const TFont* Value);
    TFont* ValueFont() const { return GetValueFont(); }
    void SetValueFont(const TFont* Value);
    virtual TFont* GetValueColumnFont(int ValueIndex) const;
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool ParentValueFont() const { return FParentValueFont; }
    void SetParentValueFont(bool Value);
    // Takes the font of Source (or, without one, the editor's) while
    // ParentFont is set.
    virtual void InheritFont(TLxItemProp* Source);
    virtual void InheritValueFont();

    // Runs the item's OnValidate, else the editor's.
    virtual void Validate();
    // Copies the three events of another item.
    virtual void AssignEvents(const TPersistent* Source);

    // Events; the item's handlers are used instead of the editor's. They
    // live in the block of rarely set fields: an unset one reads as an
    // empty handler without making the block, and setting an empty handler
    // on an item without the block makes none.
    const TNotifyEvent& OnEditButtonClick() const {
        return ExtraIf() ? ExtraIf()->OnEditButtonClick : NoHandler<TNotifyEvent>();
    }
    void SetOnEditButtonClick(TNotifyEvent Value);
    const TLxGetPickListEvent& OnGetPickList() const {
        return ExtraIf() ? ExtraIf()->OnGetPickList : NoHandler<TLxGetPickListEvent>();
    }
    void SetOnGetPickList(TLxGetPickListEvent Value);
    const TLxOnValidateEvent& OnValidate() const {
        return ExtraIf() ? ExtraIf()->OnValidate : NoHandler<TLxOnValidateEvent>();
    }
    void SetOnValidate(TLxOnValidateEvent Value);

    // Reports travelling up the tree.
    virtual void BeforeChange();
    virtual void ShowStateChanged();
    virtual void ChildNotify(TLxItemProp* Item, TCollectionNotification Action);
    virtual void ChildUpdate(TLxItemProp* Item);

protected:
    virtual QString GetFullName() const;
    virtual TFont* GetFont() const;
    virtual TFont* GetValueFont() const;
    virtual bool GetReadOnly() const { return FReadOnly || !FEnabled; }
    virtual bool GetVisible() const { return FVisible; }
    // Moves the item to its category and, in a sorted collection, to its
    // place in name order, before it takes NewName.
    virtual void Reposition(const QString& NewName);
    virtual void PickListChanged();
    // Makes the sub-item collection when no editor provides one.
    virtual TLxItemProps* CreateItems();

private:
    friend class TLxItemPropValueStrings;
    // What few items use, made on first write.
    struct TExtra {
        QString Hint;
        QString EditMask;
        std::unique_ptr<TStringList> PickList;
        std::unique_ptr<TFont> Font;
        std::unique_ptr<TFont> ValueFont;
        TObject* Data = nullptr;
        int Tag = 0;
        // The value list once made.
        std::unique_ptr<TLxItemPropValueStrings> Values;
        // The sub-item collection, owned by the item (see FLinks).
        TLxItemProps* Items = nullptr;
        TNotifyEvent OnEditButtonClick;
        TLxGetPickListEvent OnGetPickList;
        TLxOnValidateEvent OnValidate;
    };
    // The block, made on first call.
    TExtra* Extra() const;
    // The block, nullptr while it is not made.
    TExtra* ExtraIf() const {
        return (FLinks & ExtraBit) ? reinterpret_cast<TExtra*>(FLinks & ~ExtraBit) : nullptr;
    }
    void DeleteExtra();
    // The sub-item collection, nullptr while it is not made.
    TLxItemProps* SubItems() const {
        return (FLinks & ExtraBit) ? reinterpret_cast<TExtra*>(FLinks & ~ExtraBit)->Items
                                   : reinterpret_cast<TLxItemProps*>(FLinks);
    }
    // Replaces the sub-item collection (the item owns it), deleting the
    // one it had.
    void SetSubItems(TLxItemProps* Items) const;
    static constexpr quintptr ExtraBit = 1;
    static const QString& EmptyText();
    // The empty handler the event getters give for an item without the block.
    template <typename F> static const F& NoHandler() {
        static const F empty;
        return empty;
    }
    // The item's own name font (Value False) or value font, nullptr while
    // it follows another one unmade.
    TFont* OwnFont(bool Value) const {
        return ExtraIf() ? (Value ? ExtraIf()->ValueFont : ExtraIf()->Font).get() : nullptr;
    }
    // Makes the value list from the plain value.
    TLxItemPropValueStrings* MakeValues() const;
    // Calls Read with the value's whole text (the value list's strings,
    // each followed by a line break, or the one line held without a list)
    // less its trailing blanks, line breaks and control characters, without
    // making the list: a QLatin1StringView or QStringView of the value as
    // it is held, or of the list's joined text. Value, the display name,
    // the line view and the finder read the value through it
    // (LxItemPropsDetail.h).
    template <typename F> decltype(auto) ReadTrimmedValue(F&& Read) const;
    // The value held without a list (see FValue).
    QString PlainValue() const { return FValue.ToString(); }
    // Text is Value as a string when the caller has one.
    void SetPlainValue(QStringView Value, const QString* Text = nullptr) {
        FValue.Assign(Value, Text);
    }
    bool PlainValueIsEmpty() const { return FValue.IsEmpty(); }
    bool PlainValueEquals(QStringView Value) const { return FValue.Equals(Value); }
    void AppendPlainValue(QString& Line) const { FValue.AppendTo(Line); }
    void ItemFontChanged(TFont* F);
    // Fonts equal to what they follow (the parent item's font, or at the top
    // the editor's font the top-level items were made with) are made on
    // first use. FontValue is the value of the name font (Value False) or
    // the value font, made or not; MakeFont makes it; FollowFont runs what a
    // change of an unmade font runs, when the font it follows changed.
    const TFont& FontValue(bool Value) const;
    void MakeFont(bool Value) const;
    // Makes the item's own font (Value: the value font) with the attributes
    // of Source, or the defaults without one.
    void MakeOwnFont(bool Value, const TFont* Source) const;
    void FollowFont(bool Value);
    void AssignFont(bool Value, const TFont& Source);
    void ValuesChanged();
    // Copies the value of Source, as the value list's Assign does.
    void AssignValues(const TLxItemProp* Source);
    void ReportChange() { Changed(false); }
    // Sets the whole text of Values (split at line breaks).
    void SetValueText(const QString& Value);
    // SetValueText for a value that need not be a string yet (Text is it as
    // one when the caller has one): a plain one-line value is stored without
    // a string when it is short.
    void SetValueView(QStringView Value, const QString* Text);
    friend class TLxItemProps;
    friend class TLxItemStrings;
    friend class TLxNameIndex;
    // Reads names, values and states of plain items without a copy.
    friend class TLxItemFinder;
    // Asks for the memory of the parents it holds.
    friend class TLxPathHint;
    // Asks for the memory of names ahead of a walk.
    template <int, bool, typename> friend class TLxPreOrderCursor;
    // Runs ShowStateChanged when CanShow changed from Before.
    void ShowStateChangedIf(bool Before);
    // Stores a name, keeping the collection's name index in step.
    void StoreName(const QString& Value);
    // Counts a child that joins or leaves (DescendantCount) and clears the
    // row cache, as ChildNotify does for this item alone.
    void CountChild(TLxItemProp* Item, TCollectionNotification Action);
    // The counts of every item above this one may have changed: they are
    // recomputed on their next read. Stops at the first item already marked.
    void MarkAncestors(bool Counts);
    // Forgets the cached routes of every collection of the subtree.
    void ForgetRoutes();
    // Destroys the subtree, deepest items first, without nesting calls.
    void DestroySubtree();
    // ExpandAll/CollapseAll over the subtree without nesting calls.
    void SetExpandedAll(bool Value);
    // Makes the sub-item collection; the reports that an empty one would
    // send when it opens and closes its update bracket, for one not made.
    TLxItemProps* MakeItems() const;
    void UnmadeItemsChanging();
    void UnmadeItemsChanged();

    // The counts of the items beneath (DescendantCount) and of their rows
    // (SubRowCount, -1 while not known) live in the sub-item collection:
    // an item without one has neither, and reads 0 for both.
    int StoredDescendants() const;
    void StoreDescendants(int Count) const;
    int StoredSubRows() const;
    void StoreSubRows(int Count) const;

    // Fields are grouped by size so that a million items waste no padding
    // (sizeof is checked in LxItemProp.cpp).
    TLxCompactName FName;
    // The value while there is no value list: empty for no line, else the
    // one line (the list's single string).
    TLxCompactValue FValue;
    // Flags as bits, TEditStyle as a byte.
    quint8 FEditStyle = 0;
    bool FReadOnly : 1 = false;
    bool FVisible : 1 = false;
    bool FExpressionMask : 1 = false;
    bool FExpanded : 1 = false;
    bool FParentFont : 1 = true;
    bool FParentValueFont : 1 = true;
    bool FEnabled : 1 = true;
    bool FCategory : 1 = false;
    bool FDefaultCategory : 1 = false;
    // The Sorted flag of the sub-item collection while it is not made.
    bool FItemsSorted : 1 = false;
    // The descendant count is out of date (so are the counts of all items
    // above). Only an item with a sub-item collection has a count to keep.
    mutable bool FCountStale : 1 = false;
    // The item is leaving its collection (extracting notification running).
    bool FLeaving : 1 = false;
    // The item's constructor is running: its dynamic type is not final yet.
    bool FConstructing : 1 = true;
    // The constructor got to the value (Values() answers from then on).
    bool FValuesReady : 1 = false;
    // Hash of the name's lookup key (LxNameKey).
    quint32 FNameKey = 0;
    // The sub-item collection and the block of rarely set fields share one
    // word: it points at the collection (or is 0) while the item has no
    // block, else at the block (ExtraBit set), which then holds the
    // collection. Most items have neither, parents mostly only the
    // collection.
    mutable quintptr FLinks = 0;
};

// An ordered collection of items: the top collection of an editor or the
// sub-items of an item. Passes change reports and notifications upward.
class TLxItemProps : public TOwnedCollection {
public:
    // Owner is the TLxItemOwner (top collection) or a TLxItemProp.
    explicit TLxItemProps(TPersistent* Owner,
                          TCollectionItemClass ItemClass = &TLxItemProp::CreateItem);
    ~TLxItemProps() override;
    QString ClassName() const override { return QStringLiteral("TLxItemProps"); }

    TLxItemProp* Items(int Index) const;
    TLxItemProp* operator[](int Index) const { return Items(Index); }
    // The editor of the tree, nullptr when the tree has none.
    TLxItemOwner* Editor() const { return Route().Editor; }
    // The item that owns this collection, nullptr for a top collection.
    TLxItemProp* OwnerItem() const { return FOwnerItem; }

    TLxItemProp* Add() override;
    TLxItemProp* Insert(int Index) override;
    void Clear() override;
    // Adds Value along Path (split at the editor's PathDelimiter), reusing
    // existing parents; AlwaysNew makes a new item for the last step.
    TLxItemProp* AddByPath(const QString& Path, const QString& Value, bool AlwaysNew);
    // The same for a path and value that need not be strings yet (a reader
    // that cuts them from a buffer).
    TLxItemProp* AddByPathView(QStringView Path, QStringView Value, bool AlwaysNew) {
        return AddPath(Path, nullptr, Value, nullptr, AlwaysNew);
    }
    TLxItemProp* FindByPath(const QString& Path) const;
    // First item whose name compares equal to Name, -1 if none.
    int IndexOfName(const QString& Name) const;
    int IndexOfCategory(const QString& Name) const;
    virtual int CompareNames(const QString& S1, const QString& S2) const;
    // An owner calls this when its name comparison changes (case): steps
    // of paths may find other items from then on.
    static void NameRuleChanged();
    // An owner calls this on its top collection when its rule for which
    // items can show changes (doShowReadOnly): the row counts the tree
    // keeps (SubRowCount) are forgotten and counted again when read.
    void ShowRuleChanged();

    void BeginUpdate() override;
    virtual void BeforeChange();

    // Categories.
    TLxItemProp* AddCategory(const QString& Name);
    TLxItemProp* DefaultCategoryItem() const { return FDefaultCategoryItem; }
    void SetDefaultCategoryItem(TLxItemProp* Item);
    virtual void DefaultCategoryChanged(TLxItemProp* Item);
    TLxItemProp* EnsureDefaultCategory();
    const QString& DefaultCategoryName() const { return FDefaultCategoryName; }
    void SetDefaultCategoryName(const QString& Value);
    // Lines ItemName=CategoryName (the list is made on first use).
    TStringList* Categories() const;
    void SetCategories(const TStrings* Lines);

    // Name order.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    virtual void Sort(bool NonRecursive = false);
    virtual void CustomSort(const TLxItemPropsCompare& Compare, bool NonRecursive = false);
    void Exchange(int Index1, int Index2);
    // Binary search: whether Name is there, and in Index the first position
    // whose name does not compare below Name.
    virtual bool Find(const QString& Name, int& Index) const;

    // Under propUnique: whether no sibling bears Name; raises
    // "Property name is not unique: %s" when taken and RaiseIfTaken.
    bool CheckUniqueName(const QString& Name, bool RaiseIfTaken) const;
    // The item at a position or of a name; with Force a missing one is made.
    virtual TLxItemProp* FindItem(const TLxItemKey& Key, bool Force);

    // Copies Categories, the Sorted flag and all items with their subtrees.
    void Assign(const TPersistent* Source) override;

    // Reports from the items below, passed on to the owner.
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
    void Update(TCollectionItem* Item) override;
    virtual void ItemShowStateChanged(TLxItemProp* Item);

private:
    friend class TLxItemProp;
    friend class TLxItemStrings;
    void QuickSort(int L, int R, const TLxItemPropsCompare& Compare);
    // AddByPath; PathText is Path as a string when the caller has one,
    // ValueText likewise for Value.
    // Hint, when given, holds the parents of the previous path added with
    // it, and gets this path's.
    TLxItemProp* AddPath(QStringView Path, const QString* PathText, QStringView Value,
                         const QString* ValueText, bool AlwaysNew, TLxPathHint* Hint = nullptr);
    // Sort by the name comparison with the names' case folded once.
    void SortByName(bool NonRecursive);
    void SetSortedFlag(bool Value);

    // Where reports from this collection go: the editor, the top-level item
    // above (nullptr for the top collection), and whether every collection
    // and item on the way up uses the plain reporting of this class, so a
    // report can go straight to the editor instead of climbing level by
    // level. Worked out on first use and forgotten when an item above moves.
    struct TRoute {
        TLxItemOwner* Editor = nullptr;
        TLxItemProp* Top = nullptr;
        bool Direct = false;
        bool Known = false;
    };
    // Asked for on every report of an item: the known route is read here,
    // only working it out takes a call.
    TRoute Route() const { return FRoute.Known ? FRoute : FindRoute(); }
    TRoute FindRoute() const;

    // Name lookup: whether the name index may stand in for a scan (see
    // LxNameIndex.h), and the index itself, made on the first lookup in a
    // collection larger than a few items.
    bool UsesNameIndex() const;
    // The item IndexOfName (IndexOfCategory with CategoryOnly) finds,
    // nullptr for none; Text is Name as a string when the caller has one.
    TLxItemProp* FindName(QStringView Name, const QString* Text, bool CategoryOnly) const;
    void BuildNameIndex() const;
    // Positions change: the index goes (and path hints with it).
    void DropNameIndex() const;

    TLxItemOwner* FOwnerEditor = nullptr;
    TLxItemProp* FOwnerItem = nullptr;
    bool FSorted = false;
    TLxItemProp* FDefaultCategoryItem = nullptr;
    mutable std::unique_ptr<TStringList> FCategories;
    QString FDefaultCategoryName;
    mutable TRoute FRoute;
    // Top collection: the editor's fonts as the top-level items that follow
    // them were made with.
    std::unique_ptr<TFont> FTopFont;
    std::unique_ptr<TFont> FTopValueFont;
    // Set while a collection emptied by its owner's destruction closes its
    // update bracket: that close reports nothing.
    bool FSilent = false;
    // The counts of the owning item (see TLxItemProp::StoredDescendants):
    // only an item with a collection has anything beneath it. A new
    // collection is empty: nothing and no rows beneath.
    mutable int FDescendantCount = 0;
    mutable int FSubRowCount = 0;
    mutable std::unique_ptr<TLxNameIndex> FNameIndex;
};

inline int TLxItemProp::ItemCount() const {
    const TLxItemProps* items = SubItems();
    return items ? items->Count() : 0;
}

inline int TLxItemProp::StoredDescendants() const {
    return SubItems() ? SubItems()->FDescendantCount : 0;
}

inline void TLxItemProp::StoreDescendants(int Count) const {
    if (SubItems()) SubItems()->FDescendantCount = Count;
}

inline int TLxItemProp::StoredSubRows() const {
    return SubItems() ? SubItems()->FSubRowCount : 0;
}

inline void TLxItemProp::StoreSubRows(int Count) const {
    if (SubItems()) SubItems()->FSubRowCount = Count;
}
