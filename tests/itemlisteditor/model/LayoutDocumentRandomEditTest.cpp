// The layout document against a plain model of a file's lines. Seeded
// random edits go through the tree (values, names, new items, deletions);
// after each one the document's save must equal what the model writes: an
// edited key's line with only its name or value replaced, no lines for a
// deleted item, one Name=Value line for a new item at its place (after its
// previous siblings' lines, else after its parent's line or its section's
// last key, else at the end of the lines before the first section), and
// every other line byte for byte as it was. A key whose value goes on over
// continuation lines (a trailing backslash, or lines indented deeper)
// keeps those lines while its value stays; a new value rewrites them: its
// parts on the key's lines, new ones indented as its first continuation
// line, a line less or more as the value has parts.

#include "ModelTestSupport.h"

#include "itemlisteditor/model/LxLayoutDocument.h"
#include "itemlisteditor/model/LxTreeWalk.h"

#include <QStringList>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

bool Blank(QChar C) {
    return C == u' ' || C == u'\t';
}

// A line's parts as the model reads them.
struct TParts {
    enum { None, Section, Key, Commented } Kind = None;
    qsizetype NameStart = 0, NameEnd = 0;
    // Key lines: the "=" (-1 without one) and the value.
    qsizetype Equals = -1, ValueStart = 0, ValueEnd = 0;
    // Commented-out settings: the comment mark.
    qsizetype Mark = -1;
};

// The separator of the fixture being run: '=', ':' or ' ' (blanks, where
// "Name=Value" and "Name = Value" lines read too), and what a new line puts
// between name and value.
QChar GSeparator = u'=';
// What stands for a line break in a value held on one line (U+2028).
const QChar Break(0x2028);
QString GNewSeparator = QStringLiteral("=");

// The separator after a name that starts at From: from Sep, the value's
// blanks from After.
bool SplitAt(const QString& T, qsizetype From, qsizetype& Sep, qsizetype& After) {
    if (GSeparator != u' ') {
        Sep = T.indexOf(GSeparator, From);
        After = Sep + 1;
        return Sep >= 0;
    }
    qsizetype end = From;
    while (end < T.size() && !Blank(T[end]) && T[end] != u'=')
        ++end;
    qsizetype next = end;
    while (next < T.size() && Blank(T[next]))
        ++next;
    if (next < T.size() && T[next] == u'=') {
        Sep = next;
        After = next + 1;
        return true;
    }
    Sep = After = end;
    return end < T.size();
}

TParts Parse(const QString& T) {
    TParts p;
    qsizetype i = 0;
    while (i < T.size() && Blank(T[i]))
        ++i;
    if (i == T.size()) return p;
    qsizetype sep = -1;
    qsizetype after = -1;
    if (T[i] == u'#' || T[i] == u';') {
        // "#Name=Value": a name without blanks after the mark and blanks.
        qsizetype j = i + 1;
        while (j < T.size() && Blank(T[j]))
            ++j;
        if (j == T.size() || T[j] == u'[' || T[j] == u'#' || T[j] == u';' ||
            !SplitAt(T, j, sep, after) || sep <= j)
            return p;
        const QString name = T.mid(j, sep - j);
        qsizetype end = name.size();
        while (end > 0 && Blank(name[end - 1]))
            --end;
        if (end == 0 || name.first(end).contains(u' ') || name.first(end).contains(u'\t')) return p;
        p.Kind = TParts::Commented;
        p.Mark = i;
        i = j;
    } else {
        p.Kind = TParts::Key;
    }
    p.NameStart = i;
    if (p.Kind == TParts::Key && T[i] == u'[' && T.indexOf(u']', i) > i) {
        p.Kind = TParts::Section;
        p.NameEnd = T.indexOf(u']', i) + 1;
        return p;
    }
    if (p.Kind == TParts::Key && !SplitAt(T, i, sep, after)) sep = -1;
    p.Equals = sep;
    qsizetype end = p.Equals < 0 ? T.size() : p.Equals;
    while (end > i && Blank(T[end - 1]))
        --end;
    p.NameEnd = p.ValueStart = p.ValueEnd = end;
    if (p.Equals >= 0) {
        p.ValueStart = after;
        while (p.ValueStart < T.size() && Blank(T[p.ValueStart]))
            ++p.ValueStart;
        // A comment after the value: "#" or ";" after a blank, past the
        // value's first character.
        p.ValueEnd = T.size();
        for (qsizetype c = p.ValueStart + 1; c < T.size(); ++c)
            if ((T[c] == u'#' || T[c] == u';') && Blank(T[c - 1])) {
                p.ValueEnd = c;
                break;
            }
        while (p.ValueEnd > p.ValueStart && Blank(T[p.ValueEnd - 1]))
            --p.ValueEnd;
    }
    // Where blanks or ":" separate, a commented-out setting has a name of
    // letters, digits, "_", "-" and "." and a value of one word.
    if (p.Kind == TParts::Commented && GSeparator != u'=') {
        const QString name = T.mid(p.NameStart, p.NameEnd - p.NameStart);
        const QString value = T.mid(p.ValueStart, p.ValueEnd - p.ValueStart);
        for (QChar c : name)
            if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') return TParts();
        if (value.isEmpty() || value.contains(u' ') || value.contains(u'\t')) return TParts();
    }
    return p;
}

