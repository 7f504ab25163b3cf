#include "itemlisteditor/model/LxLayoutDocument.h"

#include "itemlisteditor/model/LxIniSyntax.h"
#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxTreeWalk.h"
#include "platform/runtime/SafeFiles.h"
#include "platform/runtime/ScopeGuard.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Units of a line end.
int EndUnits(TLxLayoutDocument::TLineEnd End) {
    return End == TLxLayoutDocument::TLineEnd::None   ? 0
           : End == TLxLayoutDocument::TLineEnd::CrLf ? 2
                                                      : 1;
}

// Calls Line(length, end); False when Line returned False (a Line that
// returns nothing never stops the split).
template <typename F> bool TakeLine(F& Line, qint64 Length, TLxLayoutDocument::TLineEnd End) {
    if constexpr (std::is_same_v<decltype(Line(Length, End)), bool>) {
        return Line(Length, End);
    } else {
        Line(Length, End);
        return true;
    }
}

// Cuts Units[0, Count) into lines at CR LF, a lone CR or a lone LF; calls
// Line(length, end) for each, in order, until Line returns False. A line end
// at the very end makes no further line.
template <typename U, typename F> void SplitLines(const U* Units, qint64 Count, F&& Line) {
    using E = TLxLayoutDocument::TLineEnd;
    qint64 start = 0;
    qint64 i = 0;
    while (i < Count) {
        const U c = Units[i];
        if (c != U('\r') && c != U('\n')) {
            ++i;
            continue;
        }
        E end = E::Lf;
        qint64 next = i + 1;
        if (c == U('\r')) {
            end = E::Cr;
            if (next < Count && Units[next] == U('\n')) {
                end = E::CrLf;
                ++next;
            }
        }
        if (!TakeLine(Line, i - start, end)) return;
        start = i = next;
    }
    if (start < Count) TakeLine(Line, Count - start, E::None);
}

// SplitLines for bytes: the line ends are found with memchr.
template <typename F> void SplitLines(const unsigned char* Units, qint64 Count, F&& Line) {
    using E = TLxLayoutDocument::TLineEnd;
    const unsigned char* p = Units;
    const unsigned char* const stop = Units + Count;
    // The next LF at or after p (nullptr: none up to the end), found again
    // only once p has passed it, so that lines of lone CRs cost no rescans.
    const unsigned char* lf = nullptr;
    bool lfKnown = false;
    while (p < stop) {
        if (!lfKnown || (lf && lf < p)) {
            lf = static_cast<const unsigned char*>(std::memchr(p, '\n', size_t(stop - p)));
            lfKnown = true;
        }
        const unsigned char* limit = lf ? lf : stop;
        const auto* cr = static_cast<const unsigned char*>(std::memchr(p, '\r', size_t(limit - p)));
        if (!cr && !lf) {
            TakeLine(Line, stop - p, E::None);
            return;
        }
        if (cr) {
            if (cr + 1 == lf) {
                if (!TakeLine(Line, cr - p, E::CrLf)) return;
                p = lf + 1;
            } else {
                if (!TakeLine(Line, cr - p, E::Cr)) return;
                p = cr + 1;
            }
        } else {
            if (!TakeLine(Line, lf - p, E::Lf)) return;
            p = lf + 1;
        }
    }
}

} // namespace

// Where the parts of a line lie in its decoded text. Name: from NameStart
// to NameEnd (blanks around it excluded; a section's name is its brackets
// and what they hold). Value: from ValueStart to ValueEnd (blanks around it
// excluded); Equals is the "=" or -1 (then the value is empty and starts
// and ends at NameEnd). Comment: where the comment after the value begins
// (its "#" or ";"), -1 without one; the blanks before it are the value's.
// Mark: a commented-out setting's comment mark (its name follows the mark
// and the blanks after it), -1 for other lines.
struct TLxLayoutDocument::TSpans {
    TLineKind Kind = TLineKind::Blank;
    qsizetype NameStart = 0;
    qsizetype NameEnd = 0;
    qsizetype Equals = -1;
    qsizetype ValueStart = 0;
    qsizetype ValueEnd = 0;
    qsizetype Comment = -1;
    qsizetype Mark = -1;
};

