#pragma once
// Option sets, enumerations and event types of the item list editor.
// Member order is the ordinal order; sets store members by ordinal.

#include "platform/runtime/GridTypes.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Set.h"

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>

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

// An event handler slot of an item. It reads and writes like the
// std::function F it holds (assignment from a callable, an F or nullptr;
// test with if; call with arguments) but takes one pointer while unset,
// which is what almost every item of a large tree is.
template <typename F> class TLxItemEvent {
public:
    TLxItemEvent() = default;
    TLxItemEvent(std::nullptr_t) {}
    template <typename C,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<C>, TLxItemEvent> &&
                                          std::is_constructible_v<F, C&&>>>
    TLxItemEvent(C&& Handler) {
        *this = std::forward<C>(Handler);
    }
    TLxItemEvent(const TLxItemEvent& Other) { *this = Other; }
    TLxItemEvent(TLxItemEvent&&) noexcept = default;

    TLxItemEvent& operator=(const TLxItemEvent& Other) {
        if (this != &Other)
            FHandler = Other.FHandler ? std::make_unique<F>(*Other.FHandler) : nullptr;
        return *this;
    }
    TLxItemEvent& operator=(TLxItemEvent&&) noexcept = default;
    TLxItemEvent& operator=(std::nullptr_t) {
        FHandler.reset();
        return *this;
    }
    template <typename C,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<C>, TLxItemEvent> &&
                                          std::is_constructible_v<F, C&&>>>
    TLxItemEvent& operator=(C&& Handler) {
        F handler(std::forward<C>(Handler));
        if (handler)
            FHandler = std::make_unique<F>(std::move(handler));
        else
            FHandler.reset();
        return *this;
    }

    explicit operator bool() const { return FHandler != nullptr; }
    friend bool operator==(const TLxItemEvent& Event, std::nullptr_t) { return !Event.FHandler; }
    // The handler as a std::function (an empty one when unset).
    const F& Function() const {
        static const F empty;
        return FHandler ? *FHandler : empty;
    }
    operator const F&() const { return Function(); }

    // Calls the handler; unset, raises std::bad_function_call as an empty
    // std::function does.
    template <typename... A> decltype(auto) operator()(A&&... Args) const {
        if (!FHandler) throw std::bad_function_call();
        return (*FHandler)(std::forward<A>(Args)...);
    }

private:
    std::unique_ptr<F> FHandler;
};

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
