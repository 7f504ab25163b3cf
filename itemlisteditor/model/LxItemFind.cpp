#include "itemlisteditor/model/LxItemFind.h"

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"
#include "itemlisteditor/model/LxTreeWalk.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ------------------------------------------------------------- matcher

namespace {

char16_t FoldUnit(char16_t C) {
    if (C < 0x80) return C >= u'A' && C <= u'Z' ? C + (u'a' - u'A') : C;
    return QChar::toCaseFolded(C);
}

// Whether the folded pattern P (M units) occurs in T (N units, UTF-16 or
// Latin-1) at I.
template <typename U>
bool MatchesAt(const U* T, qsizetype N, qsizetype I, const QChar* P, qsizetype M) {
    for (qsizetype j = 0; j < M;) {
        if (I >= N) return false;
        const char16_t c = static_cast<std::make_unsigned_t<U>>(T[I]);
        if constexpr (sizeof(U) == 2) {
            if (QChar::isHighSurrogate(c) && I + 1 < N && QChar::isLowSurrogate(T[I + 1])) {
                // A code point beyond the first plane folds as a whole.
                const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, T[I + 1]));
                if (j + 1 >= M || P[j].unicode() != QChar::highSurrogate(folded) ||
                    P[j + 1].unicode() != QChar::lowSurrogate(folded))
                    return false;
                I += 2;
                j += 2;
                continue;
            }
        }
        if (FoldUnit(c) != P[j].unicode()) return false;
        ++I;
        ++j;
    }
    return true;
}

} // namespace

TLxFoldedMatcher::TLxFoldedMatcher(const QString& Pattern) : FFolded(Pattern.toCaseFolded()) {
    if (FFolded.isEmpty()) return;
    FFirst = FFolded.at(0).unicode();
    FFirstOther = FFirst >= u'a' && FFirst <= u'z' ? FFirst - (u'a' - u'A') : FFirst;
}

qsizetype TLxFoldedMatcher::IndexIn(QStringView Text) const {
    return Scan(reinterpret_cast<const char16_t*>(Text.data()), Text.size());
}

qsizetype TLxFoldedMatcher::IndexIn(QLatin1StringView Text) const {
    return Scan(Text.data(), Text.size());
}

template <typename U> inline qsizetype TLxFoldedMatcher::Scan(const U* T, qsizetype N) const {
    const qsizetype m = FFolded.size();
    if (m == 0) return -1;
    const QChar* p = FFolded.constData();
    const qsizetype last = N - m;
    // Candidates by the first unit: ASCII units compare directly (an ASCII
    // letter in either case), other units are folded, since a few fold to
    // ASCII letters and the rest may be the pattern's own first unit.
    const char16_t lowerMask = FFirst != FFirstOther ? 0x20 : 0;
    auto candidate = [&](char16_t C) {
        if (C < 0x80) return char16_t(C | lowerMask) == FFirst;
        return FoldUnit(C) == FFirst ||
               (QChar::isHighSurrogate(C) && QChar::isHighSurrogate(FFirst));
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(U) == 2) {
        // Eight units at a time: the positions holding the first unit (in
        // either ASCII case) or any unit beyond ASCII.
        const __m128i first = _mm_set1_epi16(static_cast<short>(FFirst));
        const __m128i lower = _mm_set1_epi16(static_cast<short>(lowerMask));
        const __m128i beyondAscii = _mm_set1_epi16(static_cast<short>(0xff80));
        const __m128i zero = _mm_setzero_si128();
        for (; i <= last && i + 8 <= N; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(T + i));
            const __m128i same = _mm_cmpeq_epi16(_mm_or_si128(v, lower), first);
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, beyondAscii), zero);
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(same)) |
                            (~static_cast<unsigned>(_mm_movemask_epi8(ascii)) & 0xffffu);
            while (mask) {
                const qsizetype k = i + std::countr_zero(mask) / 2;
                mask &= mask - 1;
                mask &= mask - 1; // both bytes of the unit
                if (k > last) return -1;
                if (candidate(T[k]) && MatchesAt(T, N, k, p, m)) return k;
            }
        }
        // The last positions: one more load, overlapping the ones before.
        if (i <= last && N >= 8) {
            const qsizetype base = N - 8;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(T + base));
            const __m128i same = _mm_cmpeq_epi16(_mm_or_si128(v, lower), first);
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, beyondAscii), zero);
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(same)) |
                            (~static_cast<unsigned>(_mm_movemask_epi8(ascii)) & 0xffffu);
            mask &= ~0u << (2 * (i - base)); // positions already looked at
            while (mask) {
                const qsizetype k = base + std::countr_zero(mask) / 2;
                mask &= mask - 1;
                mask &= mask - 1;
                if (k > last) return -1;
                if (candidate(T[k]) && MatchesAt(T, N, k, p, m)) return k;
            }
            return -1;
        }
    }