namespace {

// Where the separator of a setting that starts at Start lies in Line by the
// file's separator: Sep is its first unit, After the first after it (for
// blanks followed by "=", after the "="); Sep -1 when the line has none.
void FindSeparator(QStringView Line, qsizetype Start, TLxLayoutDocument::TSeparator Separator,
                   qsizetype& Sep, qsizetype& After) {
    using S = TLxLayoutDocument::TSeparator;
    const qsizetype n = Line.size();
    if (Separator != S::Blank) {
        Sep = Line.indexOf(QLatin1Char(Separator == S::Colon ? ':' : '='), Start);
        After = Sep + 1;
        return;
    }
    // "Name Value", "Name=Value" or "Name = Value": the name is one word.
    qsizetype end = Start;
    while (end < n && !LxIsIniBlank(Line[end]) && Line[end] != u'=')
        ++end;
    qsizetype next = end;
    while (next < n && LxIsIniBlank(Line[next]))
        ++next;
    if (next < n && Line[next] == u'=') {
        Sep = next;
        After = next + 1;
    } else if (end < n) {
        Sep = end;
        After = end;
    } else {
        Sep = After = -1;
    }
}

// Whether Name, the name of a commented-out line, reads as a setting's
// name: made of letters, digits, "_", "-" and "." (a file whose separator
// is blanks or ":" says no more; prose has other characters in its first
// word or more than one word after it).
bool LooksLikeSettingName(QStringView Name) {
    for (QChar c : Name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') return false;
    return !Name.isEmpty();
}

// Whether Line ends with an odd number of backslashes: its last one asks
// for the next line.
bool EndsWithBackslash(QStringView Line) {
    qsizetype n = 0;
    while (n < Line.size() && Line[Line.size() - 1 - n] == u'\\')
        ++n;
    return n % 2 == 1;
}

// Where the blanks at the start of Line end.
qsizetype LeadingBlanks(QStringView Line) {
    qsizetype i = 0;
    while (i < Line.size() && LxIsIniBlank(Line[i]))
        ++i;
    return i;
}

// Where the text of Line from From to To ends without the blanks after it.
qsizetype TrimEnd(QStringView Line, qsizetype From, qsizetype To) {
    while (To > From && LxIsIniBlank(Line[To - 1]))
        --To;
    return To;
}

QString TrimBlanks(QStringView Text) {
    const qsizetype start = LeadingBlanks(Text);
    return Text.sliced(start, TrimEnd(Text, start, Text.size()) - start).toString();
}

// The part of a value on a line from From that ends with the backslash
// that joins the next line: up to the backslash, without the blanks.
QString BackslashPart(QStringView Line, qsizetype From) {
    const qsizetype end = std::max(From, Line.size() - 1);
    return Line.sliced(From, TrimEnd(Line, From, end) - From).toString();
}

bool IsLineBreak(QChar C) {
    return C == u'\n' || C == u'\r' || C == LxValueLineBreak;
}

// Every character of Value but the blanks and line breaks at its end,
// which a line cannot carry (a control character such as a form feed at
// the end of a value stays).
QString WithoutTrailingBlanks(QString Value) {
    qsizetype n = Value.size();
    while (n > 0 && (LxIsIniBlank(Value.at(n - 1)) || IsLineBreak(Value.at(n - 1))))
        --n;
    Value.truncate(n);
    return Value;
}

bool HasLineBreak(const QString& Text) {
    return std::any_of(Text.cbegin(), Text.cend(), IsLineBreak);
}

// The parts of Value between its line breaks (LxValueLineBreak, CR LF, CR
// or LF), each without the blanks around it, as a line carries them.
QStringList ValueParts(const QString& Value) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= Value.size(); ++i) {
        if (i < Value.size() && !IsLineBreak(Value[i])) continue;
        parts << TrimBlanks(QStringView(Value).sliced(start, i - start));
        if (i + 1 < Value.size() && Value[i] == u'\r' && Value[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return parts;
}

} // namespace

TLxLayoutDocument::TSpans TLxLayoutDocument::Classify(QStringView Line) const {
    TSpans s;
    const qsizetype n = Line.size();
    qsizetype i = 0;
    while (i < n && LxIsIniBlank(Line[i]))
        ++i;
    if (i == n) return s;
    auto trimEnd = [&](qsizetype From, qsizetype To) {
        while (To > From && LxIsIniBlank(Line[To - 1]))
            --To;
        return To;
    };
    // The name from Start, the separator at Sep, then the value from After.
    auto key = [&](qsizetype Start, qsizetype Sep, qsizetype After) {
        s.NameStart = Start;
        s.Equals = Sep;
        s.NameEnd = trimEnd(Start, Sep);
        s.ValueStart = After;
        while (s.ValueStart < n && LxIsIniBlank(Line[s.ValueStart]))
            ++s.ValueStart;
        s.Comment = LxInlineCommentStart(Line, s.ValueStart, n);
        s.ValueEnd = trimEnd(s.ValueStart, s.Comment < 0 ? n : s.Comment);
    };
    qsizetype sep = -1;
    qsizetype after = -1;
    if (LxIsCommentMark(Line[i])) {
        s.Kind = TLineKind::Comment;
        // A commented-out setting: the mark, blanks, then a name without
        // blanks (no section, no further mark), the separator and a value;
        // where the separator is blanks or ":", a name of a setting's
        // characters and a value of one word.
        qsizetype start = i + 1;
        while (start < n && LxIsIniBlank(Line[start]))
            ++start;
        if (start == n || Line[start] == u'[' || LxIsCommentMark(Line[start])) return s;
        FindSeparator(Line, start, FSeparator, sep, after);
        if (sep <= start) return s;
        const qsizetype nameEnd = trimEnd(start, sep);
        for (qsizetype c = start; c < nameEnd; ++c)
            if (LxIsIniBlank(Line[c])) return s;
        const TSpans comment = s;
        key(start, sep, after);
        if (FSeparator != TSeparator::Equals &&
            (!LooksLikeSettingName(Line.sliced(start, nameEnd - start)) ||
             s.ValueStart == s.ValueEnd ||
             Line.sliced(s.ValueStart, s.ValueEnd - s.ValueStart).contains(u' ') ||
             Line.sliced(s.ValueStart, s.ValueEnd - s.ValueStart).contains(u'\t'))) {
            s = comment;
            return s;
        }
        s.Kind = TLineKind::Commented;
        s.Mark = i;
        return s;
    }
    s.NameStart = i;
    if (const qsizetype end = LxSectionNameEnd(Line, i); end >= 0) {
        s.Kind = TLineKind::Section;
        s.NameEnd = s.ValueStart = s.ValueEnd = end;
        return s;
    }
    FindSeparator(Line, i, FSeparator, sep, after);
    if (sep < 0) {
        s.Kind = TLineKind::Other;
        s.NameEnd = s.ValueStart = s.ValueEnd = trimEnd(i, n);
        return s;
    }
    s.Kind = TLineKind::Key;
    key(i, sep, after);
    return s;
}

TLxLayoutDocument::TContinuation
TLxLayoutDocument::ContinuationOf(QStringView Line, const TSpans& S, qsizetype KeyIndent,
                                  TContinuation Form, bool AfterBackslash) const {
    using C = TContinuation;
    if (S.Kind != TLineKind::Key && S.Kind != TLineKind::Other) return C::None;
    const bool backslash = Form != C::Indented && AfterBackslash;
    const bool indented = !backslash && Form != C::Backslash && FSeparator != TSeparator::Blank &&
                          S.NameStart > KeyIndent;
    // Most lines after a key are keys of their own, known so at once.
    if (!backslash && !indented) return C::None;
    // A setting line stays one where it cannot be meant to go on a value.
    const bool setting = S.Kind == TLineKind::Key &&
                         LooksLikeSettingName(Line.sliced(S.NameStart, S.NameEnd - S.NameStart));
    if (backslash) return setting && S.NameStart <= KeyIndent ? C::None : C::Backslash;
    return setting ? C::None : C::Indented;
}

void TLxLayoutDocument::LearnSeparator() {
    // The setting lines vote by what follows their first word: "=" (after
    // blanks or not), ":", or blanks; "=" wins a tie. The first lines tell
    // a file's kind: a sample of them is enough. Lines indented deeper
    // than a line of "=" or ":" before them (which they may go on the
    // value of: prose such as "  a text of words") vote apart, and count
    // only where no other line votes.
    constexpr int Sample = 4096;
    int votes[2][3] = {{0, 0, 0}, {0, 0, 0}};
    QString first[2][3];
    QString text;
    qint64 offset = 0;
    int seen = 0;
    // The indentation of the last line of "=" or ":" not indented deeper,
    // -1 after any other line, a blank line, comment or section.
    qsizetype keyIndent = -1;
    // Stops once the sample is taken.
    auto vote = [&](qint64 Length, TLineEnd End) -> bool {
        if (seen >= Sample) return false;
        DecodeInto(text, offset, quint32(Length));
        offset += Length + EndUnits(End);
        const QStringView line(text);
        qsizetype i = 0;
        while (i < line.size() && LxIsIniBlank(line[i]))
            ++i;
        if (i == line.size() || LxIsCommentMark(line[i]) || LxSectionNameEnd(line, i) >= 0) {
            keyIndent = -1;
            return true;
        }
        ++seen;
        const int deeper = keyIndent >= 0 && i > keyIndent ? 1 : 0;
        if (!deeper) keyIndent = -1;
        qsizetype end = i;
        while (end < line.size() && !LxIsIniBlank(line[end]) && line[end] != u'=' &&
               line[end] != u':')
            ++end;
        qsizetype next = end;
        while (next < line.size() && LxIsIniBlank(line[next]))
            ++next;
        if (next == line.size()) return true;
        const int kind = line[next] == u'=' ? 0 : line[next] == u':' ? 1 : end < next ? 2 : -1;
        if (kind < 0) return true;
        if (!deeper && kind < 2) keyIndent = i;
        if (votes[deeper][kind]++ == 0) {
            qsizetype value = kind == 2 ? next : next + 1;
            while (kind != 2 && value < line.size() && LxIsIniBlank(line[value]))
                ++value;
            first[deeper][kind] = line.sliced(end, value - end).toString();
        }
        return true;
    };
    if (FUnitSize == 2)
        SplitLines(reinterpret_cast<const char16_t*>(FUnits.constData()), FUnits.size(), vote);
    else
        SplitLines(reinterpret_cast<const unsigned char*>(FBytes.constData()) + FPrefix,
                   FTextEnd - FPrefix, vote);
    const int tally = votes[0][0] + votes[0][1] + votes[0][2] > 0 ? 0 : 1;
    FSeparator = TSeparator::Equals;
    FSeparatorText = QStringLiteral("=");
    for (int kind : {1, 2})
        if (votes[tally][kind] > votes[tally][0] && votes[tally][kind] >= votes[tally][3 - kind]) {
            FSeparator = kind == 1 ? TSeparator::Colon : TSeparator::Blank;
            FSeparatorText = first[tally][kind];
        }
}

TLxLayoutDocument::TLxLayoutDocument(TLxItemOwner* Editor) : FEditor(Editor) {
    FEditor->AddItemListener(this);
}

TLxLayoutDocument::~TLxLayoutDocument() {
    FEditor->RemoveItemListener(this);
}

void TLxLayoutDocument::Reset() {
    FBytes.clear();
    FUnits.clear();
    FLines.clear();
    FLines.shrink_to_fit();
    FByItem.clear();
    FByItem.shrink_to_fit();
    FOffsets.clear();
    FOffsets.shrink_to_fit();
    FChanged.clear();
    FAdded.clear();
    FRenamed.clear();
    FEncoding = TTextEncoding::Utf8;
    FPrefix = 0;
    FUnitSize = 1;
    FTextEnd = 0;
    FCutAt = -1;
    FSeparator = TSeparator::Equals;
    FSeparatorText = QStringLiteral("=");
    FContinuation = TContinuation::None;
    FContinuationIndent.clear();
    FCommonEnd = TLineEnd::Lf;
    FFinalEnd = true;
    FGoneCount = 0;
    FAllChanged = false;
    FTouched = false;
}

void TLxLayoutDocument::LoadFromFile(const QString& FileName) {
    // The whole file is read before anything changes, the bytes after a
    // NUL too: a save writes them back as they were, and reading them again
    // then could find other bytes. (A file larger than 1 GB is asked about
    // by the edit session before it is loaded.)
    LoadFromBytes(ReadFileBytes(FileName));
}

void TLxLayoutDocument::LoadFromBytes(QByteArray Bytes) {
    TFlagScope<bool> loading(FLoading, true);
    Reset();
    FBytes = std::move(Bytes);
    FDelimiter = FEditor->PathDelimiter();
    LearnEncoding();
    LearnSeparator();
    ReserveLines();
    try {
        AddLines();
    } catch (...) {
        // The items added so far stay; the document holds no file.
        Reset();
        throw;
    }
    IndexLines();
}

void TLxLayoutDocument::LearnEncoding() {
    // By the rules every text reading follows (TextCodec): UTF-16 after its
    // mark, the text ending at a NUL unit (an odd last byte stays with the
    // bytes after the text); else the text ends at the first NUL and is
    // UTF-8 when valid, Latin-1 otherwise; a UTF-8 mark comes before the
    // first line.
    const TTextForm form = ExamineText(FBytes, FUnits);
    FEncoding = form.Encoding;
    FPrefix = form.MarkSize;
    FUnitSize = FEncoding == TTextEncoding::Utf16LE || FEncoding == TTextEncoding::Utf16BE ? 2 : 1;
    FTextEnd = form.TextEnd;
    FCutAt = form.CutAt;
}

void TLxLayoutDocument::ReserveLines() {
    // Room for every line at once: one per line end at most (a CR LF is
    // counted twice; pages never written take no memory).
    qint64 ends = 1;
    if (FUnitSize == 2) {
        for (QChar c : std::as_const(FUnits))
            ends += c == QLatin1Char('\n') || c == QLatin1Char('\r');
    } else {
        const char* p = FBytes.constData() + FPrefix;
        const char* const stop = FBytes.constData() + FTextEnd;
        ends += std::count(p, stop, '\n');
        if (ends == 1) ends += std::count(p, stop, '\r');
    }
    FLines.reserve(size_t(ends));
}

// Adds a record and an item for each line the load splits off, in order.
// The keys of a section join its collection inside that collection's update
// bracket, as the top collection's lines join inside its own: the editor
// hears one report per section, not one per key.
class TLxLayoutDocument::TLineAdder {
public:
    explicit TLineAdder(TLxLayoutDocument& Document)
        : FDocument(Document), FTop(Document.FEditor->Items()),
          FAlwaysNew(!Document.FEditor->PropertyOptions().Contains(TILEPropOption::propUnique)) {}

    void operator()(qint64 Length, TLineEnd End) {
        const quint32 length = quint32(Length);
        const qint64 offset = FOffset;
        FOffset += Length + EndUnits(End);
        ++FEnds[int(End)];
        TLine line;
        line.Length = length;
        line.End = End;
        // In a section left out, only a line that may start a section or
        // be a commented-out setting is decoded: other lines are settings
        // (the section's records) or blank.
        if (FSkipping) {
            const QChar first = FDocument.FirstNonBlank(offset, length);
            if (first.isNull()) {
                FDocument.FLines.push_back(line);
                return;
            }
            if (first != u'[' && !LxIsCommentMark(first)) {
                line.Kind = TLineKind::Unloaded;
                line.Item = FSection;
                FDocument.FLines.push_back(line);
                return;
            }
        }
        FDocument.DecodeInto(FText, offset, length);
        const TSpans s = FDocument.Classify(FText);
        line.Kind = s.Kind;
        const QStringView view(FText);
        if (FOpen) {
            const TContinuation form =
                FDocument.ContinuationOf(view, s, FKeyIndent, FForm, FAfterBackslash);
            if (form != TContinuation::None) {
                GoOn(view, s, form, line);
                FDocument.FLines.push_back(line);
                return;
            }
            Close();
        }
        const QStringView name = view.sliced(s.NameStart, s.NameEnd - s.NameStart);
        const bool setting = s.Kind == TLineKind::Key || s.Kind == TLineKind::Other ||
                             s.Kind == TLineKind::Commented;
        if (s.Kind == TLineKind::Section) {
            line.Item = AddSection(name);
        } else if (setting && FSkipping) {
            line.Kind = TLineKind::Unloaded;
            line.Item = FSection;
        } else if (setting) {
            line.Item = AddKey(name, view.sliced(s.ValueStart, s.ValueEnd - s.ValueStart));
        }
        if (s.Kind == TLineKind::Key && !FSkipping) {
            // Its value may go on over the next lines.
            FOpen = line.Item;
            FKeyIndent = s.NameStart;
            FKeyOffset = offset;
            FKeyLength = length;
            FForm = TContinuation::None;
            FAfterBackslash = EndsWithBackslash(view);
            FParts = 1;
        }
        FDocument.FLines.push_back(line);
    }

    // The key whose value went on over lines gets it whole.
    void Close() {
        if (FOpen && FParts > 1) FOpen->SetValue(FJoined);
        FOpen = nullptr;
    }

    void EndBracket() {
        if (!FBracketed) return;
        TLxItemProps* items = FBracketed;
        FBracketed = nullptr;
        items->EndUpdate();
    }

    // The most common line end, LF where the file has none.
    TLineEnd CommonEnd() const {
        int common = int(TLineEnd::Lf);
        for (int e : {int(TLineEnd::CrLf), int(TLineEnd::Cr)})
            if (FEnds[e] > FEnds[common]) common = e;
        return TLineEnd(common);
    }

private:
    TLxItemProp* AddSection(QStringView Name) {
        const int found = FAlwaysNew ? -1 : FTop->IndexOfName(Name.toString());
        EndBracket();
        if (found >= 0) {
            FSection = FTop->Items(found);
        } else {
            FSection = FTop->Add();
            FSection->SetName(Name.toString());
            // Expanded before its keys join: the rows show the keys, and
            // the flag costs no report while the section has none.
            FSection->Expand();
        }
        FSkipping = FDocument.FSectionFilter && !FDocument.FSectionFilter(FSection->Name());
        return FSection;
    }

    TLxItemProp* AddKey(QStringView Name, QStringView Value) {
        TLxItemProps* items = FSection ? FSection->Items() : FTop;
        if (FSection && FBracketed != items) {
            EndBracket();
            items->BeginUpdate();
            FBracketed = items;
        }
        return items->AddByPathView(Name, Value, FAlwaysNew);
    }

    // Line (spans S) goes on the open key's value in Form.
    void GoOn(QStringView Line, const TSpans& S, TContinuation Form, TLine& Out) {
        using C = TContinuation;
        if (FParts == 1) {
            // The key's own part, from its line decoded again: a key's line
            // is seldom continued, and the load keeps no text of it.
            QString key;
            FDocument.DecodeInto(key, FKeyOffset, FKeyLength);
            const TSpans k = FDocument.Classify(key);
            FJoined = Form == C::Backslash ? BackslashPart(key, k.ValueStart)
                                           : key.sliced(k.ValueStart, k.ValueEnd - k.ValueStart);
        } else if (Form == C::Backslash) {
            FJoined.truncate(FLastPart);
            FJoined += FLastStripped;
        }
        TLine& previous = FDocument.FLines.back();
        previous.Joined = true;
        previous.Backslash = Form == C::Backslash;
        if (FDocument.FContinuation == C::None) {
            FDocument.FContinuation = Form;
            FDocument.FContinuationIndent = Line.first(S.NameStart).toString();
        }
        FForm = Form;
        const qsizetype end = TrimEnd(Line, S.NameStart, Line.size());
        FJoined += QChar(LxValueLineBreak);
        FLastPart = FJoined.size();
        FJoined += Line.sliced(S.NameStart, end - S.NameStart);
        FAfterBackslash = EndsWithBackslash(Line);
        if (FAfterBackslash && Form == C::Backslash)
            FLastStripped = BackslashPart(Line, S.NameStart);
        ++FParts;
        Out.Kind = TLineKind::Continuation;
        Out.Item = FOpen;
    }

    TLxLayoutDocument& FDocument;
    TLxItemProps* const FTop;
    const bool FAlwaysNew;
    // The key whose value the next line may go on (nullptr: none): its
    // line's indentation and place, its form so far, whether its last
    // line ends with a backslash, its value so far (where its last part
    // starts, and that part without the backslash that ends its line).
    TLxItemProp* FOpen = nullptr;
    qsizetype FKeyIndent = 0;
    qint64 FKeyOffset = 0;
    quint32 FKeyLength = 0;
    TContinuation FForm = TContinuation::None;
    bool FAfterBackslash = false;
    int FParts = 0;
    QString FJoined;
    qsizetype FLastPart = 0;
    QString FLastStripped;
    TLxItemProp* FSection = nullptr;
    TLxItemProps* FBracketed = nullptr;
    // The current section's keys are left out.
    bool FSkipping = false;
    // The line's text, its memory reused from line to line.
    QString FText;
    qint64 FOffset = 0;
    qint64 FEnds[4] = {0, 0, 0, 0};
};

void TLxLayoutDocument::AddLines() {
    TLineAdder add(*this);
    {
        TUpdateScope<TLxItemProps> update(FEditor->Items());
        TScopeGuard closeSection([&] { add.EndBracket(); });
        FEditor->Items()->Clear();
        if (FUnitSize == 2)
            SplitLines(reinterpret_cast<const char16_t*>(FUnits.constData()), FUnits.size(), add);
        else
            SplitLines(reinterpret_cast<const unsigned char*>(FBytes.constData()) + FPrefix,
                       FTextEnd - FPrefix, add);
        add.Close();
    }
    FCommonEnd = add.CommonEnd();
}

void TLxLayoutDocument::IndexLines() {
    FFinalEnd = FLines.empty() || FLines.back().End != TLineEnd::None;
    FOffsets.reserve(FLines.size() / OffsetStep + 1);
    qint64 offset = 0;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (i % OffsetStep == 0) FOffsets.push_back(offset);
        offset += FLines[i].Length + EndUnits(FLines[i].End);
    }
    // Items made in the file's order mostly lie at rising addresses, and
    // then nothing is sorted. Lines in a row that have one item (a
    // section's lines left out by the filter) are sorted as one run.
    std::less<const void*> less;
    size_t records = 0;
    size_t runCount = 0;
    bool sorted = true;
    const TLxItemProp* last = nullptr;
    for (size_t i = 0; i < FLines.size(); ++i) {
        const TLxItemProp* item = FLines[i].Item;
        if (!item) continue;
        ++records;
        if (item == last && FLines[i - 1].Item == item) continue;
        if (last && less(item, last)) sorted = false;
        last = item;
        ++runCount;
    }
    FByItem.reserve(records);
    // Lines of one item each (a whole load): the index sorted in place,
    // which takes no more memory than the index.
    if (sorted || runCount * 4 > records) {
        for (size_t i = 0; i < FLines.size(); ++i)
            if (FLines[i].Item) FByItem.push_back(int(i));
        if (!sorted)
            std::stable_sort(FByItem.begin(), FByItem.end(), [&](int A, int B) {
                return less(FLines[size_t(A)].Item, FLines[size_t(B)].Item);
            });
        return;
    }
    struct TRun {
        const TLxItemProp* Item;
        int First;
        int Count;
    };
    std::vector<TRun> runs;
    runs.reserve(runCount);
    for (size_t i = 0; i < FLines.size(); ++i) {
        const TLxItemProp* item = FLines[i].Item;
        if (!item) continue;
        if (!runs.empty() && runs.back().Item == item && FLines[i - 1].Item == item)
            ++runs.back().Count;
        else
            runs.push_back({item, int(i), 1});
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [&](const TRun& A, const TRun& B) { return less(A.Item, B.Item); });
    for (const TRun& r : runs)
        for (int i = 0; i < r.Count; ++i)
            FByItem.push_back(r.First + i);
}

std::pair<size_t, size_t> TLxLayoutDocument::RecordsOf(const TLxItemProp* Item) const {
    std::less<const void*> less;
    auto lo = std::lower_bound(FByItem.begin(), FByItem.end(), Item, [&](int I, const void* P) {
        return less(FLines[size_t(I)].Item, P);
    });
    auto hi = lo;
    while (hi != FByItem.end() && FLines[size_t(*hi)].Item == Item)
        ++hi;
    return {size_t(lo - FByItem.begin()), size_t(hi - FByItem.begin())};
}

qint64 TLxLayoutDocument::LineOffset(size_t Index) const {
    size_t i = Index - Index % OffsetStep;
    qint64 offset = FOffsets[i / OffsetStep];
    for (; i < Index; ++i)
        offset += FLines[i].Length + EndUnits(FLines[i].End);
    return offset;
}

QString TLxLayoutDocument::LineText(size_t Index) const {
    return DecodeLine(LineOffset(Index), FLines[Index].Length);
}

QString TLxLayoutDocument::DecodeLine(qint64 Offset, quint32 Length) const {
    if (FUnitSize == 2) return QString(FUnits.constData() + Offset, Length);
    const char* p = FBytes.constData() + FPrefix + Offset;
    return FEncoding == TTextEncoding::Latin1 ? QString::fromLatin1(p, Length)
                                              : QString::fromUtf8(p, Length);
}

QChar TLxLayoutDocument::FirstNonBlank(qint64 Offset, quint32 Length) const {
    auto first = [&](const auto* Units) {
        for (quint32 i = 0; i < Length; ++i)
            if (!LxIsIniBlank(QChar(Units[i]))) return QChar(Units[i]);
        return QChar();
    };
    if (FUnitSize == 2)
        return first(reinterpret_cast<const char16_t*>(FUnits.constData()) + Offset);
    return first(reinterpret_cast<const unsigned char*>(FBytes.constData()) + FPrefix + Offset);
}

void TLxLayoutDocument::DecodeInto(QString& Out, qint64 Offset, quint32 Length) const {
    Out.resize(Length);
    QChar* out = Out.data();
    if (FUnitSize == 2) {
        std::memcpy(static_cast<void*>(out), FUnits.constData() + Offset, size_t(Length) * 2);
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(FBytes.constData() + FPrefix + Offset);
    char16_t* wide = reinterpret_cast<char16_t*>(out);
    unsigned high = 0;
    for (quint32 i = 0; i < Length; ++i) {
        wide[i] = p[i];
        high |= p[i];
    }
    if (high < 0x80 || FEncoding == TTextEncoding::Latin1) return;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QChar* end = utf8.appendToBuffer(out, QByteArrayView(p, Length));
    Out.truncate(end - out);
}

QByteArrayView TLxLayoutDocument::LineEndBytes(TLineEnd End) const {
    const bool utf16 = FUnitSize == 2;
    const bool le = FEncoding == TTextEncoding::Utf16LE;
    switch (End) {
    case TLineEnd::None:
        return {};
    case TLineEnd::Lf:
        return utf16 ? (le ? QByteArrayView("\n\0", 2) : QByteArrayView("\0\n", 2))
                     : QByteArrayView("\n", 1);
    case TLineEnd::Cr:
        return utf16 ? (le ? QByteArrayView("\r\0", 2) : QByteArrayView("\0\r", 2))
                     : QByteArrayView("\r", 1);
    case TLineEnd::CrLf:
        return utf16 ? (le ? QByteArrayView("\r\0\n\0", 4) : QByteArrayView("\0\r\0\n", 4))
                     : QByteArrayView("\r\n", 2);
    }
    return {};
}

bool TLxLayoutDocument::IsSection(const TLxItemProp* Item) const {
    if (!Item || Item->ParentItem()) return false;
    // Lines that are gone belonged to an item that was at this address
    // before (or to this one before it was hidden): they tell nothing.
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i) {
        const TLine& line = FLines[size_t(FByItem[i])];
        if (!line.Gone) return line.Kind == TLineKind::Section;
    }
    return !Item->Category() && LxIsSectionName(Item->Name());
}

void TLxLayoutDocument::PlaceBeside(const TLxItemProp* Beside, TLxItemProps*& Into,
                                    int& Index) const {
    if (!Beside || !Beside->Collection()) return;
    if (IsSection(Beside)) {
        Into = Beside->Items();
        Index = 0;
        return;
    }
    Into = Beside->Collection();
    Index = Beside->Index() + 1;
}

QString TLxLayoutDocument::InlineComment(const TLxItemProp* Item) const {
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i) {
        const size_t at = size_t(FByItem[i]);
        const TLine& line = FLines[at];
        if (line.Gone || line.Detached) continue;
        if (line.Kind != TLineKind::Key && line.Kind != TLineKind::Commented) return QString();
        // A value that goes on after a backslash runs to it.
        if (line.Joined && line.Backslash) return QString();
        const QString text = LineText(at);
        const TSpans s = Classify(text);
        if (s.Comment < 0) return QString();
        qsizetype end = text.size();
        while (end > s.Comment && LxIsIniBlank(text[end - 1]))
            --end;
        return text.sliced(s.Comment, end - s.Comment);
    }
    return QString();
}