struct TFixture {
    const char* What;
    QByteArray Bytes;
    bool Latin1 = false;
    // The separator the document learns, and the one of new lines.
    char Separator = '=';
    const char* NewSeparator = "=";
};

// The file as lines, and how each edit changes them.
class TLineModel {
public:
    TLineModel(const TFixture& F, TLxItemTree& Tree) : FLatin1(F.Latin1), FTree(Tree) {
        QByteArray b = F.Bytes;
        if (b.startsWith("\xEF\xBB\xBF")) {
            FPrefix = b.first(3);
            b.remove(0, 3);
        }
        int counts[3] = {0, 0, 0}; // LF, CR LF, CR
        qsizetype start = 0;
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (b[i] != '\n' && b[i] != '\r') continue;
            const bool crlf = b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n';
            const QByteArray end = crlf ? "\r\n" : b.mid(i, 1);
            ++counts[crlf ? 1 : b[i] == '\n' ? 0 : 2];
            FileLine(b.mid(start, i - start), end);
            i += crlf ? 1 : 0;
            start = i + 1;
        }
        if (start < b.size()) FileLine(b.mid(start), {});
        FFinalEnd = FLines.empty() || !FLines.back().End.isEmpty();
        for (TLine& l : FLines) {
            if (Parse(l.Text).Kind == TParts::Section) break;
            l.Preamble = true;
        }
        FCommon = counts[1] > counts[0] ? (counts[2] > counts[1] ? "\r" : "\r\n")
                                        : (counts[2] > counts[0] ? "\r" : "\n");
        FindContinuations();
        FindItems();
    }

    struct TLine {
        // The line as in the file, or the line of a new item.
        QByteArray Bytes, End;
        QString Text;
        TLxItemProp* Item = nullptr;
        bool New = false;
        // A line before the file's first section, or a new one of a key
        // outside sections: new keys outside sections go after the last.
        bool Preamble = false;
        // The name and value given by the edits, in place of the line's.
        std::optional<QString> Name, Value;
        // On (true) or commented out, as the document's command left it.
        std::optional<bool> Active;
        // A continuation line (its Item is its key's); a line the next one
        // goes on (by its backslash).
        bool Cont = false;
        bool Joined = false;
        bool Backslash = false;
    };
    // The items of the file's lines and the new items.
    std::vector<TLxItemProp*> Items() const {
        std::vector<TLxItemProp*> items = FNew;
        for (const TLine& l : FLines)
            if (l.Item && !l.Cont) items.push_back(l.Item);
        return items;
    }

    // The file's lines with the edits, and the new items' lines put in
    // where they go, in the tree's order.
    QByteArray Saved() const {
        std::vector<TLine> lines = FLines;
        LxWalkPreOrder(FTree.Items(), [&](TLxItemProp* Item) {
            if (std::find(FNew.begin(), FNew.end(), Item) != FNew.end()) AddLine(lines, Item);
            return true;
        });
        QByteArray out = FPrefix;
        for (size_t i = 0; i < lines.size(); ++i) {
            const TLine& l = lines[i];
            // The key's line and its continuation lines.
            size_t n = 1;
            while (!l.New && i + n < lines.size() && lines[i + n].Cont)
                ++n;
            const QStringList texts = !l.New && (n > 1 || WrittenValue(l).contains(Break))
                                          ? RenderKey(lines, i, n)
                                          : QStringList{Render(l)};
            for (qsizetype k = 0; k < texts.size(); ++k) {
                const bool last = k + 1 == texts.size();
                const TLine* old = size_t(k) < n ? &lines[i + size_t(k)] : nullptr;
                out += old && !old->New && texts[k] == old->Text ? old->Bytes : Encode(texts[k]);
                const QByteArray end = last                ? lines[i + n - 1].End
                                       : size_t(k) + 1 < n ? lines[i + size_t(k)].End
                                                           : l.End;
                if (!last || i + n < lines.size() || FFinalEnd)
                    out += end.isEmpty() ? FCommon : end;
            }
            i += n - 1;
        }
        return out;
    }

    void SetValue(TLxItemProp* Item, const QString& Value) {
        Item->SetValue(Value);
        if (!IsNew(Item)) LineOf(Item).Value = Value;
    }

    // Item is a section, or a key without sub-items.
    void Rename(TLxItemProp* Item, const QString& Name) {
        Item->SetName(Name);
        if (IsNew(Item)) return;
        TLine& l = LineOf(Item);
        const TParts p = Parse(l.Text);
        if (p.Kind == TParts::Section) {
            l.Name = Name;
            return;
        }
        QStringList steps =
            l.Name.value_or(l.Text.mid(p.NameStart, p.NameEnd - p.NameStart)).split(u'.');
        steps.last() = Name;
        l.Name = steps.join(u'.');
    }

    void Delete(TLxItemProp* Item) {
        auto below = [Item](const TLxItemProp* Of) {
            for (const TLxItemProp* p = Of; p; p = p->ParentItem())
                if (p == Item) return true;
            return false;
        };
        std::erase_if(FLines, [&](const TLine& l) { return below(l.Item); });
        std::erase_if(FNew, below);
        delete Item;
    }

    // A new last item of Parent's sub-items (the top items without Parent).
    void Add(TLxItemProp* Parent, const QString& Name, const QString& Value) {
        TLxItemProp* item = (Parent ? Parent->Items() : FTree.Items())->Add();
        item->SetName(Name);
        item->SetValue(Value);
        FNew.push_back(item);
    }

    // Whether Item has a line of the file that the command comments out
    // or turns on; the command on it.
    bool CanCommentOut(const TLxItemProp* Item) const {
        for (const TLine& l : FLines)
            if (l.Item == Item) {
                // Not a value over lines.
                if (l.Joined || WrittenValue(l).contains(Break)) return false;
                const TParts p = Parse(l.Text);
                return p.Kind == TParts::Commented || (p.Kind == TParts::Key && p.Equals >= 0);
            }
        return false;
    }
    void SetCommentedOut(TLxLayoutDocument& Doc, TLxItemProp* Item, bool CommentedOut) {
        ASSERT_TRUE(Doc.SetCommentedOut(Item, CommentedOut));
        LineOf(Item).Active = !CommentedOut;
    }
    // Each line's state against the document's.
    void ExpectStates(const TLxLayoutDocument& Doc) const {
        for (const TLine& l : FLines) {
            if (!l.Item || l.Cont) continue;
            const TParts p = Parse(l.Text);
            bool commented = false;
            if (l.Active)
                commented = !*l.Active;
            else if (p.Kind == TParts::Commented)
                commented = Render(l) == l.Text;
            ASSERT_EQ(Doc.IsCommentedOut(l.Item), commented) << l.Text.toStdString();
        }
    }

    // A new item at Index of Into, as the grid adds a row beside the
    // current one.
    void Insert(TLxItemProps* Into, int Index, const QString& Name, const QString& Value) {
        TLxItemProp* item = Index < 0 ? Into->Add() : Into->Insert(Index);
        item->SetName(Name);
        item->SetValue(Value);
        FNew.push_back(item);
    }

