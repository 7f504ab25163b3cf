#pragma once
// Helpers shared by the files of the item model (not for its users).

#include "itemlisteditor/model/LxItemProps.h"

#include <typeinfo>

namespace LxItemPropsDetail {

// Text without trailing characters at or below the blank (blanks, tabs,
// line breaks and other control characters).
inline QString TrimRight(const QString& S) {
    qsizetype n = S.size();
    while (n > 0 && S.at(n - 1).unicode() <= 0x20)
        --n;
    return S.left(n);
}

inline QString Trim(const QString& S) {
    qsizetype b = 0;
    const qsizetype e = TrimRight(S).size();
    while (b < e && S.at(b).unicode() <= 0x20)
        ++b;
    return S.mid(b, e - b);
}

// Position of the first C in Text, -1 for none. Names, values and lines
// are short: a plain loop here costs less than the call and set-up of the
// general search.
inline qsizetype FindChar(QStringView Text, char16_t C) {
    const QChar* p = Text.data();
    for (qsizetype i = 0, n = Text.size(); i < n; ++i)
        if (p[i].unicode() == C) return i;
    return -1;
}

// Whether Text holds a line break (CR or LF).
inline bool HasLineBreak(QStringView Text) {
    for (QChar c : Text)
        if (c.unicode() == u'\r' || c.unicode() == u'\n') return true;
    return false;
}

inline QString PathDelimiterOf(const TLxItemOwner* Editor) {
    return Editor ? Editor->PathDelimiter() : QStringLiteral(".");
}

// Where the next occurrence of the whole Delimiter (not empty) starts at or
// after From, -1 for none. The common delimiter of one character is looked
// for here, without a call: steps are short.
inline qsizetype FindDelimiter(QStringView Path, const QString& Delimiter, qsizetype From) {
    if (Delimiter.size() != 1) return Path.indexOf(Delimiter, From);
    const QChar d = Delimiter.front();
    const QChar* text = Path.data();
    for (qsizetype i = From, n = Path.size(); i < n; ++i)
        if (text[i] == d) return i;
    return -1;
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
