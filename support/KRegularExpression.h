#pragma once
// A small regular-expression matcher: the pattern compiles into the state
// table of a nondeterministic automaton, which a search runs breadth-first
// to find the leftmost match and, there, the shortest one.
//
// Syntax: literals with backslash escapes, "." (any character), classes
// "[...]" and "[^...]" with ranges, groups "(...)", alternation "|" and the
// postfix operators "*", "+" and "?". "^" stands for a line-feed and "$" for
// a carriage-return character (except "^" directly after "[", which negates
// the class); a caller that wants anchored matching surrounds the text with
// those two characters. "-" is a meta character everywhere, so a literal
// minus is written "\-".
//
// Characters are those of the text (UTF-16 code units, QChar). Classes hold
// any of them. Without CaseSensitive, characters compare by Unicode simple
// case folding (QChar::toCaseFolded), so "[а-я]" also takes "Ж" and "ß"
// equals "ẞ"; the folding works on single code units, so letters outside
// the Basic Multilingual Plane match only as written.

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

#include <QCoreApplication>
#include <QString>
#include <bitset>
#include <cstdint>
#include <vector>

// Message texts of this unit.
namespace KRegExConsts {
// A text of this table in the user's language.
inline QString Tr(const char* Text) {
    return QCoreApplication::translate("KRegExConsts", Text);
}
inline const char* const SUnexpectedEnd =
    QT_TRANSLATE_NOOP("KRegExConsts", "Unexpected end of regular expression");
inline const char* const SUnexpectedMeta =
    QT_TRANSLATE_NOOP("KRegExConsts", "Unexpected meta character found");
inline const char* const SMissingParen =
    QT_TRANSLATE_NOOP("KRegExConsts", "Missing Close Parentheses");
inline const char* const SMissingBracket =
    QT_TRANSLATE_NOOP("KRegExConsts", "Missing Close Bracket");
} // namespace KRegExConsts

// A pattern error; the message is one of the four texts above.
class ERXException : public Exception {
public:
    using Exception::Exception;
};

enum class TRegExStateKind : std::uint8_t {
    skEmpty,    // no input: continue at Next1 and Next2
    skAny,      // any one character
    skChar,     // the character Ch
    skInSet,    // a character in CharSet
    skNotInSet, // a character not in CharSet
    skAccept,   // the pattern has matched
    skRetired,  // a pass-through state that Optimize bypassed
};

using TRegExCharSet = std::bitset<256>;

// Characters First to Last (inclusive) of a class.
struct TRegExRange {
    char16_t First;
    char16_t Last;
    bool operator==(const TRegExRange&) const = default;
};

struct TRegExState {
    int Next1 = -1; // first successor, -1 = none
    int Next2 = -1; // second successor, -1 = none
    // Members of a class: those up to 255 in CharSet, the others in Ranges
    // (sorted, apart and not adjacent; empty for most classes).
    TRegExCharSet CharSet;
    std::vector<TRegExRange> Ranges;
    TRegExStateKind Kind = TRegExStateKind::skEmpty;
    char16_t Ch = 0;

    // Whether a class state holds the character c.
    bool InClass(char16_t c) const;
};

using TRegExStates = std::vector<TRegExState>;

class TKRegularExpression : public TPersistent {
public:
    // Groups may nest this deep. The "(" that would open one more level
    // raises ERXException "Unexpected meta character found", so that no
    // pattern can exhaust the stack. Concatenation and alternation do not
    // nest and are not limited.
    static constexpr int MaxGroupNesting = 1000;

    // The marker in the search queue between the states of two positions.
    static constexpr int ScanMarker = -2;

    // CaseSensitive starts True; a non-empty Expression compiles at once and
    // may raise ERXException.
    explicit TKRegularExpression(const QString& Expression = QString());
    QString ClassName() const override { return QStringLiteral("TKRegularExpression"); }

    const QString& Expression() const { return FExpression; }
    // Stores a different text and compiles it (may raise ERXException).
    void SetExpression(const QString& Value);
    bool CaseSensitive() const { return FCaseSensitive; }
    // Stores a different value and compiles again (may raise ERXException).
    void SetCaseSensitive(bool Value);

    // Rebuilds the state table from Expression. On a pattern error the table
    // is left empty, so the next search compiles again and raises the same
    // error.
    virtual void Compile();
    // Bypasses link and join states, so that the search only meets splits
    // and consuming states.
    virtual void Optimize();

    // True when a match begins at StartPos (1-based); MatchLen then receives
    // the length of the shortest such match (0 for an empty match) and is
    // left alone otherwise. A StartPos outside the text gives False.
    virtual bool MatchAt(const QString& Text, int StartPos, int& MatchLen);
    // 1-based position of the first match at or after StartPos (a StartPos
    // below 1 counts as 1), 0 when there is none; MatchLen as for MatchAt.
    virtual int FindMatchFrom(const QString& Text, int StartPos, int& MatchLen);
    virtual int FindMatch(const QString& Text, int& MatchLen);
    int FindMatch(const QString& Text);

    // From another matcher: copies its compiled table, so the copy matches
    // as the source does without compiling again. Other sources go to the
    // base class, which refuses them.
    void Assign(const TPersistent* Source) override;

    // The compiled automaton, for inspection.
    const TRegExStates& States() const { return FStates; }
    int StartState() const { return FStartState; }

private:
    int AddState(TRegExStateKind Kind, char16_t Ch, const TRegExCharSet& CharSet, int Next1,
                 int Next2, bool AutoNext);
    int AddEmpty(int Next1, int Next2) {
        return AddState(TRegExStateKind::skEmpty, 0, {}, Next1, Next2, false);
    }

    int SubstituteAnchors();
    int ParseExpression();
    int ParseTerm();
    int ParseFactor();
    int ParsePrimary();
    int ParseLiteral();
    // The members of a class while it is parsed.
    struct TClassBuilder {
        TRegExCharSet Low;
        std::vector<TRegExRange> High;
        void Add(char16_t First, char16_t Last);
        // Sorts High and joins its overlapping and adjacent ranges.
        void Finish();
    };
    void ParseSet(TClassBuilder& Class);
    void ParseSetElement(TClassBuilder& Class);
    char16_t ParseSetChar();

    // The character at the parse position, 0 past the end.
    char16_t Current() const;
    bool AtEnd() const { return FParsePos > FWorking.size(); }
    char16_t Fold(char16_t c) const;
    [[noreturn]] static void Error(const char* Message);

    QString FExpression;
    bool FCaseSensitive = true;
    TRegExStates FStates;
    int FStartState = -1;
    int FParsePos = 0; // 1-based, used while compiling

    // Compile-time only: the pattern with its anchors substituted, and the
    // current group nesting.
    QString FWorking;
    int FNesting = 0;
};
