#pragma once
// Helpers shared by the files of the item model (not for its users).

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxNameIndex.h"

#include <QVarLengthArray>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The parents that the previous path added through one hint went through.
// A load whose lines share their first steps (the keys of one group) takes
// those parents from here instead of looking each step up again; the hint
// is dropped when the tree changes in a way that could change what a step
// finds (an item removed, moved or renamed, a sort), so it always gives the
// items that looking up would give. Keep one per load, on its thread.
// Besides the previous path's parents, the hint keeps the parents of every
// path added through it by the text of their steps (TLxPathCache): a line
// that comes back to parents some lines above (after a section, a comment,
// a key of another group) takes them from there, with one lookup for the
// whole path instead of one per step, under the same rule.
class TLxPathCache;
class TLxPathHint {
public:
    TLxPathHint();
    ~TLxPathHint();
    TLxPathHint(const TLxPathHint&) = delete;
    TLxPathHint& operator=(const TLxPathHint&) = delete;

    // The items of a path's first steps, top first, and the items of a
    // path's steps before its last one, each with where its delimiter ends.
    using TKnown = QVarLengthArray<TLxItemProp*, 8>;
    using TParents = QVarLengthArray<std::pair<TLxItemProp*, qsizetype>, 8>;
    // What a path added through the hint takes from it: in Known, the items
    // of the first steps that need no lookup (those the previous path
    // shares with it, or those of all steps before the last from the
    // cache), as long as the tree edit count stays Edits.
    struct TPlan {
        // Where the steps before the last one end.
        qsizetype ParentsEnd = 0;
        // The cache does not know the path's parents: they go into it.
        bool PutInCache = false;
    };
    TPlan Prepare(const TLxItemProps* Top, const QString& Delimiter, QStringView Path,
                  quint64 Edits, TKnown& Known);
    // The parents of the path just added, for the paths to come.
    void Remember(QStringView Path, const TParents& Parents, quint64 Edits, const TPlan& Plan);

private:
    // Starts over for another collection or delimiter; forgets the cache
    // when the tree changed since it was filled.
    void Follow(const TLxItemProps* Top, const QString& Delimiter, quint64 Edits);
    // Appends to Known the items of the steps the previous path shares with
    // Path; returns where those steps end.
    qsizetype TakeShared(QStringView Path, quint64 Edits, TKnown& Known) const;
    // Appends to Known the items of Path's steps before the last from the
    // cache, when it knows them.
    bool TakeCached(QStringView Path, qsizetype ParentsEnd, TKnown& Known) const;

    // The collection the path started at, the delimiter, and the path's
    // steps before its last one, each with the delimiter after it.
    const TLxItemProps* FTop = nullptr;
    QString FDelimiter;
    QString FSteps;
    // For each of those steps, its item and where its delimiter ends in
    // FSteps.
    std::vector<std::pair<TLxItemProp*, qsizetype>> FItems;
    // The tree edit count the items are good for.
    quint64 FEdits = 0;
    // The parents of earlier paths (of FTop, with FDelimiter), and the tree
    // edit count they are good for.
    std::unique_ptr<TLxPathCache> FCache;
    quint64 FCacheEdits = 0;
};

namespace LxItemPropsDetail {

// A tree may hold millions of items: the item must not grow (most names
// and values are held in place, see LxCompactValue.h).
static_assert(sizeof(void*) != 8 || sizeof(TLxItemProp) <= 72, "TLxItemProp grew");
static_assert(sizeof(void*) != 8 || sizeof(TLxCompactValue) == 16, "TLxCompactValue grew");

// How far ahead walks over many items ask for memory. An item takes two
// cache lines; a walk waits mostly for them, since siblings are where
// their lines put them in memory, not side by side.
// LxWalk: siblings ahead, the item's second line (flags and sub-items).
constexpr int PrefetchWalkItems = 4;
// The line view's save and Text: items ahead (both lines), and lines ahead
// for the texts of names and values not held in place.
constexpr int PrefetchLineItems = 16;
constexpr int PrefetchLineTexts = 8;
// The finder: siblings ahead, and their names half as far.
constexpr int PrefetchFindItems = 12;

// Text (a QStringView or QLatin1StringView) without its trailing
// characters at or below the blank (blanks, tabs, line breaks and other
// control characters).
template <typename V> V TrimEnd(V Text) {
    qsizetype n = Text.size();
    while (n > 0 && Text[n - 1].unicode() <= 0x20)
        --n;
    return Text.first(n);
}

// The first character in [P, Stop) that is A or B, Stop for none. Eight
// characters are compared at a time where the processor has the
// instructions for it (every x86-64 processor has).
inline const QChar* FindEither(const QChar* P, const QChar* Stop, char16_t A, char16_t B) {
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(static_cast<short>(A));
    const __m128i b = _mm_set1_epi16(static_cast<short>(B));
    for (; Stop - P >= 8; P += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b)));
        if (mask != 0) return P + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
