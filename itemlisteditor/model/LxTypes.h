#pragma once
// Option sets, enumerations and event types of the item list editor.
// Member order is the ordinal order; sets store members by ordinal.

#include "platform/runtime/GridTypes.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Set.h"

#include <QString>
#include <functional>

class TLxItemProp;
class TStrings;

enum class TILEDisplayOption {
    doColumnTitles,
    doAutoColResize,
    doKeyColFixed,
    doShowReadOnly,
    doMultiColValues
};
using TILEDisplayOptions = TSet<TILEDisplayOption>;

enum class TILEPropOption { propEdit, propAdd, propDelete, propUnique };
using TILEPropOptions = TSet<TILEPropOption>;

enum class TGridShowHints { shNone, shValueOnly, shHintOnly, shValueAndHint };

enum class TLxGridOrientation { goVertical, goHorizontal };

// Orientation-independent grid quantities.
enum class TLxLogicalValue { lvColCount, lvCol, lvFixedCols, lvRowCount, lvRow, lvFixedRows };

// Fills the drop-down choices of an item's value cell.
using TLxGetPickListEvent =
    std::function<void(TObject* Sender, const QString& PropName, TStrings* Values)>;
// Tests the edited value of Item; raises an exception to refuse it.
using TLxOnValidateEvent = std::function<void(TObject* Sender, TLxItemProp* Item, int ACol)>;
// Lets the editor's owner choose the category name of an item.
using TLxGetCategoryEvent = std::function<void(TObject* Sender, TLxItemProp* Item,
                                               const QString& PropName, QString& Category)>;

class TLxItemProps;

// Compares the items at two positions of List: negative, zero or positive.
using TLxItemPropsCompare = std::function<int(TLxItemProps* List, int Index1, int Index2)>;

// Key of TLxItemProps::FindItem: a position or a name.
class TLxItemKey {
public:
    TLxItemKey(int Index) : FIsIndex(true), FIndex(Index) {}
    TLxItemKey(const QString& Name) : FName(Name) {}
    TLxItemKey(const char* Name) : FName(QString::fromUtf8(Name)) {}
    bool IsIndex() const { return FIsIndex; }
    int Index() const { return FIndex; }
    const QString& Name() const { return FName; }

private:
    bool FIsIndex = false;
    int FIndex = -1;
    QString FName;
};

// Locale-aware name comparison, with or without regard to case. The rule
// behind every name lookup, sort and uniqueness check of the item model.
int LxCompareNames(const QString& S1, const QString& S2, bool CaseSensitive);
