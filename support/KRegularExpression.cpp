/*
 * Compiles a pattern into a table of automaton states and searches text with it. SubstituteAnchors
 * turns the anchors into characters. A recursive-descent parser (ParseExpression, ParseTerm,
 * ParseFactor, ParsePrimary, ParseLiteral and ParseSet) then appends states to FStates. Successors
 * that are not known yet stay at -1 and are patched once the following state's index is known, and
 * each fragment exits to the index the next appended state will get. Compile closes the table with
 * the accept state and lets Optimize bypass link and join states. MatchAt runs the table from one
 * position, and FindMatchFrom tries each position in turn.
 */
#include "support/KRegularExpression.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

constexpr char16_t LineFeed = 10;
constexpr char16_t CarriageReturn = 13;

// Backslash is absent, so ParseTerm carries on over an escape and ParseLiteral consumes it.
bool IsMetaChar(char16_t c) {
    switch (c) {
    case u'$':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u'-':
    case u'.':
    case u'?':
    case u'[':
    case u']':
    case u'^':
    case u'|':
        return true;
    default:
        return false;
    }
}

// Tracks the group nesting of the parser; restored on every exit path.
class TNestingGuard {
public:
    explicit TNestingGuard(int& Nesting) : FNesting(Nesting) { ++FNesting; }
    ~TNestingGuard() { --FNesting; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int& FNesting;
};

} // namespace

// Nothing is compiled for an empty Expression: SetExpression finds it equal to the empty
// FExpression and returns.
TKRegularExpression::TKRegularExpression(const QString& Expression) {
    SetExpression(Expression);
}

// An unchanged value returns before Compile, so setting the same text again neither rebuilds the
// table nor repeats its error.
void TKRegularExpression::SetExpression(const QString& Value) {
    if (FExpression == Value) return;
    FExpression = Value;
    Compile();
}

// Literals and class members are folded while compiling, so the table must be rebuilt when the
// flag changes.
void TKRegularExpression::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    Compile();
}

void TKRegularExpression::Error(const char* Message) {
    throw ERXException(KRegExConsts::Tr(Message));
}

// FParsePos is 1-based, hence the -1 when indexing FWorking.
char16_t TKRegularExpression::Current() const {
    return AtEnd() ? char16_t(0) : FWorking.at(FParsePos - 1).unicode();
}

// Pattern characters and text characters both pass through here, so both sides compare in the same
// folded form; ASCII letters fold by arithmetic, e.g. 'Q' (0x51) gives 'q' (0x71).
char16_t TKRegularExpression::Fold(char16_t c) const {
    if (FCaseSensitive) return c;
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return QChar::toCaseFolded(c);
}

bool TRegExState::InClass(char16_t c) const {
    if (c <= 255) return CharSet.test(c);
    if (Ranges.empty()) return false;
    // upper_bound finds the first range starting above c, so only its predecessor can hold c; with
    // {256,300},{400,500}, c=450 lands at the end and {400,500} holds it, while c=350 meets
    // {256,300} and fails.
    const auto it = std::upper_bound(Ranges.begin(), Ranges.end(), c,
                                     [](char16_t x, const TRegExRange& r) { return x < r.First; });
    return it != Ranges.begin() && c <= (it - 1)->Last;
}

void TKRegularExpression::TClassBuilder::Add(char16_t First, char16_t Last) {
    // Splits one range between the two stores: Add(0x41, 0x3A0) sets bits 0x41 to 0xFF and appends
    // {0x100, 0x3A0}; a range ending at or below 255 adds nothing to High.
    const int lowLast = Last > 255 ? 255 : Last;
    for (int c = First; c <= lowLast; ++c)
        Low.set(c);
    if (Last > 255) High.push_back({First > 256 ? First : char16_t(256), Last});
}