#endif
    for (; P < Stop; ++P)
        if (P->unicode() == A || P->unicode() == B) return P;
    return Stop;
}

// Position of the first C in Text at or after From, -1 for none. Names,
// values and lines are short: this costs less than the call and set-up of
// the general search.
inline qsizetype FindChar(QStringView Text, char16_t C, qsizetype From = 0) {
    if (From >= Text.size()) return -1;
    const QChar* begin = Text.data();
    const QChar* end = begin + Text.size();
    const QChar* at = FindEither(begin + From, end, C, C);
    return at == end ? -1 : at - begin;
}

// Whether Text holds a line break (CR or LF).
inline bool HasLineBreak(QStringView Text) {
    const QChar* end = Text.data() + Text.size();
    return FindEither(Text.data(), end, u'\r', u'\n') != end;
}

inline QString PathDelimiterOf(const TLxItemOwner* Editor) {
    return Editor ? Editor->PathDelimiter() : QStringLiteral(".");
}

// Where the next occurrence of the whole Delimiter (not empty) starts at or
// after From, -1 for none. The common delimiter of one character is looked
// for here, without a call: steps are short.
inline qsizetype FindDelimiter(QStringView Path, const QString& Delimiter, qsizetype From) {
    if (Delimiter.size() != 1) return Path.indexOf(Delimiter, From);
    return FindChar(Path, Delimiter.front().unicode(), From);
}

// Cuts the next step of Path from position Start: the text up to the next
// occurrence of the whole Delimiter (an empty one never occurs). Returns
// whether the delimiter occurred; Start then moves past it.
inline bool NextStep(QStringView Path, const QString& Delimiter, qsizetype& Start,
                     QStringView& Head) {
    const qsizetype p = Delimiter.isEmpty() ? -1 : FindDelimiter(Path, Delimiter, Start);
    if (p < 0) {
        Head = Path.mid(Start);
        return false;
    }
    Head = Path.mid(Start, p - Start);
    Start = p + Delimiter.size();
    return true;
}

// Collections up to this size look names up by scanning their items' keys;
// larger ones keep a name index.
constexpr int SmallCollection = 8;

// Edits on this thread of any tree that may change which item a step of a
// path finds: an item removed or moved (also into another collection), a
// named item renamed, a sort, a new rule for comparing names. A path hint
// is good while the count stays as it was.
inline thread_local quint64 GTreeEdits = 0;
inline void TreeEdited() {
    ++GTreeEdits;
}

// The item a path has just made while the path names it: the name of an
// item that no step has found yet changes nothing a hint holds.
inline thread_local const TLxItemProp* GNamingNewItem = nullptr;

inline bool IsPlainItem(const TLxItemProp* Item) {
    return typeid(*Item) == typeid(TLxItemProp);
}

inline bool IsPlainProps(const TLxItemProps* Props) {
    return typeid(*Props) == typeid(TLxItemProps);
}

} // namespace LxItemPropsDetail

// Inlined where it is called: the finder reads every item's value with it.
template <typename F>
[[gnu::always_inline]] inline decltype(auto) TLxItemProp::ReadTrimmedValue(F&& Read) const {
    using LxItemPropsDetail::TrimEnd;
    if (const TExtra* extra = ExtraIf(); extra && extra->Values)
        return Read(TrimEnd(QStringView(extra->Values->Text())));
    if (FValue.IsLatin1()) return Read(TrimEnd(FValue.Latin1View()));
    return Read(TrimEnd(QStringView(FValue.WideValue())));
}