private:
    // The line with the edits' name and value in place of its own: the
    // blanks, the "=" and the rest of the line stay. A commented-out
    // setting given another name or value is on (its mark and the blanks
    // after it go) unless the command said otherwise; a line the command
    // commented out gets a "#" before its name.
    static QString Render(const TLine& L) {
        const TParts p = Parse(L.Text);
        const QString oldName = L.Text.mid(p.NameStart, p.NameEnd - p.NameStart);
        const QString name = L.Name.value_or(oldName);
        if (p.Kind != TParts::Key && p.Kind != TParts::Commented)
            return L.Text.left(p.NameStart) + name + L.Text.mid(p.NameEnd);
        const QString oldValue = L.Text.mid(p.ValueStart, p.ValueEnd - p.ValueStart);
        const QString value = L.Value.value_or(oldValue);
        const bool wasActive = p.Kind == TParts::Key;
        const bool active = L.Active.value_or(wasActive || name != oldName || value != oldValue);
        QString text = L.Text.left(!wasActive && active ? p.Mark : p.NameStart);
        if (wasActive && !active) text += u'#';
        text += name;
        if (p.Equals >= 0)
            text += L.Text.mid(p.NameEnd, p.ValueStart - p.NameEnd);
        else if (!value.isEmpty())
            text += GNewSeparator;
        return text + value + L.Text.mid(p.ValueEnd);
    }
    // The value given to L without the blanks and line breaks at its end,
    // which no line carries.
    static QString WrittenValue(const TLine& L) {
        QString v = L.Value.value_or(QString());
        while (!v.isEmpty() && (Blank(v.back()) || v.back() == Break))
            v.chop(1);
        return v;
    }
    static bool OddBackslashes(const QString& T) {
        qsizetype n = 0;
        while (n < T.size() && T[T.size() - 1 - n] == u'\\')
            ++n;
        return n % 2 == 1;
    }
    static qsizetype Indentation(const QString& T) {
        qsizetype i = 0;
        while (i < T.size() && Blank(T[i]))
            ++i;
        return i;
    }
    static qsizetype TrimmedEnd(const QString& T, qsizetype From, qsizetype To) {
        while (To > From && Blank(T[To - 1]))
            --To;
        return To;
    }

    // Marks the lines that go on a key's value: after a key's line (with a
    // separator) that ends in an odd number of backslashes, the next line
    // unless it is blank, a comment, a section or a setting indented no
    // deeper than the key; where the separator is "=" or ":", a line
    // indented deeper than the key that is none of these; the key keeps
    // the form of its first.
    void FindContinuations() {
        int open = -1;
        qsizetype keyIndent = 0;
        int form = 0; // 1: backslashes, 2: indentation
        bool afterBackslash = false;
        for (size_t i = 0; i < FLines.size(); ++i) {
            const QString& t = FLines[i].Text;
            const TParts p = Parse(t);
            if (open >= 0) {
                const qsizetype indent = Indentation(t);
                const bool other = indent < t.size() && t[indent] != u'#' && t[indent] != u';' &&
                                   p.Kind == TParts::Key;
                bool setting = other && p.Equals >= 0 && p.NameEnd > p.NameStart;
                for (qsizetype c = p.NameStart; setting && c < p.NameEnd; ++c)
                    setting =
                        t[c].isLetterOrNumber() || t[c] == u'_' || t[c] == u'-' || t[c] == u'.';
                int cont = 0;
                if (other && form != 2 && afterBackslash)
                    cont = setting && indent <= keyIndent ? 0 : 1;
                else if (other && form != 1 && GSeparator != u' ' && indent > keyIndent && !setting)
                    cont = 2;
                if (cont) {
                    FLines[i - 1].Joined = true;
                    FLines[i - 1].Backslash = cont == 1;
                    FLines[i].Cont = true;
                    form = cont;
                    afterBackslash = OddBackslashes(t);
                    if (!FForm) {
                        FForm = cont;
                        FIndent = t.left(indent);
                    }
                    continue;
                }
                open = -1;
            }
            if (p.Kind == TParts::Key && p.Equals >= 0) {
                open = int(i);
                keyIndent = p.NameStart;
                form = 0;
                afterBackslash = OddBackslashes(t);
            }
        }
    }

    // Where the value's part lies on line K of the key at I: the key's
    // line from its value, the others without the blanks around them; up
    // to the backslash that joins the next line.
    static std::pair<qsizetype, qsizetype> PartOf(const std::vector<TLine>& Lines, size_t I,
                                                  size_t K) {
        const TLine& l = Lines[I + K];
        const bool bs = l.Joined && l.Backslash;
        if (K == 0) {
            const TParts p = Parse(l.Text);
            return {p.ValueStart,
                    bs ? TrimmedEnd(l.Text, p.ValueStart, std::max(p.ValueStart, l.Text.size() - 1))
                       : p.ValueEnd};
        }
        const qsizetype start = Indentation(l.Text);
        return {start, TrimmedEnd(l.Text, start, bs ? l.Text.size() - 1 : l.Text.size())};
    }
    static QString PartText(const std::vector<TLine>& Lines, size_t I, size_t K) {
        const auto [start, end] = PartOf(Lines, I, K);
        return Lines[I + K].Text.mid(start, end - start);
    }
    // The value the file gives the key of line I (N lines).
    static QString KeyValue(const std::vector<TLine>& Lines, size_t I, size_t N) {
        QStringList parts;
        for (size_t k = 0; k < N; ++k)
            parts << PartText(Lines, I, k);
        return parts.join(Break);
    }

    // The lines of the key at I (N lines) with the edits' name and value.
    QStringList RenderKey(const std::vector<TLine>& Lines, size_t I, size_t N) const {
        const TLine& key = Lines[I];
        const TParts p = Parse(key.Text);
        const int form = key.Joined ? (key.Backslash ? 1 : 2) : FForm;
        const bool bs = form == 1;
        QStringList oldParts;
        for (size_t k = 0; k < N; ++k)
            oldParts << PartText(Lines, I, k);
        const QString oldName = key.Text.mid(p.NameStart, p.NameEnd - p.NameStart);
        const QString name = key.Name.value_or(oldName);
        QStringList parts = oldParts;
        if (key.Value) {
            parts.clear();
            for (const QString& part : WrittenValue(key).split(Break))
                parts << part.trimmed();
        }
        if (form == 2)
            for (qsizetype k = parts.size() - 1; k > 0; --k)
                if (parts[k].isEmpty()) parts.removeAt(k);
        const bool wasActive = p.Kind == TParts::Key;
        const bool active = key.Active.value_or(wasActive || name != oldName || parts != oldParts);
        const bool comment = p.ValueEnd < TrimmedEnd(key.Text, 0, key.Text.size());
        if (parts.size() > 1 &&
            (!form || !active || (bs && !key.Joined && comment) ||
             (!bs && OddBackslashes(parts[0])) || (bs && OddBackslashes(parts.back())))) {
            parts.removeAll(QString());
            parts = QStringList{parts.join(u' ')};
        }
        QString tail = QStringLiteral(" \\");
        for (size_t k = 0; k < N; ++k)
            if (Lines[I + k].Joined && Lines[I + k].Backslash) {
                tail = Lines[I + k].Text.mid(PartOf(Lines, I, k).second);
                break;
            }
        auto tailFor = [&](const QString& Part) {
            return Part.endsWith(u'\\') && tail.startsWith(u'\\') ? u' ' + tail : tail;
        };
        auto rest = [&](size_t K, const QString& Part, bool Join) {
            const TLine& l = Lines[I + K];
            if (Join == l.Joined || !bs) {
                QString r = l.Text.mid(PartOf(Lines, I, K).second);
                if (Join && bs && Part.endsWith(u'\\') && r.startsWith(u'\\')) r.prepend(u' ');
                return r;
            }
            return Join ? tailFor(Part) : QString();
        };
        const qsizetype keyIndent = p.Kind == TParts::Commented ? p.Mark : p.NameStart;
        const QString indent = N > 1 ? Lines[I + 1].Text.left(Indentation(Lines[I + 1].Text))
                               : FIndent.size() > keyIndent ? FIndent
                                                            : key.Text.left(keyIndent) + FIndent;
        QString first = key.Text.left(!wasActive && active ? p.Mark : p.NameStart);
        if (wasActive && !active) first += u'#';
        first += name;
        if (p.Equals >= 0)
            first += key.Text.mid(p.NameEnd, p.ValueStart - p.NameEnd);
        else if (!parts[0].isEmpty() || parts.size() > 1)
            first += GNewSeparator;
        QStringList out{first + parts[0] + rest(0, parts[0], parts.size() > 1)};
        for (qsizetype k = 1; k < parts.size(); ++k) {
            const bool join = k + 1 < parts.size();
            if (size_t(k) < N) {
                const TLine& l = Lines[I + size_t(k)];
                if (parts[k] == oldParts[k] && join == l.Joined)
                    out << l.Text;
                else
                    out << l.Text.left(Indentation(l.Text)) + parts[k] +
                               rest(size_t(k), parts[k], join);
            } else {
                out << indent + parts[k] + (join && bs ? tailFor(parts[k]) : QString());
            }
        }
        return out;
    }

    static bool IsSectionItem(const TLxItemProp* Item) {
        return !Item->ParentItem() && Item->Name().startsWith(u'[') && Item->Name().endsWith(u']');
    }
    QString Decode(const QByteArray& B) const {
        return FLatin1 ? QString::fromLatin1(B) : QString::fromUtf8(B);
    }
    QByteArray Encode(const QString& T) const { return FLatin1 ? T.toLatin1() : T.toUtf8(); }
    void FileLine(const QByteArray& Bytes, const QByteArray& End) {
        TLine line;
        line.Bytes = Bytes;
        line.End = End;
        line.Text = Decode(Bytes);
        FLines.push_back(line);
    }
    bool IsNew(const TLxItemProp* Item) const {
        return std::find(FNew.begin(), FNew.end(), Item) != FNew.end();
    }

    // Puts the line of the new Item in: Name=Value, or [Name] for a section.
    // A value over lines goes on over lines in the file's form, indented
    // as the file's first continuation line; one line where the file has
    // no such form.
    void AddLine(std::vector<TLine>& Lines, TLxItemProp* Item) const {
        const bool section = IsSectionItem(Item);
        QString text = Item->Name();
        const TLxItemProp* p = Item->ParentItem();
        QStringList parts;
        if (!section) {
            for (; p && !IsSectionItem(p); p = p->ParentItem())
                text = p->Name() + u'.' + text;
            for (const QString& part : Item->Value().split(Break))
                parts << part.trimmed();
            if (FForm == 2)
                for (qsizetype k = parts.size() - 1; k > 0; --k)
                    if (parts[k].isEmpty()) parts.removeAt(k);
            if (parts.size() > 1 && (!FForm || (FForm == 2 && OddBackslashes(parts[0])) ||
                                     (FForm == 1 && OddBackslashes(parts.back())))) {
                parts.removeAll(QString());
                parts = QStringList{parts.join(u' ')};
            }
            text += GNewSeparator + parts[0];
        }
        const int at = PlaceOfNew(Lines, Item, section) + 1;
        for (qsizetype k = 0; k < std::max<qsizetype>(1, parts.size()); ++k) {
            TLine line;
            line.End = FCommon;
            line.Text = k == 0 ? text : FIndent + parts[k];
            if (FForm == 1 && k + 1 < parts.size()) line.Text += QStringLiteral(" \\");
            line.Item = Item;
            line.New = true;
            line.Preamble = !section && !p;
            Lines.insert(Lines.begin() + at + int(k), line);
        }
    }

    TLine& LineOf(const TLxItemProp* Item) {
        for (TLine& l : FLines)
            if (l.Item == Item) return l;
        ADD_FAILURE() << "no line for the item";
        return FLines.front();
    }

    // The line of Lines after which the new Item's line goes (-1: before
    // the first): after its previous siblings' lines (at the top, a key's
    // only after keys'), else after its parent's line or its section's last
    // key, else after the lines before the first section.
    static int PlaceOfNew(const std::vector<TLine>& Lines, const TLxItemProp* Item, bool Section) {
        const TLxItemProp* parent = Item->ParentItem();
        // The last line of Of (a key's continuation lines are its own).
        auto indexOf = [&](const TLxItemProp* Of) {
            for (size_t i = Lines.size(); i-- > 0;)
                if (Lines[i].Item == Of) return int(i);
            return -1;
        };
        int last = -1;
        for (size_t i = 0; i < Lines.size(); ++i) {
            const TLxItemProp* sibling = Lines[i].Item;
            while (sibling && sibling->ParentItem() != parent)
                sibling = sibling->ParentItem();
            if (sibling && sibling->Index() < Item->Index() &&
                (parent || Section || !IsSectionItem(sibling)))
                last = int(i);
        }
        // A new section: never before a line of the file's keys outside
        // sections.
        if (!parent && Section)
            for (size_t i = 0; i < Lines.size() && Lines[i].Preamble; ++i)
                if (Lines[i].Item && !Lines[i].New) last = std::max(last, int(i));
        if (last >= 0) return last;
        if (parent && indexOf(parent) >= 0) return indexOf(parent);
        // A group without a line: before the first of the file's lines
        // beneath it.
        for (size_t i = 0; i < Lines.size(); ++i)
            for (const TLxItemProp* p = Lines[i].Item; p && !Lines[i].New; p = p->ParentItem())
                if (p == parent) return int(i) - 1;
        const TLxItemProp* top = parent;
        while (top && top->ParentItem())
            top = top->ParentItem();
        if (top && IsSectionItem(top)) {
            int i = indexOf(top);
            for (int j = i + 1;
                 j < int(Lines.size()) && Parse(Lines[j].Text).Kind != TParts::Section; ++j)
                if (Parse(Lines[j].Text).Kind != TParts::None) i = j;
            return i;
        }
        int preambleEnd = -1;
        for (size_t i = 0; i < Lines.size(); ++i)
            if (Lines[i].Preamble) preambleEnd = int(i);
        return preambleEnd;
    }

    // Each line's item: sections in their order among the top items, keys
    // in pre-order among the items of their section with their path.
    void FindItems() {
        std::set<const TLxItemProp*> used;
        auto path = [](const TLxItemProp* Item) {
            QStringList steps;
            for (const TLxItemProp* p = Item; p && !IsSectionItem(p); p = p->ParentItem())
                steps.prepend(p->Name());
            return steps.join(u'.').toLower();
        };
        TLxItemProp* section = nullptr;
        for (size_t i = 0; i < FLines.size(); ++i) {
            TLine& l = FLines[i];
            if (l.Cont) {
                l.Item = FLines[i - 1].Item;
                continue;
            }
            const TParts p = Parse(l.Text);
            const QString name = l.Text.mid(p.NameStart, p.NameEnd - p.NameStart);
            if (p.Kind == TParts::None) continue;
            const bool header = p.Kind == TParts::Section;
            LxWalkPreOrder(
                section && !header ? section->Items() : FTree.Items(), [&](TLxItemProp* Item) {
                    if (l.Item || used.count(Item)) return !l.Item;
                    const bool isSection = IsSectionItem(Item);
                    if (p.Kind == TParts::Section ? isSection && Item->Name() == name
                                                  : !isSection && path(Item) == name.toLower())
                        l.Item = Item;
                    return !l.Item;
                });
            ASSERT_NE(l.Item, nullptr) << l.Text.toStdString();
            used.insert(l.Item);
            if (p.Kind == TParts::Section) {
                section = l.Item;
                continue;
            }
            size_t n = 1;
            while (i + n < FLines.size() && FLines[i + n].Cont)
                ++n;
            ASSERT_EQ(l.Item->Value(), n > 1 ? KeyValue(FLines, i, n)
                                             : l.Text.mid(p.ValueStart, p.ValueEnd - p.ValueStart))
                << l.Text.toStdString();
        }
    }

    bool FLatin1;
    TLxItemTree& FTree;
    QByteArray FPrefix;
    std::vector<TLine> FLines;
    std::vector<TLxItemProp*> FNew;
    bool FFinalEnd = true;
    QByteArray FCommon;
    // The form of the file's first value over lines (0: none) and the
    // blanks before its first continuation line.
    int FForm = 0;
    QString FIndent;
};