void TKRegularExpression::TClassBuilder::Finish() {
    if (High.empty()) return;
    std::sort(High.begin(), High.end(),
              [](const TRegExRange& a, const TRegExRange& b) { return a.First < b.First; });
    std::size_t out = 0;
    for (std::size_t i = 1; i < High.size(); ++i) {
        // Last + 1 is computed in int, so a range ending at 0xFFFF does not wrap; ranges that
        // touch end to end merge, e.g. {300,400} and {401,500} become {300,500}.
        if (High[i].First <= High[out].Last + 1) {
            High[out].Last = std::max(High[out].Last, High[i].Last);
        } else {
            High[++out] = High[i];
        }
    }
    High.resize(out + 1);
    High.shrink_to_fit();
}

void TKRegularExpression::Compile() {
    FStates.clear();
    FStartState = -1;
    // An empty pattern leaves the table empty and FStartState -1, which MatchAt and FindMatchFrom
    // treat as no match.
    if (FExpression.isEmpty()) return;
    FParsePos = 1;
    FNesting = 0;
    try {
        FStartState = SubstituteAnchors();
        // Appended last, the accept state takes the very index that the outermost fragment already
        // exits to.
        AddState(TRegExStateKind::skAccept, 0, {}, -1, -1, false);
        Optimize();
    } catch (...) {
        // A partial table must never be searched.
        FStates.clear();
        FStartState = -1;
        FWorking.clear();
        throw;
    }
    FWorking.clear();
}

int TKRegularExpression::AddState(TRegExStateKind Kind, char16_t Ch, const TRegExCharSet& CharSet,
                                  int Next1, int Next2, bool AutoNext) {
    // n is the index the new state receives; AutoNext makes it continue at n + 1, the state the
    // parser appends next.
    const int n = static_cast<int>(FStates.size());
    TRegExState state;
    state.Kind = Kind;
    state.Next1 = AutoNext ? n + 1 : Next1;
    state.Next2 = Next2;
    if (Kind == TRegExStateKind::skChar) state.Ch = Ch;
    if (Kind == TRegExStateKind::skInSet || Kind == TRegExStateKind::skNotInSet)
        state.CharSet = CharSet;
    FStates.push_back(state);
    return n;
}

int TKRegularExpression::SubstituteAnchors() {
    // Afterwards no '^' or '$' remains except a '^' directly after '[', which the third
    // replacement restores for ParsePrimary to read as negation; e.g. "^a[^b]$" becomes line-feed,
    // "a[^b]", carriage-return.
    FWorking = FExpression;
    FWorking.replace(QChar(u'^'), QChar(LineFeed));
    FWorking.replace(QChar(u'$'), QChar(CarriageReturn));
    FWorking.replace(QStringLiteral("[\n"), QStringLiteral("[^"));
    return ParseExpression();
}

// Alternation, right-nested: a|b|c is a|(b|c). Each "|" appends a join J and
// a split S whose second branch is the rest; every join leads past the
// whole alternation. Written as a loop so that long alternations do not
// deepen the stack; the table is the one the right-nested reading gives.
int TKRegularExpression::ParseExpression() {
    std::vector<int> joins;
    int entry = -1;
    int previousSplit = -1;
    for (;;) {
        const int term = ParseTerm();
        int alternative = term;
        const bool more = !AtEnd() && Current() == u'|';
        if (more) {
            ++FParsePos;
            joins.push_back(AddEmpty(-1, -1));
            // The split runs the term through Next1 and leaves Next2 open for the next
            // alternative, filled in on the following pass.
            alternative = AddEmpty(term, -1);
        }
        if (previousSplit >= 0)
            FStates[previousSplit].Next2 = alternative;
        else
            entry = alternative;
        if (!more) break;
        previousSplit = alternative;
    }
    // The index of the state that follows the whole alternation; each term followed by "|" exits
    // into its join, and the last term exits straight here.
    const int after = static_cast<int>(FStates.size());
    for (int join : joins)
        FStates[join].Next1 = after;
    return entry;
}

