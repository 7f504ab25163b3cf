#include "itemlisteditor/model/LxItemFind.h"

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemStrings.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

// The walk: a stack of the items from the top of the tree down to the item
// the cursor stands on, with the place of each one's full name in the
// buffer and what is known of it.
class TLxItemFinder::TCursor {
public:
    TCursor(const TLxItemFinder& Finder, const TLxItemProps* Top) : FFinder(Finder), FTop(Top) {}

    const TLxItemProp* Item() const { return FFrames.back().Item; }
    bool Empty() const { return FFrames.empty(); }

    // Stands on Item; false when Item is not in the tree under Top.
    bool StandOn(const TLxItemProp* Item) {
        FFrames.clear();
        std::vector<const TLxItemProp*> chain;
        for (const TLxItemProp* p = Item; p; p = p->ParentItem())
            chain.push_back(p);
        if (chain.back()->Collection() != FTop) return false;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            Push(*it);
        return true;
    }
    // Stands on the first item (false when the tree is empty).
    bool First() {
        FFrames.clear();
        if (FTop->Count() == 0) return false;
        Push(FTop->Items(0));
        return true;
    }
    // Stands on the last item in pre-order (false when the tree is empty).
    bool Last() {
        FFrames.clear();
        if (FTop->Count() == 0) return false;
        Push(FTop->Items(FTop->Count() - 1));
        DescendToLast();
        return true;
    }
    // The next item in pre-order, passing over the subtrees of items that
    // cannot show; false at the end.
    bool Next() {
        const TFrame& top = FFrames.back();
        if (top.Shown && top.Item->ItemCount() > 0) {
            Push(top.Item->Items()->Items(0));
            return true;
        }
        while (!FFrames.empty()) {
            const TLxItemProp* item = FFrames.back().Item;
            const TLxItemProps* siblings = item->Collection();
            const int next = item->Index() + 1;
            FFrames.pop_back();
            if (next < siblings->Count()) {
                Push(siblings->Items(next));
                return true;
            }
        }
        return false;
    }
    // The item before in pre-order, passing over the subtrees of items that
    // cannot show; false at the start.
    bool Prior() {
        const TLxItemProp* item = FFrames.back().Item;
        const TLxItemProps* siblings = item->Collection();
        const int prior = item->Index() - 1;
        FFrames.pop_back();
        if (prior >= 0) {
            Push(siblings->Items(prior));
            DescendToLast();
            return true;
        }
        return !FFrames.empty();
    }
    // Whether the item stood on can show and matches.
    bool IsMatch() {
        const TFrame& top = FFrames.back();
        return top.Shown && (top.NameMatch || ValueMatches(top.Item));
    }
    // Whether the item stood on matches, shown or not.
    bool Matches() {
        const TFrame& top = FFrames.back();
        return top.NameMatch || ValueMatches(top.Item);
    }

private:
    struct TFrame {
        const TLxItemProp* Item;
        // The item's full name is FPath [Start, End).
        qsizetype Start;
        qsizetype End;
        // The item and all its ancestors can show.
        bool Shown;
        // An item of a class of its own is on the path: the full names
        // from there down are the items' own.
        bool Custom;
        // The full name contains the text.
        bool NameMatch;
    };

    void Push(const TLxItemProp* Item) {
        const TFrame* parent = FFrames.empty() ? nullptr : &FFrames.back();
        const qsizetype at = parent ? parent->End : 0;
        FPath.truncate(at);
        TFrame f{Item, at, at, false, false, false};
        f.Shown = (!parent || parent->Shown) && Item->CanShow();
        f.Custom = (parent && parent->Custom) || typeid(*Item) != typeid(TLxItemProp);
        const QStringMatcher& matcher = FFinder.FMatcher;
        if (f.Custom) {
            // A class of its own may name itself otherwise.
            FPath += Item->FullName();
            f.End = FPath.size();
            f.NameMatch = matcher.indexIn(QStringView(FPath).sliced(at)) >= 0;
        } else {
            if (parent) {
                FPath += FFinder.FDelimiter;
                f.Start = parent->Start;
            }
            FPath += Item->Name();
            f.End = FPath.size();
            // Only what this name adds can hold a new match: the search
            // starts where a match could reach into it.
            const qsizetype from = std::max(f.Start, at - (FFinder.FText.size() - 1));
            f.NameMatch = (parent && parent->NameMatch) ||
                          matcher.indexIn(QStringView(FPath).sliced(from, f.End - from)) >= 0;
        }
        FFrames.push_back(f);
    }

    void DescendToLast() {
        while (FFrames.back().Shown && FFrames.back().Item->ItemCount() > 0) {
            const TLxItemProps* items = FFrames.back().Item->Items();
            Push(items->Items(items->Count() - 1));
        }
    }

    bool ValueMatches(const TLxItemProp* Item) {
        FValue.truncate(0);
        TLxItemStrings::AppendValue(FValue, Item);
        return FFinder.FMatcher.indexIn(QStringView(FValue)) >= 0;
    }

    const TLxItemFinder& FFinder;
    const TLxItemProps* FTop;
    std::vector<TFrame> FFrames;
    QString FPath;
    QString FValue;
};

TLxItemFinder::TLxItemFinder(const QString& Text, const QString& PathDelimiter)
    : FText(Text), FDelimiter(PathDelimiter), FMatcher(Text, Qt::CaseInsensitive) {}

bool TLxItemFinder::Matches(const TLxItemProp* Item) const {
    if (!Item || FText.isEmpty()) return false;
    TLxItemProps* top = Item->Collection();
    for (const TLxItemProp* p = Item->ParentItem(); p; p = p->ParentItem())
        top = p->Collection();
    if (!top) return false;
    TCursor cursor(*this, top);
    return cursor.StandOn(Item) && cursor.Matches();
}

TLxFindResult TLxItemFinder::Find(const TLxItemProps* Top, const TLxItemProp* From,
                                  TLxFindDirection Direction, bool IncludeFrom) const {
    if (!Top || FText.isEmpty()) return {};
    const bool forward = Direction == TLxFindDirection::fdForward;
    TCursor cursor(*this, Top);
    auto found = [&](bool Wrapped) {
        return TLxFindResult{const_cast<TLxItemProp*>(cursor.Item()), Wrapped};
    };
    if (From && !cursor.StandOn(From)) From = nullptr;
    if (!From) {
        if (!(forward ? cursor.First() : cursor.Last())) return {};
        IncludeFrom = true;
    }
    if (IncludeFrom && cursor.IsMatch()) return found(false);
    bool wrapped = false;
    for (;;) {
        if (!(forward ? cursor.Next() : cursor.Prior())) {
            // Past the end: once round from the other end, back to From.
            if (!From || wrapped) return {};
            wrapped = true;
            if (!(forward ? cursor.First() : cursor.Last())) return {};
        }
        if (wrapped && cursor.Item() == From) {
            if (IncludeFrom || !cursor.IsMatch()) return {};
            return found(true);
        }
        if (cursor.IsMatch()) return found(wrapped);
    }
}
