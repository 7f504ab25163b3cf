#pragma once
// Finding items by text: the items whose full name (the names from the top
// down joined by the path delimiter, as the line view writes them) or value
// contains a text, ignoring case. A search runs in tree order, pre-order
// over the whole tree, collapsed parts included, and wraps around at the
// ends. Items that cannot show (hidden ones, and read-only ones where those
// are not shown) never get a row: they and everything beneath them are
// passed over.
//
// No full name is made per item: without a delimiter character in the text a
// name matches alone, else the walk keeps the full name in one buffer and
// searches only what each name adds (LxItemFind.cpp: keeping memory waits short).

#include <QString>
#include <QStringView>

class TLxItemProp;
class TLxItemProps;

enum class TLxFindDirection { fdForward, fdBackward };

struct TLxFindResult {
    // The item found; nullptr when no item matches.
    TLxItemProp* Item = nullptr;
    // The search ran past the last item (the first, backwards) and went on
    // from the other end.
    bool Wrapped = false;
};

// Finds a text in other texts ignoring case as QString's case-insensitive
// comparisons do (simple case folding, code point by code point), without
// a folded copy of the text searched: a walk over a million names and
// values calls it twice per item.
class TLxFoldedMatcher {
public:
    explicit TLxFoldedMatcher(const QString& Pattern);
    qsizetype PatternSize() const { return FFolded.size(); }
    // Position of the first occurrence in Text, -1 when there is none (and
    // for an empty pattern).
    qsizetype IndexIn(QStringView Text) const;
    qsizetype IndexIn(QLatin1StringView Text) const;
    // IndexIn over Size units of UTF-16 (char16_t) or Latin-1 (char) text;
    // defined where the finder's walk can have it inline.
    template <typename U> qsizetype Scan(const U* Text, qsizetype Size) const;

private:
    QString FFolded;
    // The pattern's first unit folded, and its other ASCII case (or the
    // same) when it is an ASCII letter.
    char16_t FFirst = 0;
    char16_t FFirstOther = 0;
};

class TLxItemFinder {
public:
    // Looks for Text, ignoring case; an empty text finds nothing. Full names
    // are joined with PathDelimiter.
    TLxItemFinder(const QString& Text, const QString& PathDelimiter);

    const QString& Text() const { return FText; }
    // Whether Item's full name or value contains the text (whether or not
    // the item can show).
    bool Matches(const TLxItemProp* Item) const;
    // The first item that can show and matches, searching the tree under
    // Top from From in Direction: From itself when IncludeFrom, then the
    // items after it (before it, backwards), then from the other end back
    // to From. Without From the search starts at the first item (the last,
    // backwards), which it includes.
    TLxFindResult Find(const TLxItemProps* Top, const TLxItemProp* From, TLxFindDirection Direction,
                       bool IncludeFrom) const;

private:
    class TCursor;
    QString FText;
    QString FDelimiter;
    TLxFoldedMatcher FMatcher;
    // The text holds no character of the delimiter: every match lies
    // within one name.
    bool FWithinNames = false;
};