// Concatenation: factors joined by link states. The result is the entry of
// the first factor. A loop, for the same reason as above.
int TKRegularExpression::ParseTerm() {
    int entry = -1;
    int previousLink = -1;
    for (;;) {
        const int factor = ParseFactor();
        if (previousLink >= 0)
            FStates[previousLink].Next1 = factor;
        else
            entry = factor;
        const char16_t c = Current();
        // Stops at '|', ')' and any postfix operator that ParseFactor did not consume.
        const bool more = !AtEnd() && (!IsMetaChar(c) || c == u'(' || c == u'.' || c == u'[');
        if (!more) break;
        // The factor just parsed exits into this link because the link is appended right after it;
        // its Next1 receives the next factor's entry.
        previousLink = AddEmpty(-1, -1);
    }
    return entry;
}

int TKRegularExpression::ParseFactor() {
    const int primary = ParsePrimary();
    if (AtEnd()) return primary;
    switch (Current()) {
    case u'*': {
        ++FParsePos;
        // For "a*" with 'a' at index 4 exiting to 5, the split is 5 with Next1 6 (what follows)
        // and Next2 4 (repeat).
        const int split = static_cast<int>(FStates.size());
        return AddEmpty(split + 1, primary);
    }
    case u'+': {
        ++FParsePos;
        // Same split as for "*", but the entry is the primary, so it must match once before the
        // split can repeat or leave it.
        const int split = static_cast<int>(FStates.size());
        AddEmpty(split + 1, primary);
        return primary;
    }
    case u'?': {
        ++FParsePos;
        // The primary exits into the join appended right after it; the split runs the primary
        // through Next1 or skips to the join through Next2, and the join continues at the state
        // appended next.
        const int join = AddEmpty(-1, -1);
        const int split = AddEmpty(primary, join);
        FStates[join].Next1 = static_cast<int>(FStates.size());
        return split;
    }
    default:
        return primary;
    }
}

int TKRegularExpression::ParsePrimary() {
    if (AtEnd()) return ParseLiteral();
    switch (Current()) {
    case u'(': {
        // Checked before the guard increments, so at most MaxGroupNesting groups are open at once.
        if (FNesting >= MaxGroupNesting) Error(KRegExConsts::SUnexpectedMeta);
        TNestingGuard nesting(FNesting);
        ++FParsePos;
        const int inner = ParseExpression();
        if (AtEnd() || Current() != u')') Error(KRegExConsts::SMissingParen);
        ++FParsePos;
        return inner;
    }
    case u'.':
        ++FParsePos;
        return AddState(TRegExStateKind::skAny, 0, {}, -1, -1, true);
    case u'[': {
        ++FParsePos;
        bool negated = false;
        // This '^' is the one SubstituteAnchors restored after '['.
        if (!AtEnd() && Current() == u'^') {
            ++FParsePos;
            negated = true;
        }
        TClassBuilder members;
        ParseSet(members);
        members.Finish();
        // Only the members up to 255 go through AddState; the high ranges are moved in afterwards.
        const int state = AddState(negated ? TRegExStateKind::skNotInSet : TRegExStateKind::skInSet,
                                   0, members.Low, -1, -1, true);
        FStates[state].Ranges = std::move(members.High);
        if (AtEnd() || Current() != u']') Error(KRegExConsts::SMissingBracket);
        ++FParsePos;
        return state;
    }
    default:
        return ParseLiteral();
    }
}

int TKRegularExpression::ParseLiteral() {
    if (AtEnd()) Error(KRegExConsts::SUnexpectedEnd);
    char16_t c = Current();
    // Tested before the backslash, so a meta character must be escaped, and any escaped character
    // becomes a literal.
    if (IsMetaChar(c)) Error(KRegExConsts::SUnexpectedMeta);
    if (c == u'\\') {
        ++FParsePos;
        if (AtEnd()) Error(KRegExConsts::SUnexpectedEnd);
        c = Current();
    }
    ++FParsePos;
    return AddState(TRegExStateKind::skChar, Fold(c), {}, -1, -1, true);
}