bool TLxLayoutDocument::HasValueLine(const TLxItemProp* Item) const {
    if (!Item || Item->Category() || IsSection(Item)) return false;
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i)
        if (!FLines[size_t(FByItem[i])].Gone) return true;
    return FAdded.contains(Item);
}

QString TLxLayoutDocument::KeyName(const TLxItemProp* Item) const {
    QString name;
    for (const TLxItemProp* p = Item; p; p = p->ParentItem()) {
        if (p->Category()) continue;
        if (!p->ParentItem() && p != Item && IsSection(p)) break;
        name = p == Item ? p->Name() : p->Name() + FDelimiter + name;
    }
    return name;
}

QString TLxLayoutDocument::KeyName(const TLxItemProp* Item, QStringView OldName) const {
    // The items along the path, from below the section down to Item.
    std::vector<const TLxItemProp*> chain;
    for (const TLxItemProp* p = Item; p; p = p->ParentItem()) {
        if (p->Category()) continue;
        if (!p->ParentItem() && p != Item && IsSection(p)) break;
        chain.push_back(p);
    }
    std::reverse(chain.begin(), chain.end());
    const QList<QStringView> old =
        FDelimiter.isEmpty() ? QList<QStringView>{OldName} : OldName.split(FDelimiter);
    if (qsizetype(chain.size()) != old.size()) return KeyName(Item);
    // A step keeps its text from the line while its item's name compares
    // equal to it and the item was not renamed: a parent shared by lines
    // whose names differ in case keeps each line's own spelling.
    QString name;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i > 0) name += FDelimiter;
        const QString& step = chain[i]->Name();
        const QStringView was = old[qsizetype(i)];
        if (step == was ||
            (FEditor->CompareNames(step, was.toString()) == 0 && !Renamed(chain[i], int(i))))
            name += was;
        else
            name += step;
    }
    return name;
}