#endif
    if constexpr (sizeof(U) == 1) {
        // Latin-1, eight characters at a time: the bytes equal to the first
        // unit (in either ASCII case) and the bytes beyond ASCII.
        constexpr quint64 ones = 0x0101010101010101ull;
        constexpr quint64 highs = 0x8080808080808080ull;
        const bool asciiFirst = FFirst < 0x80;
        const quint64 lowers = ones * lowerMask;
        const quint64 firsts = ones * (FFirst & 0x7f);
        for (; i <= last && i + 8 <= N; i += 8) {
            quint64 x;
            std::memcpy(&x, T + i, 8);
            quint64 bits = x & highs;
            if (asciiFirst) {
                const quint64 z = (x | lowers) ^ firsts;
                bits |= (z - ones) & ~z & highs;
            }
            while (bits) {
                const qsizetype k = i + std::countr_zero(bits) / 8;
                bits &= bits - 1;
                if (k > last) return -1;
                if (candidate(static_cast<uchar>(T[k])) && MatchesAt(T, N, k, p, m)) return k;
            }
        }
    }
    for (; i <= last; ++i) {
        const char16_t c = static_cast<std::make_unsigned_t<U>>(T[i]);
        if (candidate(c) && MatchesAt(T, N, i, p, m)) return i;
    }
    return -1;
}

// ----------------------------------------------------------------- walk

// The walk: the pre-order cursor over the tree, with the place of each open
// item's full name in the buffer and what is known of it.
class TLxItemFinder::TCursor {
public:
    TCursor(const TLxItemFinder& Finder, const TLxItemProps* Top) : FFinder(Finder), FCursor(Top) {
        const TLxItemOwner* editor = Top->Editor();
        FShowReadOnly =
            !editor || editor->DisplayOptions().Contains(TILEDisplayOption::doShowReadOnly);
    }

    const TLxItemProp* Item() const { return FCursor.Item(); }

    // Stands on Item; false when Item is not in the tree under Top.
    bool StandOn(const TLxItemProp* Item) { return FCursor.StandOn(Item, Enter()); }
    // Stands on the first item (false when the tree is empty).
    bool First() { return FCursor.First(Enter()); }
    // Stands on the last item in pre-order (false when the tree is empty).
    bool Last() { return FCursor.Last(Descend(), Enter()); }
    // The next item in pre-order, passing over the subtrees of items that
    // cannot show; false at the end.
    bool Next() { return FCursor.Next(FCursor.Frame().Data.Shown, Enter()); }
    // The item before in pre-order, passing over the subtrees of items that
    // cannot show; false at the start.
    bool Prior() { return FCursor.Prior(Descend(), Enter()); }
    // Whether the item stood on can show and matches.
    bool IsMatch() {
        const TFrameData& top = FCursor.Frame().Data;
        return top.Shown && (top.NameMatch || ValueMatches(Item()));
    }
    // Whether the item stood on matches, shown or not.
    bool Matches() { return FCursor.Frame().Data.NameMatch || ValueMatches(Item()); }

private:
    struct TFrameData {
        // The item's full name is FPath [Start, End).
        qsizetype Start = 0;
        qsizetype End = 0;
        // The item and all its ancestors can show.
        bool Shown = false;
        // An item of a class of its own is on the path: the full names
        // from there down are the items' own.
        bool Custom = false;
        // The full name contains the text.
        bool NameMatch = false;
    };
    using TWalk = TLxPreOrderCursor<LxItemPropsDetail::PrefetchFindItems, true, TFrameData>;
    using TFrame = TWalk::TFrame;