void TKRegularExpression::ParseSet(TClassBuilder& Class) {
    ParseSetElement(Class);
    // Loops at the end too, so an unclosed class reaches ParseSetChar and raises the
    // unexpected-end error; since the first element is read unconditionally, "[]" is an error.
    while (AtEnd() || Current() != u']')
        ParseSetElement(Class);
}

void TKRegularExpression::ParseSetElement(TClassBuilder& Class) {
    char16_t low = ParseSetChar();
    char16_t high = low;
    if (!AtEnd() && Current() == u'-') {
        ++FParsePos;
        high = ParseSetChar();
        // Reversed bounds are accepted: "[z-a]" means "[a-z]".
        if (high < low) std::swap(low, high);
    }
    // The text is folded before it is looked up, so the class holds the
    // folded form of each member. Members that folding leaves alone stay as
    // one range; no folded character is one that folding changes, so the
    // members that it changes may stay too.
    Class.Add(low, high);
    if (FCaseSensitive) return;
    // Case-insensitive "[A-C]" adds 'A' to 'C' and then 'a', 'b' and 'c'.
    for (int c = low; c <= high; ++c)
        if (const char16_t f = Fold(char16_t(c)); f != c) Class.Add(f, f);
}

char16_t TKRegularExpression::ParseSetChar() {
    if (AtEnd()) Error(KRegExConsts::SUnexpectedEnd);
    char16_t c = Current();
    // A bare '-' or ']' cannot be a member; it must be escaped.
    if (c == u'-' || c == u']') Error(KRegExConsts::SUnexpectedMeta);
    if (c == u'\\') {
        ++FParsePos;
        if (AtEnd()) Error(KRegExConsts::SUnexpectedEnd);
        c = Current();
    }
    ++FParsePos;
    return c;
}

void TKRegularExpression::Optimize() {
    const int count = static_cast<int>(FStates.size());
    // Pass-through states are links and joins, empty states with one successor; splits have a
    // Next2 and are kept.
    auto isPassThrough = [this](int index) {
        const TRegExState& s = FStates[index];
        return s.Kind == TRegExStateKind::skEmpty && s.Next2 == -1;
    };
    auto bypass = [&](int next) {
        // Follows chains such as link to join to join until a state that does something; -1 and
        // out-of-range indices stay as they are.
        while (next >= 0 && next < count && isPassThrough(next))
            next = FStates[next].Next1;
        return next;
    };
    // count - 1 leaves out the accept state, the last one, which has no successors.
    for (int i = 0; i < count - 1; ++i) {
        FStates[i].Next1 = bypass(FStates[i].Next1);
        if (FStates[i].Next2 != -1) FStates[i].Next2 = bypass(FStates[i].Next2);
    }
    for (int i = 0; i < count - 1; ++i)
        if (isPassThrough(i)) FStates[i].Kind = TRegExStateKind::skRetired;
}

int TKRegularExpression::FindMatchFrom(const QString& Text, int StartPos, int& MatchLen) {
    if (FStates.empty()) Compile();
    // An empty text gives 0 even for a pattern that could match the empty string.
    if (FExpression.isEmpty() || Text.isEmpty()) return 0;
    // Trying positions left to right makes the first success the leftmost match.
    for (int p = StartPos < 1 ? 1 : StartPos; p <= Text.size(); ++p)
        if (MatchAt(Text, p, MatchLen)) return p;
    return 0;
}

int TKRegularExpression::FindMatch(const QString& Text, int& MatchLen) {
    return FindMatchFrom(Text, 1, MatchLen);
}

int TKRegularExpression::FindMatch(const QString& Text) {
    int matchLen = 0;
    return FindMatch(Text, matchLen);
}