bool TLxLayoutDocument::Renamed(const TLxItemProp* Item, int Depth) const {
    // Reports of other changes (a font, a hint, a state) leave the name as
    // it was loaded: the spelling of the first line still in the file that
    // is the item's or lies beneath it.
    if (!FChanged.contains(Item)) return false;
    if (const auto known = FRenamed.constFind(Item); known != FRenamed.cend()) return *known;
    const bool renamed = RenamedFromLines(Item, Depth);
    FRenamed.insert(Item, renamed);
    return renamed;
}

int TLxLayoutDocument::LineNumberOf(const TLxItemProp* Item) const {
    if (!Item) return 0;
    const auto [lo, hi] = RecordsOf(Item);
    qint64 first = -1;
    for (size_t i = lo; i < hi; ++i) {
        const TLine& line = FLines[size_t(FByItem[i])];
        if (!line.Gone && !line.Detached && (first < 0 || FByItem[i] < first)) first = FByItem[i];
    }
    return int(first + 1);
}

qint64 TLxLayoutDocument::FirstLineOf(const TLxItemProp* Item) const {
    qint64 first = -1;
    if (!Item) return first;
    LxWalkSubtree(const_cast<TLxItemProp*>(Item), [&](const TLxItemProp* Below) {
        const auto [lo, hi] = RecordsOf(Below);
        for (size_t i = lo; i < hi; ++i) {
            const TLine& line = FLines[size_t(FByItem[i])];
            if (!line.Gone && !line.Detached && (first < 0 || FByItem[i] < first))
                first = FByItem[i];
        }
        return true;
    });
    return first;
}