    // Fills in what is known of each item the cursor steps onto.
    struct TEnter {
        TCursor* Cursor;
        void operator()(TFrame& F, const TFrame* Parent) const { Cursor->Fill(F, Parent); }
    };
    TEnter Enter() { return {this}; }
    // The items before are looked into where they can show.
    struct TDescend {
        bool operator()(const TFrame& F) const { return F.Data.Shown; }
    };
    static TDescend Descend() { return {}; }

    // What is known of the item the cursor steps onto, from its parent's.
    void Fill(TFrame& F, const TFrame* ParentFrame) {
        const TLxItemProp* Item = F.Item;
        const TFrameData* parent = ParentFrame ? &ParentFrame->Data : nullptr;
        const qsizetype at = parent ? parent->End : 0;
        TFrameData& f = F.Data;
        f.Start = f.End = at;
        const bool plain = LxItemPropsDetail::IsPlainItem(Item);
        f.Custom = (parent && parent->Custom) || !plain;
        if (parent && !parent->Shown)
            f.Shown = false;
        else if (f.Custom)
            f.Shown = Item->CanShow();
        else // the editor's option read once
            f.Shown = Item->CanShowWith<true>(FShowReadOnly);
        const TLxFoldedMatcher& matcher = FFinder.FMatcher;
        if (FFinder.FWithinNames) {
            // No match can reach across a delimiter: a full name matches
            // when one of its names does, and no full name is needed.
            if (!plain)
                f.NameMatch = matcher.IndexIn(Item->FullName()) >= 0;
            else
                f.NameMatch =
                    (parent && parent->NameMatch) ||
                    Item->FName.Read([&matcher](auto Name) { return matcher.IndexIn(Name); }) >= 0;
            return;
        }
        // The full name in the buffer, after the parent's.
        FPath.truncate(at);
        if (f.Custom) {
            // A class of its own may name itself otherwise.
            FPath += Item->FullName();
            f.End = FPath.size();
            f.NameMatch = matcher.IndexIn(QStringView(FPath).sliced(at)) >= 0;
            return;
        }
        if (parent) {
            FPath += FFinder.FDelimiter;
            f.Start = parent->Start;
        }
        Item->FName.AppendTo(FPath);
        f.End = FPath.size();
        // Only what this name adds can hold a new match: the search starts
        // where a match could reach into it.
        const qsizetype from = std::max(f.Start, at - (matcher.PatternSize() - 1));
        f.NameMatch = (parent && parent->NameMatch) ||
                      matcher.IndexIn(QStringView(FPath).sliced(from, f.End - from)) >= 0;
    }

    // The value as the item's line carries it, read where it is held.
    bool ValueMatches(const TLxItemProp* Item) const {
        return Item->ReadTrimmedValue([this](auto Value) { return Scan(Value) >= 0; });
    }
    // The matcher's search, here where it is inlined into the walk.
    qsizetype Scan(QLatin1StringView Text) const {
        return FFinder.FMatcher.Scan(Text.data(), Text.size());
    }
    qsizetype Scan(QStringView Text) const {
        return FFinder.FMatcher.Scan(reinterpret_cast<const char16_t*>(Text.data()), Text.size());
    }

    const TLxItemFinder& FFinder;
    TWalk FCursor;
    bool FShowReadOnly = true;
    QString FPath;
};

TLxItemFinder::TLxItemFinder(const QString& Text, const QString& PathDelimiter)
    : FText(Text), FDelimiter(PathDelimiter), FMatcher(Text) {
    // A match can reach across a delimiter only when the text holds one of
    // the delimiter's characters (ignoring case) or names join without one.
    FWithinNames = !FDelimiter.isEmpty();
    const QString folded = FDelimiter.toCaseFolded();
    for (QChar c : Text.toCaseFolded())
        if (folded.contains(c)) FWithinNames = false;
}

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