// Runs the automaton breadth-first from StartPos. The queue holds the states
// of the current position up to a marker, then those of the next position;
// splits put their successors at the head, consuming states append theirs.
// A state is taken at most once per position: patterns whose repeated part
// can match the empty text form cycles of splits, and without this rule the
// queue would run round them forever. Every queue operation is constant
// time, so one attempt costs at most text length x states.
bool TKRegularExpression::MatchAt(const QString& Text, int StartPos, int& MatchLen) {
    if (FStates.empty()) Compile();
    const int length = static_cast<int>(Text.size());
    const int stateCount = static_cast<int>(FStates.size());
    // A start past the last character is rejected, so no match can begin at length + 1.
    if (stateCount == 0 || FStartState < 0 || StartPos < 1 || StartPos > length) return false;

    // takenAt[s] is the last position at which state s was taken.
    std::vector<int> takenAt(static_cast<size_t>(stateCount), -1);
    auto takeOnce = [&](int s, int position) {
        // Rejects -1 successors as well as repeats, so an open successor is simply dropped.
        if (s < 0 || s >= stateCount || takenAt[s] == position) return false;
        takenAt[s] = position;
        return true;
    };

    std::deque<int> queue;
    queue.push_back(ScanMarker);
    queue.push_back(FStartState);
    // i starts one before StartPos; popping the first marker advances it to StartPos and loads
    // that character.
    int i = StartPos - 1;
    char16_t c = 0;

    while (i <= length && !queue.empty()) {
        const int v = queue.front();
        queue.pop_front();
        if (v == ScanMarker) {
            // A marker with nothing behind it means no state survived the position, so the attempt
            // has failed.
            if (queue.empty()) break;
            ++i;
            // Past the text c keeps its old value, but the loop then ends before any state reads
            // it.
            if (i <= length) c = Fold(Text.at(i - 1).unicode());
            queue.push_back(ScanMarker);
            continue;
        }
        if (!takeOnce(v, i)) continue;
        const TRegExState& s = FStates[v];
        switch (s.Kind) {
        case TRegExStateKind::skEmpty:
            // Pushed in reverse so that Next1 is taken first, still at the same position.
            queue.push_front(s.Next2);
            queue.push_front(s.Next1);
            break;
        case TRegExStateKind::skAny:
            // Behind the marker, so these successors run at the next position against the next
            // character.
            queue.push_back(s.Next1);
            break;
        case TRegExStateKind::skChar:
            if (c == s.Ch) queue.push_back(s.Next1);
            break;
        case TRegExStateKind::skInSet:
            if (s.InClass(c)) queue.push_back(s.Next1);
            break;
        case TRegExStateKind::skNotInSet:
            if (!s.InClass(c)) queue.push_back(s.Next1);
            break;
        case TRegExStateKind::skAccept:
            // i is the position not yet consumed, so i - StartPos counts consumed characters; "a"
            // against "ab" from 1 accepts at i = 2, giving 1.
            MatchLen = i - StartPos;
            return true;
        case TRegExStateKind::skRetired:
            break;
        }
    }

    // The text is used up: only splits and the accept state can still move.
    i = length + 1;
    while (!queue.empty()) {
        const int v = queue.front();
        queue.pop_front();
        // Consuming states have no character left and are dropped; markers no longer separate
        // positions.
        if (v == ScanMarker || !takeOnce(v, i)) continue;
        const TRegExState& s = FStates[v];
        if (s.Kind == TRegExStateKind::skEmpty) {
            queue.push_front(s.Next2);
            queue.push_front(s.Next1);
        } else if (s.Kind == TRegExStateKind::skAccept) {
            MatchLen = i - StartPos;
            return true;
        }
    }
    return false;
}

void TKRegularExpression::Assign(const TPersistent* Source) {
    if (const auto* source = dynamic_cast<const TKRegularExpression*>(Source)) {
        // FWorking and FNesting are left out; matching needs only the table, the start state and
        // the flags copied below.
        if (source == this) return;
        FStates = source->FStates;
        FExpression = source->FExpression;
        FParsePos = source->FParsePos;
        FCaseSensitive = source->FCaseSensitive;
        FStartState = source->FStartState;
        return;
    }
    TPersistent::Assign(Source);
}