const TFixture Fixtures[] = {
    {"sections, comments and blank lines", "; settings\n"
                                           "[General]\n"
                                           "name = demo  \n"
                                           "color=blue\n"
                                           "\n"
                                           "# the window\n"
                                           "[Window]\n"
                                           "width=640\n"
                                           "height = 480\n"
                                           "\n"},
    {"CR LF and LF mixed, keys without \"=\", dotted names, no final line end",
     "top=1\r\n"
     "[Unit]\n"
     "# comment\r\n"
     "Description = A unit  \n"
     "\tAfter=\tnet.target\r\n"
     "[Empty]\r\n"
     "[a.b]\r\n"
     "x.y=1\r\n"
     "x.z=2\r\n"
     "dup=1\n"
     "dup=2\r\n"
     "no equals here  \r\n"
     "; last"},
    {"keys before the first section, lone CRs", "#c\rk=1\rk.sub=2\r\r[S]\rv = w\r"},
    {"a section line with text after its bracket, empty values", "[S] ; the first\n"
                                                                 "a=\n"
                                                                 "b =  \n"
                                                                 "[T]\n"
                                                                 "deep.er.still=1\n"
                                                                 "deep.er.other=2\n"
                                                                 "# end\n"},
    {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[Fran\xC3\xA7"
                                     "ais]\n"
                                     "cl\xC3\xA9=valeur \xC3\xA9t\xC3\xA9\n"
                                     "\xC3\xA9l\xC3\xA9ment.sous=1\n"},
    {"comments after values, values starting with a comment mark",
     "# server settings\n"
     "listen = 'localhost'\t\t# where to listen\n"
     "port = 5432\t\t\t# (needs a restart)\n"
     "[colors]\n"
     "fg = #fff\n"
     "bg=#000 ; dark\n"
     "mix = a#b;c ;d\n"
     "timeout = 30 ;\n"},
    {"commented-out settings among prose comments", "#  This file is part of a system.\n"
                                                    "# Set x = 1 to turn it on.\n"
                                                    "[Journal]\n"
                                                    "#Storage=auto\n"
                                                    "#Compress=yes\n"
                                                    "  ;  RateLimitBurst = 10000\n"
                                                    "Seal=no\n"
                                                    "#Seal=yes\n"
                                                    "\n"
                                                    "[Net]\n"
                                                    "#ipv4.forward=0\n"
                                                    "ipv4.rp=1\n"},
    {"\"Name value\" lines, commented-out ones among prose",
     "# Site-wide defaults for some options.\n"
     "#   ForwardAgent no\n"
     "#   Port 22\n"
     "Host *.example.com\n"
     "    ForwardX11 yes\n"
     "    IdentityFile ~/.ssh/id_work\n"
     "Host *\n"
     "\tSendEnv LANG LC_*   # the locale\n"
     "\tHashKnownHosts=yes\n"
     "\tCompression\n",
     false, ' ', " "},
    {"\"Name: value\" records",
     "Name: shared/accepted-license\n"
     "Template: shared/accepted-license\n"
     "Value: false\n"
     "Owners: some-package\n"
     "\n"
     "Name: tz/Areas\n"
     "Value: Europe\n"
     "Flags: seen\n",
     false, ':', ": "},
    {"values over indented lines", "[metadata]\n"
                                   "name = demo\n"
                                   "description = A tool\n"
                                   "    that spans\n"
                                   "    lines ; all of it\n"
                                   "classifiers =\n"
                                   "\tone\n"
                                   "\ttwo\n"
                                   "\n"
                                   "[more]\n"
                                   "key = v  # c\n"
                                   "\tnested = 1\n"
                                   "next=1\n"},
    {"values over lines after backslashes, a folder's backslash before a key",
     "[Service]\r\n"
     "ExecStart=/usr/bin/demo \\\r\n"
     "          --config x \\\r\n"
     "          --verbose\r\n"
     "Type=simple\r\n"
     "Dir=C:\\Temp\\\r\n"
     "Other=1 ; c\r\n"
     "\r\n"
     "[Install]\r\n"
     "WantedBy=multi-user.target \\\r\n"
     "   default.target"},
    {"Latin-1",
     "[Deutsch]\nStra\xDF"
     "e=Gr\xFC\xDF"
     "e\nk=1\n\n[Andere]\nx=\xE9\n",
     true},
};

// Names and values over an alphabet the fixtures' encodings all hold.
QString RandomText(std::mt19937& R, int MinLength) {
    static const char16_t alphabet[] = u"abcxyzQ09_\u00e9\u00df";
    QString s;
    const int n = MinLength + int(R() % 4);
    for (int i = 0; i < n; ++i)
        s += QChar(alphabet[R() % (std::size(alphabet) - 1)]);
    return s;
}

TEST(LayoutDocumentRandomEdits, SaveEqualsTheLineModelAfterEveryEdit) {
    for (const TFixture& f : Fixtures) {
        GSeparator = QChar(f.Separator);
        GNewSeparator = QString::fromLatin1(f.NewSeparator);
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(f.What) + ", seed " + std::to_string(seed));
            TLxItemTree tree;
            TLxLayoutDocument doc(&tree);
            doc.LoadFromBytes(f.Bytes);
            TLineModel model(f, tree);
            if (HasFatalFailure()) return;
            ASSERT_EQ(doc.SaveToBytes(), f.Bytes);
            std::mt19937 r(seed);
            for (int step = 0; step < 12; ++step) {
                // A line's item, or a parent for a new item (none: the top).
                std::vector<TLxItemProp*> keys, sections;
                for (TLxItemProp* item : model.Items())
                    (item->ParentItem() || !item->Name().startsWith(u'[') ? keys : sections)
                        .push_back(item);
                auto any = [&](const std::vector<TLxItemProp*>& From) {
                    return From.empty() ? nullptr : From[r() % From.size()];
                };
                TLxItemProp* key = any(keys);
                TLxItemProp* section = any(sections);
                std::string what;
                switch (r() % 9) {
                case 0:
                case 1:
                    if (!key) continue;
                    what = "value";
                    // Now and then one over lines.
                    model.SetValue(key, r() % 3 == 0
                                            ? RandomText(r, 0) + Break + RandomText(r, 1) +
                                                  (r() % 2 ? Break + RandomText(r, 0) : QString())
                                            : RandomText(r, 0));
                    break;
                case 2:
                    if (section && r() % 3 == 0) {
                        what = "section renamed";
                        model.Rename(section, u'[' + RandomText(r, 1) + u']');
                    } else if (key && key->ItemCount() == 0) {
                        what = "key renamed";
                        model.Rename(key, RandomText(r, 1));
                    }
                    break;
                case 3: {
                    TLxItemProp* parents[] = {nullptr, section, key,
                                              key ? key->ParentItem() : nullptr};
                    TLxItemProp* parent = parents[r() % 4];
                    const bool newSection = !parent && r() % 3 == 0;
                    what = newSection ? "section added" : "key added";
                    const QString name = RandomText(r, 1);
                    model.Add(parent, newSection ? u'[' + name + u']' : name,
                              newSection ? QString() : RandomText(r, 0));
                    break;
                }
                case 4: {
                    TLxItemProp* gone[] = {key, section, key ? key->ParentItem() : nullptr};
                    if (TLxItemProp* item = gone[r() % 3]) {
                        what = "deleted";
                        model.Delete(item);
                    }
                    break;
                }
                case 5:
                    what = "saved between edits";
                    doc.SaveToBytes();
                    break;
                case 6: {
                    // Beside a key or on a section, as Insert adds a row.
                    TLxItemProp* beside = r() % 3 == 0 ? section : key;
                    if (!beside) continue;
                    what = "added beside";
                    TLxItemProps* into = tree.Items();
                    int index = -1;
                    doc.PlaceBeside(beside, into, index);
                    model.Insert(into, index, RandomText(r, 1), RandomText(r, 0));
                    break;
                }
                case 8: {
                    // The command: commented out, or turned on.
                    if (!key || !model.CanCommentOut(key)) continue;
                    what = "commented out or on";
                    model.SetCommentedOut(doc, key, r() % 2 == 0);
                    break;
                }
                case 7: {
                    // Taken out of the tree and put back where it was, as
                    // a deletion undone: a key, or the group above it.
                    TLxItemProp* item =
                        key && key->ParentItem() && r() % 2 ? key->ParentItem() : key;
                    if (!item) continue;
                    what = "taken out and put back";
                    TLxItemProps* from = item->Collection();
                    const int index = item->Index();
                    item->SetCollection(nullptr);
                    item->SetCollection(from);
                    item->SetIndex(index);
                    break;
                }
                }
                const QByteArray expected = model.Saved();
                ASSERT_EQ(doc.SaveToBytes().toStdString(), expected.toStdString())
                    << "step " << step << ": " << what;
                model.ExpectStates(doc);
                ASSERT_FALSE(HasFatalFailure()) << "step " << step << ": " << what;
            }
        }
    }
}

} // namespace