bool TLxLayoutDocument::RenamedFromLines(const TLxItemProp* Item, int Depth) const {
    const qint64 first = FirstLineOf(Item);
    if (first < 0 || FLines[size_t(first)].Kind == TLineKind::Section) return true;
    const QString text = LineText(size_t(first));
    const TSpans s = Classify(text);
    const QStringView name = QStringView(text).sliced(s.NameStart, s.NameEnd - s.NameStart);
    const QList<QStringView> steps =
        FDelimiter.isEmpty() ? QList<QStringView>{name} : name.split(FDelimiter);
    return Depth >= steps.size() || Item->Name() != steps[Depth];
}

QString TLxLayoutDocument::ItemValue(const TLxItemProp* Item) {
    return WithoutTrailingBlanks(Item->HeldValue());
}

// ------------------------------------------------------------ reports

void TLxLayoutDocument::ItemNotified(TLxItemProp* Item, TCollectionNotification Action,
                                     TLxChangeOrigin) {
    if (FLoading) return;
    FTouched = true;
    const auto [lo, hi] = RecordsOf(Item);
    if (Action == TCollectionNotification::cnExtracting) {
        // An item that is destroyed is hidden first; one that is moved
        // (to a category, say, or out of the tree to be put back later)
        // leaves while visible and may come back. Its sub-items leave and
        // come back with it.
        const bool moving = Item->Visible();
        const auto leave = [&](const TLxItemProp* Leaving) {
            const auto [first, last] = RecordsOf(Leaving);
            for (size_t i = first; i < last; ++i) {
                TLine& line = FLines[size_t(FByItem[i])];
                if (line.Gone) continue;
                if (!line.Detached) ++FGoneCount;
                line.Detached = moving;
                line.Gone = !moving;
            }
        };
        leave(Item);
        if (moving && Item->ItemCount() > 0)
            LxWalkSubtree(Item, [&](TLxItemProp* Below) {
                if (Below != Item) leave(Below);
                return true;
            });
        if (!moving) {
            FChanged.remove(Item);
            FAdded.remove(Item);
        }
    } else if (Action == TCollectionNotification::cnAdded) {
        // The sub-items of an item that comes back come back with it; so
        // does an implied group (no line of its own) whose sub-items' lines
        // come back: it was in the file, it is no new item.
        bool back = false;
        if (Item->Visible() && Item->ItemCount() > 0)
            LxWalkSubtree(Item, [&](TLxItemProp* Below) {
                if (Below == Item) return true;
                const auto [first, last] = RecordsOf(Below);
                for (size_t i = first; i < last; ++i) {
                    TLine& line = FLines[size_t(FByItem[i])];
                    if (line.Gone || !line.Detached) continue;
                    line.Detached = false;
                    --FGoneCount;
                    back = true;
                }
                return true;
            });
        // A new item joins before its constructor made it visible: an item
        // at the address of one that left is a new one, not the one back.
        bool live = false;
        for (size_t i = lo; i < hi; ++i) {
            TLine& line = FLines[size_t(FByItem[i])];
            if (line.Gone) continue;
            if (!line.Detached) {
                live = true;
            } else if (Item->Visible()) {
                line.Detached = false;
                --FGoneCount;
                back = true;
            } else {
                line.Detached = false;
                line.Gone = true;
            }
        }
        if (back || live)
            FChanged.insert(Item);
        else
            FAdded.insert(Item);
    }
}

void TLxLayoutDocument::ItemUpdated(TLxItemProp* Item, TLxChangeOrigin) {
    if (FLoading) return;
    FTouched = true;
    if (!Item) {
        FAllChanged = true;
        return;
    }
    FChanged.insert(Item);
    // A commented-out setting shows as on once given a name or value, and
    // as commented out again when they go back to the line's.
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i) {
        const size_t at = size_t(FByItem[i]);
        TLine& line = FLines[at];
        if (line.Gone || line.Detached || line.Kind != TLineKind::Commented) continue;
        const QString text = LineText(at);
        const TSpans s = Classify(text);
        const QStringView view(text);
        const QStringView oldName = view.sliced(s.NameStart, s.NameEnd - s.NameStart);
        line.Given = KeyName(Item, oldName) != oldName ||
                     ItemValue(Item) != view.sliced(s.ValueStart, s.ValueEnd - s.ValueStart);
        FRenamed.clear();
    }
}

// ------------------------------------------------------ commented out

bool TLxLayoutDocument::IsCommentedOut(const TLxItemProp* Item) const {
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i) {
        const TLine& line = FLines[size_t(FByItem[i])];
        if (line.Gone || line.Detached) continue;
        if (line.Toggled) return !line.Active;
        return line.Kind == TLineKind::Commented && !line.Given;
    }
    return false;
}

bool TLxLayoutDocument::CanCommentOut(const TLxItemProp* Item) const {
    // A value over lines would not read back as one setting commented out.
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i) {
        const TLine& line = FLines[size_t(FByItem[i])];
        if (!line.Gone && !line.Detached)
            return (line.Kind == TLineKind::Key || line.Kind == TLineKind::Commented) &&
                   !line.Joined && !HasLineBreak(ItemValue(Item));
    }
    return false;
}

bool TLxLayoutDocument::SetCommentedOut(TLxItemProp* Item, bool CommentedOut) {
    if (!CanCommentOut(Item)) return false;
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i) {
        TLine& line = FLines[size_t(FByItem[i])];
        if (line.Gone || line.Detached) continue;
        line.Toggled = true;
        line.Active = !CommentedOut;
    }
    FTouched = true;
    FChanged.insert(Item);
    if (Item->IsRowVisible()) FEditor->InvalidateItem(Item);
    return true;
}

// ------------------------------------------------------------- saving

void TLxLayoutDocument::SaveToFile(const QString& FileName) const {
    TSaveFileWriter file(FileName);
    Write([&](QByteArrayView Bytes) { file.Write(Bytes.data(), Bytes.size()); },
          [&] { file.Restart(); });
    file.Commit();
}

