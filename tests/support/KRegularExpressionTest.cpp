/*
 * Tests the regular expression class through its public search calls and its compiled state table.
 * Each table case is compiled by setting the case flag and then the pattern, and is checked by
 * FindMatch for a 1-based position and a length. Other tests read the compiled states to check
 * class ranges and how Optimize links states. The rest check which calls recompile, the error
 * messages raised when setting or searching a broken pattern, the limit on group nesting, and
 * copying with Assign.
 */
#include "support/KRegularExpression.h"

#include "platform/runtime/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns a UTF-8 literal into a QString, so the non-ASCII letters in the tables reach the pattern
// and the text as single characters.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// One search: pattern and text (UTF-8; "\n" and "\r" stand for themselves),
// expected position (0 = no match) and, for a match, its length.
struct TSearchCase {
    const char* Pattern;
    const char* Text;
    bool CaseSensitive;
    // Positions count from 1, so 0 is free to mean no match; Length is only checked when Position
    // is above 0.
    int Position;
    int Length;
};

// Per the cases, a reversed range such as "[z-a]" or "[я-а]" matches as if its bounds were
// swapped. A bare "^" or "$" is not a line anchor: it matches one line-feed or carriage-return
// character, and that character counts in the length. So "^a" in "\na\r" gives position 1 and
// length 2.
const TSearchCase SearchCases[] = {
    // leftmost, and shortest at that position
    {"abc", "xxabcx", true, 3, 3},
    {"ab*", "abbb", true, 1, 1},
    {"b*", "abc", true, 1, 0},
    {"(ab)+", "xabab", true, 2, 2},
    {"a?b", "b", true, 1, 1},
    {"a?b", "xab", true, 2, 2},
    // alternation, right-nested
    {"a|bc", "xbc", true, 2, 2},
    {"a|b|c", "xa", true, 2, 1},
    {"a|b|c", "xb", true, 2, 1},
    {"a|b|c", "xc", true, 2, 1},
    {"a|b|c", "xyz", true, 0, 0},
    {"x(a|b)*y", "xababy", true, 1, 6},
    // case folding
    {"ABC", "xabc", false, 2, 3},
    {"[a-c]+", "xBy", false, 2, 1},
    {"a", "A", true, 0, 0},
    {"a", "A", false, 1, 1},
    {"ä", "Ä", true, 0, 0},
    {"ä", "Ä", false, 1, 1},
    {"ж", "xЖ", false, 2, 1},
    // classes
    {"[^0-9]", "12a", true, 3, 1},
    {"[z-a]", "9m", true, 2, 1},
    {"[z-a]", "M", true, 0, 0},
    {"[\\]\\-]", "a]", true, 2, 1},
    {"[\\]\\-]", "a-", true, 2, 1},
    {"[\\]\\-]", "a\\", true, 0, 0},
    {"[().*+?|[]+", "x|", true, 2, 1},
    {"[!-~]", " $", true, 2, 1},
    // escapes and the any-character
    {"\\.", "a.b", true, 2, 1},
    {"\\.", "ab", true, 0, 0},
    {".", "\n", true, 1, 1},
    {".", "\r", true, 1, 1},
    // anchors are the line-feed and carriage-return characters
    {"^a", "a", true, 0, 0},
    {"a$", "a", true, 0, 0},
    {"^a", "\na\r", true, 1, 2},
    {"a$", "\na\r", true, 2, 2},
    {"^abc$", "\nabc\r", true, 1, 5},
    {"^abc$", "\nabcd\r", true, 0, 0},
    {"\\^", "^", true, 0, 0},
    {"\\^", "\n", true, 1, 1},
    {"[^^]", "\nx", true, 2, 1},
    // text after a complete expression is not read
    {"a)b", "xa", true, 2, 1},
    {"a]", "a", true, 1, 1},
    {"a-b", "xab", true, 2, 1},
    {"a**", "b", true, 1, 0},
    // empty pattern and empty text find nothing
    {"", "abc", true, 0, 0},
    {"abc", "", true, 0, 0},
    {"b*", "", true, 0, 0},
    // repeated parts that can match the empty text end
    {"(a*)*b", "aaab", true, 1, 4},
    {"(a*)*b", "aaa", true, 0, 0},
    {"(a?)+c", "aac", true, 1, 3},
    {"(a?)+c", "xyz", true, 0, 0},
    {"(a*|b)*c", "c", true, 1, 1},
    {"((a*)*)*", "aa", true, 1, 0},
    {"(a*)+$", "aa\r", true, 1, 3},
    // characters above 255 (classes of them: below)
    {"€", "x€", true, 2, 1},
    {".", "€", true, 1, 1},
    {"[^a]", "€", true, 1, 1},
    {"[a-€]", "€", true, 1, 1},
    {"[a-€]", "`€", true, 2, 1},
};

