#pragma once
// TLxItemTree: a headless owner of an item tree. It offers the settings an
// editor offers (PathDelimiter ".", no PropertyOptions, names compared
// without case, read-only items shown), keeps the list of all items in
// pre-order and the list of visible rows in the row map the grid component
// uses (TLxRowMap), following the tree's reports as the component does,
// passes changes of its fonts to the items, and otherwise does nothing with
// the reports it gets. Tests, tools and benchmarks use it in place of the
// grid component. Its reactions are virtual so a test can observe them.

#include "itemlisteditor/model/LxItemOwner.h"
#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemStrings.h"
#include "itemlisteditor/model/LxRowMap.h"

#include <memory>
#include <vector>

class TLxItemTree : public TPersistent, public TLxItemOwner {
public:
    TLxItemTree();
    ~TLxItemTree() override;
    QString ClassName() const override { return QStringLiteral("TLxItemTree"); }
    TObject* Object() override { return this; }

    TLxItemProps* Items() const override { return FItems.get(); }
    TLxItemStrings* Strings() const { return FStrings.get(); }

    // Settings.
    QString PathDelimiter() const override { return FPathDelimiter; }
    void SetPathDelimiter(const QString& Value) { FPathDelimiter = Value; }
    TILEPropOptions PropertyOptions() const override { return FPropertyOptions; }
    void SetPropertyOptions(TILEPropOptions Value) { FPropertyOptions = Value; }
    TILEDisplayOptions DisplayOptions() const override { return FDisplayOptions; }
    void SetDisplayOptions(TILEDisplayOptions Value);
    bool ArrangeByCategory() const override { return FArrangeByCategory; }
    void SetArrangeByCategory(bool Value) { FArrangeByCategory = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    int CompareNames(const QString& S1, const QString& S2) const override;
    TFont* Font() const override { return FFont.get(); }
    TFont* CategoryFont() const override { return FCategoryFont.get(); }
    TFont* ValueFont() const override { return FValueFont.get(); }

    // The flat lists. Inside an update bracket of Items, and after a
    // whole-tree report, they are walked afresh when next read; otherwise
    // they follow each change step by step, as in the grid component.
    int AllItemCount() const override { return FRows.AllItemCount(); }
    TLxItemProp* AllItems(int Index) const override;
    int VisibleItemCount() const override;
    TLxItemProp* VisibleItems(int Index) const override;
    int IndexOfAllItem(const TLxItemProp* Item) const override;
    int IndexOfVisibleItem(const TLxItemProp* Item) const override;

    // A stand-in for the grid's current cell and column count: the current
    // item, the current logical column (0: name) and the value columns.
    TLxItemProp* CurrentItem() const override { return FCurrentItem; }
    void SetCurrent(TLxItemProp* Item, int LogicalCol);
    int ValueColumnCount() const { return FValueColumnCount; }
    void SetValueColumnCount(int Value) { FValueColumnCount = Value; }
    int GetLogical(TLxLogicalValue Which) const override;

    TLxItemProps* CreateItems(TPersistent* Owner) override;

    void ItemNotify(TLxItemProp* Item, TCollectionNotification Action) override;
    void ItemsUpdate(TLxItemProp* Item) override;
    void ItemShowStateChanged(TLxItemProp* Item) override;
    void ItemsChanging() override {}
    bool RowUpdateLocked() const override { return false; }
    void InvalidateAll() override {}
    void InvalidateItem(TLxItemProp*) override {}
    TLxItemProp* Categorize(TLxItemProp*, const QString&) override { return nullptr; }
    const TLxOnValidateEvent& OnValidateHandler() const override { return OnValidate; }

    // The tree-wide validate handler.
    TLxOnValidateEvent OnValidate;

    // The row map itself, for checks of its steps.
    const TLxRowMap& RowMap() const { return FRows; }

private:
    // True inside an update bracket of Items.
    bool Updating() const;

    QString FPathDelimiter = QStringLiteral(".");
    TILEPropOptions FPropertyOptions;
    TILEDisplayOptions FDisplayOptions{TILEDisplayOption::doShowReadOnly};
    bool FArrangeByCategory = false;
    bool FCaseSensitive = false;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TFont> FCategoryFont;
    std::unique_ptr<TFont> FValueFont;
    TLxItemProp* FCurrentItem = nullptr;
    int FCurrentCol = 0;
    int FValueColumnCount = 1;
    bool FDestroying = false;

    TLxRowMap FRows;

    std::unique_ptr<TLxItemStrings> FStrings;
    // Last member: destroyed first, while the lists above still exist.
    std::unique_ptr<TLxItemProps> FItems;
};