QByteArray TLxLayoutDocument::SaveToBytes() const {
    QByteArray out;
    Write([&](QByteArrayView Bytes) { out.append(Bytes); }, [&] { out.clear(); });
    return out;
}

// A new item's line: the item, the line after which it goes (-1: before
// the first), whether it is a section's line or one below a section.
struct TLxLayoutDocument::TNewLine {
    qint64 After;
    const TLxItemProp* Item;
    bool Section;
    bool InSection;
};

struct TLxLayoutDocument::TSavePlan {
    // Per line: whether it is checked against its item.
    std::vector<char> Recheck;
    // In the order they are written: by place; at one place the lines of
    // keys outside sections before the new sections (a key after a
    // section's line would join that section), else in the tree's pre-order.
    std::vector<TNewLine> Added;
};

void TLxLayoutDocument::Write(const TSink& Sink, const std::function<void()>& Restart) const {
    // Nothing changed: the file as it was.
    if (!FAllChanged && FChanged.isEmpty() && FAdded.isEmpty() && FGoneCount == 0) {
        Sink(FBytes);
        return;
    }
    FRenamed.clear();
    const TSavePlan plan = PlanSave();
    // Latin-1 text that came to hold a character beyond Latin-1 is written
    // as UTF-8 as a whole, as the runtime writes text: the output starts
    // over when the first such line comes.
    if (EmitLines(plan, Sink, false)) return;
    Restart();
    EmitLines(plan, Sink, true);
}

// Walks the tree in pre-order and plans the save. Places are counted in
// halves: line i is at 2i+1, what comes after it and before the next at
// 2i+2; -1 is no place.
class TLxLayoutDocument::TSavePlanner {
public:
    TSavePlanner(const TLxLayoutDocument& Document, TSavePlan& Plan)
        : FDocument(Document), FLines(Document.FLines), FPlan(Plan) {
        const qint64 n = qint64(FLines.size());
        qint64 firstSection = n;
        for (qint64 i = 0; i < n; ++i) {
            const TLine& line = FLines[size_t(i)];
            if (line.Kind == TLineKind::Section) {
                firstSection = i;
                break;
            }
            if (line.Item && !line.Gone && !line.Detached) FPreambleKeys = 2 * i + 1;
        }
        FPreambleEnd = 2 * firstSection;
    }

    void Run() {
        FStack.push_back({FDocument.FEditor->Items(), 0, false, -1, -1, true, false, false, -1, -1,
                          -1, nullptr});
        while (!FStack.empty()) {
            TFrame& f = FStack.back();
            if (f.Next < f.Props->Count())
                Visit(f, f.Props->Items(f.Next++));
            else
                Leave();
        }
        std::stable_sort(FPlan.Added.begin(), FPlan.Added.end(),
                         [](const TNewLine& A, const TNewLine& B) {
                             if (A.After != B.After) return A.After < B.After;
                             return !A.InSection && B.InSection;
                         });
    }

private:
    // A collection being walked.
    struct TFrame {
        const TLxItemProps* Props;
        int Next;
        bool Recheck;
        qint64 OwnerPlace; // the owning item's line, -1 without one
        qint64 Header;     // the section's line, -1 outside sections
        bool Top;
        bool OwnerSection;
        bool InSection;           // a section's sub-items or below
        qint64 PrevMax;           // the last place of the siblings so far
        qint64 PrevKeyMax;        // the same without sections (top level)
        qint64 SubMax;            // the last place of the owner's subtree
        const TLxItemProp* Owner; // the owning item, nullptr for the top
    };

    // Marks Item's lines for checking, places a line for it when it needs
    // one, and enters its sub-items (F may move then).
    void Visit(TFrame& F, const TLxItemProp* Item) {
        const bool changed = F.Recheck || FDocument.FChanged.contains(Item);
        qint64 place = -1;
        qint64 header = F.Header;
        const auto [lo, hi] = FDocument.RecordsOf(Item);
        for (size_t i = lo; i < hi; ++i) {
            const qint64 at = FDocument.FByItem[i];
            const TLine& line = FLines[size_t(at)];
            if (line.Gone || line.Detached) continue;
            place = std::max(place, 2 * at + 1);
            if (line.Kind == TLineKind::Section) header = at;
            if (changed) FPlan.Recheck[size_t(at)] = 1;
        }
        const bool section = F.Top && FDocument.IsSection(Item);
        if (place < 0 && FDocument.NeedsNewLine(Item)) {
            const qint64 after = (NewLineBase(F, section) - 1) >> 1;
            FPlan.Added.push_back({after, Item, section, section || F.InSection});
            place = 2 * after + 2;
        }
        if (Item->ItemCount() > 0) {
            FStack.push_back({Item->Items(), 0, changed, place, section ? header : F.Header, false,
                              section, section || F.InSection, -1, -1, place, Item});
        } else {
            F.PrevMax = std::max(F.PrevMax, place);
            if (!section) F.PrevKeyMax = std::max(F.PrevKeyMax, place);
            F.SubMax = std::max(F.SubMax, place);
        }
    }

    // Leaves the collection walked; its subtree's places count for its
    // owner's siblings.
    void Leave() {
        const TFrame done = FStack.back();
        FStack.pop_back();
        if (FStack.empty()) return;
        TFrame& up = FStack.back();
        up.PrevMax = std::max(up.PrevMax, done.SubMax);
        if (!done.OwnerSection) up.PrevKeyMax = std::max(up.PrevKeyMax, done.SubMax);
        up.SubMax = std::max(up.SubMax, done.SubMax);
    }

    // The place a new line goes after: its previous siblings' subtrees,
    // else its parent's line, else just before the first line beneath a
    // parent without a line of its own (a group), else its section's last
    // key, else the end of the lines before the first section.
    qint64 NewLineBase(const TFrame& F, bool Section) const {
        if (F.Top) {
            // A section's line never comes before a key's line outside
            // sections, which would join it.
            const qint64 prev = Section ? std::max(F.PrevMax, FPreambleKeys) : F.PrevKeyMax;
            return prev >= 0 ? prev : FPreambleEnd;
        }
        if (F.PrevMax >= 0) return F.PrevMax;
        if (F.OwnerPlace >= 0) return F.OwnerPlace;
        if (const qint64 first = FDocument.FirstLineOf(F.Owner); first >= 0) return 2 * first;
        if (F.Header >= 0) return SectionEnd(F.Header);
        return FPreambleEnd;
    }

    // The place of the last key of the section whose line is Header.
    qint64 SectionEnd(qint64 Header) const {
        qint64 last = Header;
        for (size_t i = size_t(Header) + 1;
             i < FLines.size() && FLines[i].Kind != TLineKind::Section; ++i) {
            const TLine& line = FLines[i];
            if ((line.Kind == TLineKind::Key || line.Kind == TLineKind::Other ||
                 line.Kind == TLineKind::Commented || line.Kind == TLineKind::Continuation ||
                 line.Kind == TLineKind::Unloaded) &&
                !line.Gone && !line.Detached)
                last = qint64(i);
        }
        return 2 * last + 1;
    }

    const TLxLayoutDocument& FDocument;
    const std::vector<TLine>& FLines;
    TSavePlan& FPlan;
    qint64 FPreambleEnd = 0;
    // The place of the last line of a key before the first section, -1.
    qint64 FPreambleKeys = -1;
    std::vector<TFrame> FStack;
};

TLxLayoutDocument::TSavePlan TLxLayoutDocument::PlanSave() const {
    TSavePlan plan;
    plan.Recheck.assign(FLines.size(), FAllChanged ? 1 : 0);
    if (!FChanged.isEmpty() || !FAdded.isEmpty()) TSavePlanner(*this, plan).Run();
    return plan;
}

bool TLxLayoutDocument::NeedsNewLine(const TLxItemProp* Item) const {
    if (Item->Category()) return false;
    if (!FAdded.contains(Item) && !(FChanged.contains(Item) && !ItemValue(Item).isEmpty()))
        return false;
    // A new row gets its line once it has a name.
    return !Item->Name().isEmpty();
}