// Runs one table case; the trace names the pattern, the text and the case mode, so a failure
// inside a loop can be found.
void ExpectSearch(const TSearchCase& c) {
    SCOPED_TRACE(std::string("pattern ") + c.Pattern + " text " + c.Text +
                 (c.CaseSensitive ? " (case-sensitive)" : " (ignoring case)"));
    TKRegularExpression rx;
    rx.SetCaseSensitive(c.CaseSensitive);
    rx.SetExpression(U(c.Pattern));
    // Starts at -1, a value FindMatch never reports as a length, so a write on a failed search
    // shows up.
    int length = -1;
    EXPECT_EQ(rx.FindMatch(U(c.Text), length), c.Position);
    if (c.Position > 0)
        EXPECT_EQ(length, c.Length);
    else
        EXPECT_EQ(length, -1) << "length written without a match";
}

// Runs every case in the main table, including the ones that expect no match.
TEST(KRegularExpressionSearch, FindsLeftmostShortestMatch) {
    for (const TSearchCase& c : SearchCases)
        ExpectSearch(c);
}

// Classes hold any character of the text. Without case, a class takes both
// cases of its letters in every script, by Unicode simple case folding.
const TSearchCase WideClassCases[] = {
    // one letter, in either case
    {"[ж]", "абжв", true, 3, 1},
    {"[ж]", "АБЖВ", true, 0, 0},
    {"[ж]", "АБЖВ", false, 3, 1},
    {"[Ж]", "xж", true, 0, 0},
    {"[Ж]", "xж", false, 2, 1},
    // ranges
    {"[а-я]+", "x Привет", true, 4, 1},
    {"[а-я]", "ПРИВЕТ", true, 0, 0},
    {"[а-я]", "ПРИВЕТ", false, 1, 1},
    {"[А-Я]", "привет", false, 1, 1},
    {"[я-а]", "xю", true, 2, 1},
    {"[a-zа-я]", "1Я", false, 2, 1},
    {"[α-ω]", "ΣΟΦΙΑ", false, 1, 1},
    {"[一-龥]+", "ab中文", true, 3, 1},
    // negated classes
    {"[^а-я]", "абв", true, 0, 0},
    {"[^а-я]", "жёx", true, 2, 1},
    {"[^а-я]", "АБВ", true, 1, 1},
    {"[^а-я]", "АБВx", false, 4, 1},
    {"[^ж]", "Ж", true, 1, 1},
    {"[^ж]", "Ж", false, 0, 0},
    // symbols, and ranges across 255
    {"[€£]", "x£", true, 2, 1},
    {"[€£]", "x€", true, 2, 1},
    {"[€£]", "x¥", true, 0, 0},
    {"[€£]+", "€£", false, 1, 1},
    {"[ÿ-Ā]", "xĀ", true, 2, 1},
    {"[ÿ-Ā]", "xā", true, 0, 0},
    {"[ÿ-Ā]", "xā", false, 2, 1},
    {"[ÿ-Ā]", "xŸ", false, 2, 1},
    // folding that crosses 255, and letters with more than two forms
    {"[ÿ]", "Ÿ", false, 1, 1},
    {"[Ÿ]", "ÿ", false, 1, 1},
    {"[Ÿ]", "ÿ", true, 0, 0},
    {"[k]", "\u212a", false, 1, 1}, // the Kelvin sign
    {"[k]", "\u212a", true, 0, 0},
    {"[k]", "K", false, 1, 1},
    {"[σ]", "ς", false, 1, 1},
    {"[Σ]", "ς", false, 1, 1},
    {"[ς]", "Σ", false, 1, 1},
    {"[ß]", "ẞ", false, 1, 1},
    {"[µ]", "Μ", false, 1, 1},
    {"[s]", "ſ", false, 1, 1},
    {"[s]", "ſ", true, 0, 0},
};

// Runs every case in the wide table in the mode each one states.
TEST(KRegularExpressionClasses, HoldCharactersAbove255InBothCaseModes) {
    for (const TSearchCase& c : WideClassCases)
        ExpectSearch(c);
}

// Classes of 8-bit characters stay a bit set; characters above 255 go into
// sorted ranges that do not overlap.
TEST(KRegularExpressionClasses, CompiledFormKeepsCharactersAbove255AsRanges) {
    // Ranges is the expected list of wide ranges kept by the class state, sorted and merged.
    struct TCase {
        const char* Pattern;
        bool CaseSensitive;
        std::vector<TRegExRange> Ranges;
    };
    // Case-insensitive "[А-Я]" also takes the lower-case block 0x430 to 0x44f, and that block
    // joins the upper-case one into a single range. The overlapping "[а-жд-я]" merges into one
    // range, while ё at 0x451 stays apart because 0x450 lies between them.
    const TCase cases[] = {
        {"[a-zA-Z0-9]", true, {}},
        {"[a-zA-Z0-9]", false, {}},
        {"[а-яё]", true, {{0x430, 0x44f}, {0x451, 0x451}}},
        {"[ё а-я]", true, {{0x430, 0x44f}, {0x451, 0x451}}},
        {"[а-жд-я]", true, {{0x430, 0x44f}}},
        {"[А-Я]", false, {{0x410, 0x44f}}},
        {"[€£]", true, {{0x20ac, 0x20ac}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Pattern) + (c.CaseSensitive ? " (case-sensitive)" : ""));
        TKRegularExpression rx;
        rx.SetCaseSensitive(c.CaseSensitive);
        rx.SetExpression(U(c.Pattern));
        // A lone class compiles to exactly two states, the class state and the accept state, so
        // the class sits at index 0.
        ASSERT_EQ(rx.States().size(), 2u);
        EXPECT_EQ(rx.States()[0].Ranges, c.Ranges);
    }
}

// The start is 1-based like the result. In "abxab", starting at 2 skips the first match and finds
// the one at 4, and 0 still finds the one at 1.
TEST(KRegularExpressionSearch, FindMatchFromAndMatchAtRespectTheStart) {
    TKRegularExpression rx(QStringLiteral("ab"));
    int length = 0;
    EXPECT_EQ(rx.FindMatchFrom(QStringLiteral("abxab"), 2, length), 4);
    EXPECT_EQ(rx.FindMatchFrom(QStringLiteral("abxab"), 0, length), 1);
    // A start past the text length of 5 finds nothing and does not raise.
    EXPECT_EQ(rx.FindMatchFrom(QStringLiteral("abxab"), 6, length), 0);
    EXPECT_TRUE(rx.MatchAt(QStringLiteral("xab"), 2, length));
    EXPECT_EQ(length, 2);
    EXPECT_FALSE(rx.MatchAt(QStringLiteral("xab"), 1, length));
    EXPECT_FALSE(rx.MatchAt(QStringLiteral("xab"), 0, length));
    // MatchAt only tests a match that begins exactly at the given position, so 1 (at "x"), 0 and 4
    // (past the end) all fail.
    EXPECT_FALSE(rx.MatchAt(QStringLiteral("xab"), 4, length));

    // A pattern that matches the empty text does not match past the end.
    rx.SetExpression(QStringLiteral("b*"));
    // Position 2 is past the end of "a", where only an empty match could occur, and none is
    // reported.
    EXPECT_EQ(rx.FindMatchFrom(QStringLiteral("a"), 2, length), 0);
    // An empty match at the first character still counts as a match, at position 1.
    EXPECT_EQ(rx.FindMatch(QStringLiteral("xb")), 1);
}