bool TLxLayoutDocument::RewriteLine(const TLine& Line, const QString& Text, QString& Out) const {
    const TSpans s = Classify(Text);
    const QStringView view(Text);
    const QStringView oldName = view.sliced(s.NameStart, s.NameEnd - s.NameStart);
    if (Line.Kind == TLineKind::Section) {
        const QString& name = Line.Item->Name();
        if (name == oldName) return false;
        Out = view.first(s.NameStart).toString();
        Out += LxSectionLineName(name);
        Out += view.sliced(s.NameEnd);
        return true;
    }
    const QString name = KeyName(Line.Item, oldName);
    const QString value = ItemValue(Line.Item);
    const QStringView oldValue = view.sliced(s.ValueStart, s.ValueEnd - s.ValueStart);
    const bool changed = name != oldName || value != oldValue;
    // A commented-out setting given a name or value is on; the command's
    // choice stands over both.
    const bool wasActive = Line.Kind != TLineKind::Commented;
    const bool active = Line.Toggled ? bool(Line.Active) : wasActive || changed;
    if (!changed && active == wasActive) return false;
    // Turned on, the mark and the blanks after it go; commented out, a "#"
    // comes before the name.
    Out = view.first(!wasActive && active ? s.Mark : s.NameStart).toString();
    if (wasActive && !active) Out += QLatin1Char('#');
    Out += name;
    if (s.Equals >= 0)
        Out += view.sliced(s.NameEnd, s.ValueStart - s.NameEnd);
    else if (!value.isEmpty())
        Out += FSeparatorText;
    Out += value;
    Out += view.sliced(s.ValueEnd);
    return true;
}

// ----------------------------------------------------- continuation lines

// A key's lines as in the file (none for a new key): their texts, where
// the value's part lies in each (the key's line: its value; from there on
// the line without the blanks around it; a line joined by its backslash:
// up to it), which are joined to the next; the key line's spans; the form
// a value over lines takes (the key's own, else the file's), how deep the
// key's line is indented, what new continuation lines start with, and
// what ends a line joined by a backslash.
struct TLxLayoutDocument::TKeyLines {
    const TLxItemProp* Item = nullptr;
    const TLine* First = nullptr;
    QStringList Texts;
    std::vector<qsizetype> PartStart;
    std::vector<qsizetype> PartEnd;
    std::vector<char> Joined;
    TSpans Key;
    TContinuation Form = TContinuation::None;
    qsizetype KeyIndent = 0;
    QString Indent;
    QString Tail = QStringLiteral(" \\");
};

size_t TLxLayoutDocument::KeyLineCount(size_t First) const {
    size_t n = 1;
    while (First + n < FLines.size() && FLines[First + n].Kind == TLineKind::Continuation &&
           FLines[First + n].Item == FLines[First].Item)
        ++n;
    return n;
}

TLxLayoutDocument::TKeyLines TLxLayoutDocument::KeyLinesAt(size_t First, qint64 Offset) const {
    TKeyLines k;
    const TLine& first = FLines[First];
    k.Item = first.Item;
    k.First = &first;
    const size_t count = KeyLineCount(First);
    bool tailFound = false;
    for (size_t i = 0; i < count; ++i) {
        const TLine& line = FLines[First + i];
        const QString text = DecodeLine(Offset, line.Length);
        Offset += line.Length + EndUnits(line.End);
        qsizetype start = 0;
        qsizetype end = 0;
        if (i == 0) {
            k.Key = Classify(text);
            if (line.Joined && line.Backslash) {
                k.Key.Comment = -1;
                k.Key.ValueEnd =
                    TrimEnd(text, k.Key.ValueStart, std::max(k.Key.ValueStart, text.size() - 1));
            }
            start = k.Key.ValueStart;
            end = k.Key.ValueEnd;
            k.KeyIndent = k.Key.Mark >= 0 ? k.Key.Mark : k.Key.NameStart;
        } else {
            start = LeadingBlanks(text);
            end =
                TrimEnd(text, start, line.Joined && line.Backslash ? text.size() - 1 : text.size());
        }
        if (line.Joined && line.Backslash && !tailFound) {
            k.Tail = text.sliced(end);
            tailFound = true;
        }
        k.Texts << text;
        k.PartStart.push_back(start);
        k.PartEnd.push_back(end);
        k.Joined.push_back(line.Joined);
    }
    k.Form = first.Joined ? (first.Backslash ? TContinuation::Backslash : TContinuation::Indented)
                          : FContinuation;
    if (count > 1)
        k.Indent = k.Texts[1].first(k.PartStart[1]);
    else if (FContinuationIndent.size() > k.KeyIndent)
        k.Indent = FContinuationIndent;
    else
        k.Indent = k.Texts[0].first(k.KeyIndent) + FContinuationIndent;
    return k;
}

TLxLayoutDocument::TKeyLines TLxLayoutDocument::KeyLinesOf(const TLxItemProp* Item) const {
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i) {
        const size_t at = size_t(FByItem[i]);
        const TLine& line = FLines[at];
        if (line.Gone || line.Detached) continue;
        if (line.Kind == TLineKind::Section) break;
        return KeyLinesAt(at, LineOffset(at));
    }
    // A new key's line, at the start of a line.
    TKeyLines k;
    k.Item = Item;
    k.Form = FContinuation;
    k.Indent = FContinuationIndent;
    return k;
}

bool TLxLayoutDocument::PartsFit(const TKeyLines& Key, const QStringList& Parts) const {
    using C = TContinuation;
    if (Parts.size() < 2) return true;
    if (Key.Form == C::None) return false;
    const bool backslash = Key.Form == C::Backslash;
    if (backslash) {
        // The comment after a value would end up before its backslash;
        // a last part ending in one would take the next line in.
        if (!Key.Texts.isEmpty() && !Key.Joined[0] && Key.Key.Comment >= 0) return false;
        if (EndsWithBackslash(Parts.back())) return false;
    } else if (EndsWithBackslash(Parts.front())) {
        // It would read as joined by that backslash.
        return false;
    }
    for (qsizetype i = 1; i < Parts.size(); ++i) {
        QString line = qsizetype(Key.Texts.size()) > i
                           ? Key.Texts[i].first(Key.PartStart[size_t(i)])
                           : Key.Indent;
        line += Parts[i];
        if (backslash && i + 1 < Parts.size()) line += Key.Tail;
        const TSpans s = Classify(line);
        if (ContinuationOf(line, s, Key.KeyIndent, Key.Form, backslash) != Key.Form) return false;
    }
    return true;
}

QStringList TLxLayoutDocument::WriteKeyLines(const TKeyLines& Key, const QString& Value) const {
    using C = TContinuation;
    QStringList parts = ValueParts(Value);
    // An empty line would end the value where indentation carries it.
    if (Key.Form == C::Indented)
        for (qsizetype i = parts.size() - 1; i > 0; --i)
            if (parts[i].isEmpty()) parts.removeAt(i);
    const bool backslash = Key.Form == C::Backslash;
    const bool isNew = Key.Texts.isEmpty();
    // The name and state of the key's line as RewriteLine has them.
    QString name;
    bool wasActive = true;
    bool active = true;
    if (isNew) {
        name = KeyName(Key.Item);
    } else {
        const QStringView first(Key.Texts[0]);
        const QStringView oldName =
            first.sliced(Key.Key.NameStart, Key.Key.NameEnd - Key.Key.NameStart);
        name = KeyName(Key.Item, oldName);
        wasActive = Key.First->Kind != TLineKind::Commented;
        QStringList oldParts;
        for (qsizetype i = 0; i < Key.Texts.size(); ++i)
            oldParts << Key.Texts[i].sliced(Key.PartStart[size_t(i)],
                                            Key.PartEnd[size_t(i)] - Key.PartStart[size_t(i)]);
        const bool changed = name != oldName || parts != oldParts;
        active = Key.First->Toggled ? bool(Key.First->Active) : wasActive || changed;
    }
    if (parts.size() > 1 && (!active || !PartsFit(Key, parts))) {
        // No form carries the line breaks: one line, the parts joined.
        parts.removeAll(QString());
        parts = QStringList{parts.join(u' ')};
    }
    // What ends a part's line when the next line goes on it.
    auto tail = [&](const QString& Part) {
        return Part.endsWith(u'\\') && Key.Tail.startsWith(u'\\') ? u' ' + Key.Tail : Key.Tail;
    };
    // What follows the part of old line I: its own rest while it is joined
    // as before (a comment, the blanks, its " \"), else a tail or nothing.
    auto rest = [&](qsizetype I, const QString& Part, bool Join) {
        const bool wasJoined = Key.Joined[size_t(I)];
        if (Join == wasJoined || !backslash) {
            QString r = Key.Texts[I].sliced(Key.PartEnd[size_t(I)]);
            if (Join && backslash && Part.endsWith(u'\\') && r.startsWith(u'\\')) r.prepend(u' ');
            return r;
        }
        return Join ? tail(Part) : QString();
    };
    QStringList out;
    const bool join0 = parts.size() > 1;
    if (isNew) {
        out << name + FSeparatorText + parts[0] + (join0 && backslash ? tail(parts[0]) : QString());
    } else {
        const QStringView first(Key.Texts[0]);
        const TSpans& s = Key.Key;
        QString line = first.first(!wasActive && active ? s.Mark : s.NameStart).toString();
        if (wasActive && !active) line += u'#';
        line += name;
        if (s.Equals >= 0)
            line += first.sliced(s.NameEnd, s.ValueStart - s.NameEnd);
        else if (!parts[0].isEmpty() || join0)
            line += FSeparatorText;
        line += parts[0];
        line += rest(0, parts[0], join0);
        out << line;
    }
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const bool join = i + 1 < parts.size();
        if (i < Key.Texts.size()) {
            const QString& old = Key.Texts[i];
            const size_t at = size_t(i);
            if (join == bool(Key.Joined[at]) &&
                QStringView(old).sliced(Key.PartStart[at], Key.PartEnd[at] - Key.PartStart[at]) ==
                    parts[i])
                out << old;
            else
                out << old.first(Key.PartStart[at]) + parts[i] + rest(i, parts[i], join);
        } else {
            out << Key.Indent + parts[i] + (join && backslash ? tail(parts[i]) : QString());
        }
    }
    return out;
}