// Each change of case mode compiles again, so the class [b-c] and the letter a fold or stop
// folding together.
TEST(KRegularExpressionSearch, CaseSensitiveChangeRecompiles) {
    TKRegularExpression rx(QStringLiteral("a[b-c]"));
    EXPECT_EQ(rx.FindMatch(QStringLiteral("xAC")), 0);
    rx.SetCaseSensitive(false);
    EXPECT_EQ(rx.FindMatch(QStringLiteral("xAC")), 2);
    rx.SetCaseSensitive(true);
    EXPECT_EQ(rx.FindMatch(QStringLiteral("xAC")), 0);
}

// After Optimize the search meets only splits with two successors and
// consuming states; no successor names a bypassed state.
TEST(KRegularExpressionCompile, OptimizeLeavesOnlyTwoWaySplits) {
    // The patterns cover sequences, right-nested alternation, loops, optional parts and nested
    // stars.
    for (const char* pattern : {"abc", "a|b|c", "(ab)+c?", "x(a|b)*y", "(a*)*b", "((a|b)|c)?d"}) {
        SCOPED_TRACE(pattern);
        TKRegularExpression rx(U(pattern));
        const TRegExStates& states = rx.States();
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back().Kind, TRegExStateKind::skAccept);
        const int count = static_cast<int>(states.size());
        // A successor is live if it is a valid index and is not a retired state.
        auto live = [&](int next) {
            return next >= 0 && next < count && states[next].Kind != TRegExStateKind::skRetired;
        };
        EXPECT_TRUE(live(rx.StartState()));
        // The last state is the accept state, which is checked above and has no successors to
        // follow.
        for (int i = 0; i < count - 1; ++i) {
            const TRegExState& s = states[i];
            if (s.Kind == TRegExStateKind::skRetired) continue;
            EXPECT_TRUE(live(s.Next1)) << "state " << i;
            // skEmpty states are the splits, the only kind here whose Next2 is also followed.
            if (s.Kind == TRegExStateKind::skEmpty) {
                EXPECT_TRUE(live(s.Next2)) << "state " << i;
            }
        }
    }
}

// Pairs a broken pattern with the message its compilation must raise.
struct TErrorCase {
    const char* Pattern;
    const char* Message;
};

// Unclosed groups give the paren message, input that runs out gives the end message, and a
// misplaced operator or an empty group, branch or class gives the meta message. "[$" ends while
// the class is still open, so it also reports the end.
const TErrorCase ErrorCases[] = {
    {"(a", KRegExConsts::SMissingParen},     {"(a-b)", KRegExConsts::SMissingParen},
    {"(a]", KRegExConsts::SMissingParen},    {"[a", KRegExConsts::SUnexpectedEnd},
    {"[", KRegExConsts::SUnexpectedEnd},     {"[a-", KRegExConsts::SUnexpectedEnd},
    {"[^", KRegExConsts::SUnexpectedEnd},    {"a|", KRegExConsts::SUnexpectedEnd},
    {"(", KRegExConsts::SUnexpectedEnd},     {"a\\", KRegExConsts::SUnexpectedEnd},
    {"[\\", KRegExConsts::SUnexpectedEnd},   {"*", KRegExConsts::SUnexpectedMeta},
    {"a|*", KRegExConsts::SUnexpectedMeta},  {"()", KRegExConsts::SUnexpectedMeta},
    {"a||b", KRegExConsts::SUnexpectedMeta}, {"[]", KRegExConsts::SUnexpectedMeta},
    {"[-a]", KRegExConsts::SUnexpectedMeta}, {"[a-]", KRegExConsts::SUnexpectedMeta},
    {"[$", KRegExConsts::SUnexpectedEnd},
};

// Returns the message of the ERXException raised while setting the pattern, or a marker text when
// none is raised.
QString CompileError(TKRegularExpression& rx, const QString& pattern) {
    try {
        rx.SetExpression(pattern);
    } catch (const ERXException& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

// Searches a fixed text only to see whether the stored compile error is raised again.
QString SearchError(TKRegularExpression& rx) {
    try {
        rx.FindMatch(QStringLiteral("abc"));
    } catch (const ERXException& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

// Pins the exact texts, since the other tests compare them through the constants.
TEST(KRegularExpressionCompile, MessageTable) {
    EXPECT_STREQ(KRegExConsts::SUnexpectedEnd, "Unexpected end of regular expression");
    EXPECT_STREQ(KRegExConsts::SUnexpectedMeta, "Unexpected meta character found");
    EXPECT_STREQ(KRegExConsts::SMissingParen, "Missing Close Parentheses");
    // The class element loop stops only at "]", so an unclosed class reports
    // the unexpected end; this text is kept for the message table.
    EXPECT_STREQ(KRegExConsts::SMissingBracket, "Missing Close Bracket");
}

// A bad pattern raises its message when set, keeps its text, leaves no
// table behind, and raises the same message again on every search.
TEST(KRegularExpressionCompile, ErrorsRaiseTheirMessageAndLeaveNoTable) {
    // Starts each case from a valid pattern, so the checks show that a failed compile also drops
    // the old table.
    for (const TErrorCase& c : ErrorCases) {
        SCOPED_TRACE(c.Pattern);
        TKRegularExpression rx(QStringLiteral("abc"));
        // The message constants are Latin-1 C strings, so they are widened the same way before
        // comparing.
        EXPECT_EQ(CompileError(rx, U(c.Pattern)), QString::fromLatin1(c.Message));
        EXPECT_EQ(rx.Expression(), U(c.Pattern));
        EXPECT_TRUE(rx.States().empty());
        EXPECT_EQ(SearchError(rx), QString::fromLatin1(c.Message));
        EXPECT_EQ(SearchError(rx), QString::fromLatin1(c.Message));
        int length = 0;
        // MatchAt raises on a broken pattern just as FindMatch does.
        EXPECT_THROW(rx.MatchAt(QStringLiteral("abc"), 1, length), ERXException);
    }
}

// The constructor compiles at once, so a bad pattern fails while the object is being built.
TEST(KRegularExpressionCompile, ErrorsFromConstructorAndCaseChange) {
    EXPECT_THROW(TKRegularExpression(QStringLiteral("(a")), ERXException);

    TKRegularExpression rx;
    rx.SetCaseSensitive(false);
    EXPECT_EQ(CompileError(rx, QStringLiteral("a|")),
              QString::fromLatin1(KRegExConsts::SUnexpectedEnd));
    // Changing the case mode recompiles the stored broken pattern, which raises again.
    EXPECT_THROW(rx.SetCaseSensitive(true), ERXException);
    // The new flag is kept even though the compile raised.
    EXPECT_TRUE(rx.CaseSensitive());
    EXPECT_TRUE(rx.States().empty());
}

// Exactly MaxGroupNesting levels compile and match, and one more level fails.
TEST(KRegularExpressionCompile, GroupNestingIsLimited) {
    const int limit = TKRegularExpression::MaxGroupNesting;
    auto nested = [](int depth) {
        return QString(depth, u'(') + QStringLiteral("a") + QString(depth, u')');
    };
    TKRegularExpression rx(nested(limit));
    EXPECT_EQ(rx.FindMatch(QStringLiteral("xa")), 2);
    EXPECT_EQ(CompileError(rx, nested(limit + 1)),
              QString::fromLatin1(KRegExConsts::SUnexpectedMeta));
    // A long run of "(" reports the nesting error, not the end of input, because the limit is
    // reached before the parser runs out of text.
    EXPECT_EQ(CompileError(rx, QString(100000, u'(')),
              QString::fromLatin1(KRegExConsts::SUnexpectedMeta));
}

// Long sequences and long alternations do not nest and compile at any length.
TEST(KRegularExpressionCompile, LongPatternsCompile) {
    // A plain sequence of 100000 characters compiles and matches in full after the leading "b".
    const QString word(100000, u'a');
    TKRegularExpression rx(word);
    int length = 0;
    EXPECT_EQ(rx.FindMatch(QStringLiteral("b") + word, length), 2);
    EXPECT_EQ(length, 100000);

    // 20001 alternatives in a row; only the last branch "c" matches "xxc".
    QString alternatives;
    for (int i = 0; i < 20000; ++i)
        alternatives += QStringLiteral("ab|");
    alternatives += QStringLiteral("c");
    rx.SetExpression(alternatives);
    EXPECT_EQ(rx.FindMatch(QStringLiteral("xxc"), length), 3);
    EXPECT_EQ(length, 1);
}

// Counts compilations, to show what does and does not recompile.
class TCountingExpression : public TKRegularExpression {
public:
    using TKRegularExpression::TKRegularExpression;
    // Compile is virtual, so the setters and the constructor reach this override and the count
    // shows each compilation.
    void Compile() override {
        ++Compiles;
        TKRegularExpression::Compile();
    }
    int Compiles = 0;
};

// Setting the same pattern again, or setting case-sensitive when it is already on by default,
// leaves the count at 1.
TEST(KRegularExpressionCompile, SettersCompileOnlyOnChange) {
    TCountingExpression rx;
    rx.SetExpression(QStringLiteral("ab"));
    rx.SetExpression(QStringLiteral("ab"));
    rx.SetCaseSensitive(true);
    EXPECT_EQ(rx.Compiles, 1);
    rx.SetExpression(QStringLiteral("AB"));
    rx.SetCaseSensitive(false);
    EXPECT_EQ(rx.Compiles, 3);
    // A search uses the stored table and does not compile.
    rx.FindMatch(QStringLiteral("xab"));
    EXPECT_EQ(rx.Compiles, 3);
}

// The source folds case and uses both anchors, so the copy must carry the flag as well as the
// table.
TEST(KRegularExpressionAssign, CopyMatchesLikeItsSourceWithoutCompiling) {
    TKRegularExpression source;
    source.SetCaseSensitive(false);
    source.SetExpression(QStringLiteral("^(ab)+c?$"));

    TCountingExpression copy;
    // Assign takes the pattern text, the case flag, the start state and the states without calling
    // Compile.
    copy.Assign(&source);
    EXPECT_EQ(copy.Expression(), source.Expression());
    EXPECT_FALSE(copy.CaseSensitive());
    EXPECT_EQ(copy.StartState(), source.StartState());
    EXPECT_EQ(copy.States().size(), source.States().size());

    for (const char* text : {"\nABab\r", "\nabC\r", "\nab", "xab\r", "\nabcab\r"}) {
        SCOPED_TRACE(text);
        int sourceLength = -1;
        int copyLength = -1;
        EXPECT_EQ(copy.FindMatch(U(text), copyLength), source.FindMatch(U(text), sourceLength));
        EXPECT_EQ(copyLength, sourceLength);
    }
    // Each search on the copy ran on the copied table, so the count stays at 0.
    EXPECT_EQ(copy.Compiles, 0);

    // The table is copied, not shared.
    source.SetExpression(QStringLiteral("z"));
    // The copy still finds "^(ab)+c?$" after the source changed, so the table was copied and not
    // shared.
    EXPECT_EQ(copy.FindMatch(QStringLiteral("\nab\r")), 1);
    EXPECT_EQ(copy.Compiles, 0);
}

// The compile error of a broken source travels with Assign and is raised on the first search of
// the copy.
TEST(KRegularExpressionAssign, CopyOfABrokenPatternRaisesOnSearch) {
    TKRegularExpression source;
    EXPECT_THROW(source.SetExpression(QStringLiteral("(a")), ERXException);
    TKRegularExpression copy(QStringLiteral("a"));
    // The copy started with the valid pattern "a", so the later error comes from the source.
    copy.Assign(&source);
    EXPECT_EQ(SearchError(copy), QString::fromLatin1(KRegExConsts::SMissingParen));
}

// Assign accepts only another regular expression and raises EConvertError with both type names for
// anything else.
TEST(KRegularExpressionAssign, OtherSourcesAreRefused) {
    TKRegularExpression rx(QStringLiteral("a"));
    TFont font;
    try {
        // Reaching the next line would mean Assign accepted the font.
        rx.Assign(&font);
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TFont to a TKRegularExpression"));
    }
    // The refused Assign left the old pattern "a" in place and still working.
    EXPECT_EQ(rx.FindMatch(QStringLiteral("xa")), 2);
}

} // namespace