bool TLxLayoutDocument::CanHoldLineBreaks(const TLxItemProp* Item) const {
    if (!Item) return FContinuation != TContinuation::None;
    if (!HasValueLine(Item)) return false;
    const auto [lo, hi] = RecordsOf(Item);
    for (size_t i = lo; i < hi; ++i) {
        const TLine& line = FLines[size_t(FByItem[i])];
        if (line.Gone || line.Detached) continue;
        // Written commented out: one line.
        if (line.Toggled && !line.Active) return false;
        if (line.Joined) return true;
        break;
    }
    return FContinuation != TContinuation::None;
}

bool TLxLayoutDocument::CanHoldValue(const TLxItemProp* Item, const QString& Value) const {
    const QString value = WithoutTrailingBlanks(Value);
    if (!HasLineBreak(value)) return true;
    if (!CanHoldLineBreaks(Item)) return false;
    // The parts as WriteKeyLines has them.
    const TKeyLines key = KeyLinesOf(Item);
    QStringList parts = ValueParts(value);
    if (key.Form == TContinuation::Indented)
        for (qsizetype i = parts.size() - 1; i > 0; --i)
            if (parts[i].isEmpty()) parts.removeAt(i);
    return PartsFit(key, parts);
}

QStringList TLxLayoutDocument::NewLineTexts(const TNewLine& Line) const {
    if (Line.Section) return {LxSectionLineName(Line.Item->Name())};
    const QString value = ItemValue(Line.Item);
    if (!HasLineBreak(value)) return {KeyName(Line.Item) + FSeparatorText + value};
    return WriteKeyLines(KeyLinesOf(Line.Item), value);
}

namespace {

// The output of a save, in chunks. A line's end is written when the next
// line comes (a last line without one gets the common end then) or at the
// end, where the file keeps or lacks its final line end.
class TChunkWriter {
public:
    TChunkWriter(const std::function<void(QByteArrayView)>& Sink, QByteArrayView CommonEnd)
        : FSink(Sink), FCommonEnd(CommonEnd) {}

    // Bytes that are no line: the mark before the first, the rest after the
    // last.
    void Raw(QByteArrayView Bytes) { FChunk.append(Bytes); }

    void Line(QByteArrayView Bytes, QByteArrayView End) {
        if (FAny) FChunk.append(FOwed.isEmpty() ? FCommonEnd : FOwed);
        FChunk.append(Bytes);
        FOwed = End;
        FAny = true;
        if (FChunk.size() >= (1 << 16)) Flush();
    }

    void EndLines(bool FinalEnd) {
        if (FAny && FinalEnd) FChunk.append(FOwed.isEmpty() ? FCommonEnd : FOwed);
    }

    void Flush() {
        if (!FChunk.isEmpty()) FSink(FChunk);
        FChunk.truncate(0);
    }

private:
    const std::function<void(QByteArrayView)>& FSink;
    const QByteArrayView FCommonEnd;
    QByteArray FChunk;
    bool FAny = false;
    QByteArrayView FOwed;
};

} // namespace

bool TLxLayoutDocument::EmitLines(const TSavePlan& Plan, const TSink& Sink, bool AsUtf8) const {
    TChunkWriter out(Sink, LineEndBytes(FCommonEnd));
    const bool latin1ToUtf8 = AsUtf8 && FEncoding == TTextEncoding::Latin1;
    const TTextEncoding encoding = latin1ToUtf8 ? TTextEncoding::Utf8 : FEncoding;
    // A changed or new line; False when it does not fit Latin-1 that stays.
    auto putText = [&](const QString& Text, QByteArrayView End) {
        if (encoding == TTextEncoding::Latin1 && !FitsLatin1(Text)) return false;
        out.Line(EncodeUnits(Text, encoding), End);
        return true;
    };
    size_t next = 0;
    auto putAdded = [&](qint64 After) {
        for (; next < Plan.Added.size() && Plan.Added[next].After == After; ++next)
            for (const QString& text : NewLineTexts(Plan.Added[next]))
                if (!putText(text, LineEndBytes(FCommonEnd))) return false;
        return true;
    };

    out.Raw(QByteArrayView(FBytes.constData(), FPrefix));
    if (!putAdded(-1)) return false;
    qint64 offset = 0;
    QString rewritten;
    for (size_t i = 0; i < FLines.size(); ++i) {
        const TLine& line = FLines[i];
        const qint64 at = offset;
        offset += line.Length + EndUnits(line.End);
        const QByteArrayView end = LineEndBytes(line.End);
        // The lines of a section the filter left out are no item's own line:
        // they go with the section, else stay as they are.
        if (line.Item && (line.Gone || line.Detached)) {
            // The line goes.
        } else if (line.Item && Plan.Recheck[i] && line.Kind != TLineKind::Section &&
                   line.Kind != TLineKind::Continuation && line.Kind != TLineKind::Unloaded &&
                   (line.Joined || HasLineBreak(ItemValue(line.Item)))) {
            // A key whose value is or becomes one over lines: its lines
            // as they are where they stay so, new ones in their place.
            const size_t count = KeyLineCount(i);
            const QStringList texts = WriteKeyLines(KeyLinesAt(i, at), ItemValue(line.Item));
            qint64 from = at;
            for (qsizetype k = 0; k < texts.size(); ++k) {
                const size_t old = i + size_t(k);
                const bool last = k + 1 == texts.size();
                const TLineEnd lineEnd = last                    ? FLines[i + count - 1].End
                                         : size_t(k) + 1 < count ? FLines[old].End
                                                                 : FLines[i].End;
                if (size_t(k) < count && texts[k] == DecodeLine(from, FLines[old].Length) &&
                    !latin1ToUtf8) {
                    out.Line(QByteArrayView(FBytes.constData() + FPrefix + from * FUnitSize,
                                            qint64(FLines[old].Length) * FUnitSize),
                             LineEndBytes(lineEnd));
                } else if (!putText(texts[k], LineEndBytes(lineEnd))) {
                    return false;
                }
                if (size_t(k) < count) from += FLines[old].Length + EndUnits(FLines[old].End);
            }
            // Past the key's old lines; new lines that go after them come.
            for (size_t k = 1; k < count; ++k) {
                offset += FLines[i + k].Length + EndUnits(FLines[i + k].End);
                if (!putAdded(qint64(i + k - 1))) return false;
            }
            i += count - 1;
        } else if (line.Item && Plan.Recheck[i] && line.Kind != TLineKind::Continuation &&
                   line.Kind != TLineKind::Unloaded &&
                   RewriteLine(line, DecodeLine(at, line.Length), rewritten)) {
            if (!putText(rewritten, end)) return false;
        } else if (latin1ToUtf8) {
            out.Line(DecodeLine(at, line.Length).toUtf8(), end);
        } else {
            out.Line(QByteArrayView(FBytes.constData() + FPrefix + at * FUnitSize,
                                    qint64(line.Length) * FUnitSize),
                     end);
        }
        if (!putAdded(qint64(i))) return false;
    }
    out.EndLines(FFinalEnd);
    // What followed the NUL that ended the text.
    out.Raw(QByteArrayView(FBytes.constData() + FTextEnd, FBytes.size() - FTextEnd));
    out.Flush();
    return true;
}

bool TLxLayoutDocument::NeedsUtf8() const {
    // A dry run of the save in the file's own encoding.
    if (FEncoding != TTextEncoding::Latin1) return false;
    if (!FAllChanged && FChanged.isEmpty() && FAdded.isEmpty()) return false;
    FRenamed.clear();
    return !EmitLines(
        PlanSave(), [](QByteArrayView) {}, false);
}
