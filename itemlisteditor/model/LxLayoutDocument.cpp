#include "itemlisteditor/model/LxLayoutDocument.h"

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxTreeWalk.h"
#include "platform/runtime/ScopeGuard.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

bool IsBlank(QChar C) {
    return C == QLatin1Char(' ') || C == QLatin1Char('\t');
}

// Units of a line end.
int EndUnits(TLxLayoutDocument::TLineEnd End) {
    return End == TLxLayoutDocument::TLineEnd::None   ? 0
           : End == TLxLayoutDocument::TLineEnd::CrLf ? 2
                                                      : 1;
}

// Cuts Units[0, Count) into lines at CR LF, a lone CR or a lone LF; calls
// Line(length, end) for each, in order. A line end at the very end makes no
// further line.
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
        Line(i - start, end);
        start = i = next;
    }
    if (start < Count) Line(Count - start, E::None);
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
            Line(stop - p, E::None);
            return;
        }
        if (cr) {
            if (cr + 1 == lf) {
                Line(cr - p, E::CrLf);
                p = lf + 1;
            } else {
                Line(cr - p, E::Cr);
                p = cr + 1;
            }
        } else {
            Line(lf - p, E::Lf);
            p = lf + 1;
        }
    }
}

} // namespace

// Where the parts of a line lie in its decoded text. Name: from NameStart
// to NameEnd (blanks around it excluded; a section's name is its brackets
// and what they hold). Value: from ValueStart to ValueEnd (blanks around it
// excluded); Equals is the "=" or -1 (then the value is empty and starts
// and ends at NameEnd).
struct TLxLayoutDocument::TSpans {
    TLineKind Kind = TLineKind::Blank;
    qsizetype NameStart = 0;
    qsizetype NameEnd = 0;
    qsizetype Equals = -1;
    qsizetype ValueStart = 0;
    qsizetype ValueEnd = 0;
};

TLxLayoutDocument::TSpans TLxLayoutDocument::Classify(QStringView Line) {
    TSpans s;
    const qsizetype n = Line.size();
    qsizetype i = 0;
    while (i < n && IsBlank(Line[i]))
        ++i;
    if (i == n) return s;
    const QChar first = Line[i];
    if (first == QLatin1Char('#') || first == QLatin1Char(';')) {
        s.Kind = TLineKind::Comment;
        return s;
    }
    auto trimEnd = [&](qsizetype From, qsizetype To) {
        while (To > From && IsBlank(Line[To - 1]))
            --To;
        return To;
    };
    s.NameStart = i;
    if (first == QLatin1Char('[')) {
        const qsizetype close = Line.indexOf(QLatin1Char(']'), i + 1);
        if (close >= 0) {
            s.Kind = TLineKind::Section;
            s.NameEnd = s.ValueStart = s.ValueEnd = close + 1;
            return s;
        }
    }
    s.Equals = Line.indexOf(QLatin1Char('='), i);
    if (s.Equals < 0) {
        s.Kind = TLineKind::Other;
        s.NameEnd = s.ValueStart = s.ValueEnd = trimEnd(i, n);
        return s;
    }
    s.Kind = TLineKind::Key;
    s.NameEnd = trimEnd(i, s.Equals);
    s.ValueStart = s.Equals + 1;
    while (s.ValueStart < n && IsBlank(Line[s.ValueStart]))
        ++s.ValueStart;
    s.ValueEnd = trimEnd(s.ValueStart, n);
    return s;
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
    FChanged.clear();
    FAdded.clear();
    FEncoding = TTextEncoding::Utf8;
    FPrefix = 0;
    FUnitSize = 1;
    FTextEnd = 0;
    FCutAt = -1;
    FCommonEnd = TLineEnd::Lf;
    FFinalEnd = true;
    FGoneCount = 0;
    FAllChanged = false;
    FTouched = false;
}

void TLxLayoutDocument::LoadFromFile(const QString& FileName) {
    // The whole file is read before anything changes.
    LoadFromBytes(ReadFileBytes(FileName));
}

void TLxLayoutDocument::LoadFromBytes(QByteArray Bytes) {
    TFlagScope<bool> loading(FLoading, true);
    Reset();
    FBytes = std::move(Bytes);
    FDelimiter = FEditor->PathDelimiter();
    const auto* b = reinterpret_cast<const unsigned char*>(FBytes.constData());
    const qint64 size = FBytes.size();

    // What the file is: UTF-16 after its mark (the text ends at a NUL unit;
    // an odd last byte stays with the bytes after the text); else the text
    // ends at the first NUL and is UTF-8 when valid, Latin-1 otherwise; a
    // UTF-8 mark comes before the first line.
    if (size >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool le = b[0] == 0xFF;
        FEncoding = le ? TTextEncoding::Utf16LE : TTextEncoding::Utf16BE;
        FPrefix = 2;
        FUnitSize = 2;
        const qint64 units = (size - 2) / 2;
        FUnits.resize(units);
        char16_t* u = reinterpret_cast<char16_t*>(FUnits.data());
        qint64 n = 0;
        for (; n < units; ++n) {
            const unsigned char lo = b[2 + 2 * n + (le ? 0 : 1)];
            const unsigned char hi = b[2 + 2 * n + (le ? 1 : 0)];
            const char16_t c = char16_t(lo | (hi << 8));
            if (c == 0) break;
            u[n] = c;
        }
        FUnits.truncate(n);
        FTextEnd = 2 + 2 * n;
        if (n < units) FCutAt = FTextEnd;
    } else {
        const char* nul = static_cast<const char*>(std::memchr(b, 0, size_t(size)));
        FTextEnd = nul ? nul - FBytes.constData() : size;
        if (nul) FCutAt = FTextEnd;
        const QByteArrayView text(FBytes.constData(), FTextEnd);
        FEncoding = IsUtf8Text(text) ? TTextEncoding::Utf8 : TTextEncoding::Latin1;
        if (FEncoding == TTextEncoding::Utf8 && text.startsWith("\xEF\xBB\xBF")) FPrefix = 3;
    }

    TLxItemProps* top = FEditor->Items();
    const bool alwaysNew = !FEditor->PropertyOptions().Contains(TILEPropOption::propUnique);
    // Room for every line at once: one per line end at most (a CR LF is
    // counted twice; pages never written take no memory).
    {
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
    qint64 counts[4] = {0, 0, 0, 0};
    TLxItemProp* section = nullptr;
    // The keys of a section join its collection inside that collection's
    // update bracket, as the top collection's lines join inside its own:
    // the editor hears one report per section, not one per key.
    TLxItemProps* bracketed = nullptr;
    auto endBracket = [&] {
        if (!bracketed) return;
        TLxItemProps* items = bracketed;
        bracketed = nullptr;
        items->EndUpdate();
    };
    QString text;
    qint64 offset = 0;
    auto addLine = [&](qint64 Length, TLineEnd End) {
        const quint32 length = quint32(Length);
        DecodeInto(text, offset, length);
        offset += Length + EndUnits(End);
        ++counts[int(End)];
        const TSpans s = Classify(text);
        TLine line;
        line.Length = length;
        line.End = End;
        line.Kind = s.Kind;
        const QStringView view(text);
        const QStringView name = view.sliced(s.NameStart, s.NameEnd - s.NameStart);
        switch (s.Kind) {
        case TLineKind::Blank:
        case TLineKind::Comment:
            break;
        case TLineKind::Section: {
            const int found = alwaysNew ? -1 : top->IndexOfName(name.toString());
            endBracket();
            if (found >= 0) {
                section = top->Items(found);
            } else {
                section = top->Add();
                section->SetName(name.toString());
            }
            line.Item = section;
            break;
        }
        case TLineKind::Key:
        case TLineKind::Other: {
            TLxItemProps* items = section ? section->Items() : top;
            if (section && bracketed != items) {
                endBracket();
                items->BeginUpdate();
                bracketed = items;
            }
            line.Item = items->AddByPathView(
                name, view.sliced(s.ValueStart, s.ValueEnd - s.ValueStart), alwaysNew);
            break;
        }
        }
        FLines.push_back(line);
    };
    try {
        TUpdateScope<TLxItemProps> update(top);
        TScopeGuard closeSection(endBracket);
        top->Clear();
        if (FUnitSize == 2)
            SplitLines(reinterpret_cast<const char16_t*>(FUnits.constData()), FUnits.size(),
                       addLine);
        else
            SplitLines(b + FPrefix, FTextEnd - FPrefix, addLine);
    } catch (...) {
        // The items added so far stay; the document holds no file.
        Reset();
        throw;
    }
    FFinalEnd = FLines.empty() || FLines.back().End != TLineEnd::None;
    // The most common line end, LF where the file has none.
    int common = int(TLineEnd::Lf);
    for (int e : {int(TLineEnd::CrLf), int(TLineEnd::Cr)})
        if (counts[e] > counts[common]) common = e;
    FCommonEnd = TLineEnd(common);

    FByItem.reserve(FLines.size());
    for (size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].Item) FByItem.push_back(int(i));
    auto byAddress = [this](int A, int B) {
        return std::less<const void*>()(FLines[size_t(A)].Item, FLines[size_t(B)].Item);
    };
    if (!std::is_sorted(FByItem.begin(), FByItem.end(), byAddress))
        std::stable_sort(FByItem.begin(), FByItem.end(), byAddress);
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

QString TLxLayoutDocument::DecodeLine(qint64 Offset, quint32 Length) const {
    if (FUnitSize == 2) return QString(FUnits.constData() + Offset, Length);
    const char* p = FBytes.constData() + FPrefix + Offset;
    return FEncoding == TTextEncoding::Latin1 ? QString::fromLatin1(p, Length)
                                              : QString::fromUtf8(p, Length);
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

QByteArray TLxLayoutDocument::EncodeLine(const QString& Text, bool AsUtf8) const {
    switch (FEncoding) {
    case TTextEncoding::Latin1:
        return AsUtf8 ? Text.toUtf8() : Text.toLatin1();
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        QStringEncoder enc(FEncoding == TTextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                               : QStringConverter::Utf16BE);
        return enc.encode(Text);
    }
    case TTextEncoding::Utf8:
        break;
    }
    return Text.toUtf8();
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
    const auto [lo, hi] = RecordsOf(Item);
    if (lo != hi) return FLines[size_t(FByItem[lo])].Kind == TLineKind::Section;
    const QString& name = Item->Name();
    return !Item->Category() && name.startsWith(QLatin1Char('[')) &&
           name.endsWith(QLatin1Char(']'));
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
            (!FChanged.contains(chain[i]) && FEditor->CompareNames(step, was.toString()) == 0))
            name += was;
        else
            name += step;
    }
    return name;
}

QString TLxLayoutDocument::ItemValue(const TLxItemProp* Item) {
    QString value = Item->Value();
    qsizetype n = value.size();
    while (n > 0 && value.at(n - 1).unicode() <= 0x20)
        --n;
    value.truncate(n);
    return value;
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
        // The sub-items of an item that comes back come back with it.
        if (Item->Visible() && Item->ItemCount() > 0)
            LxWalkSubtree(Item, [&](TLxItemProp* Below) {
                if (Below == Item) return true;
                const auto [first, last] = RecordsOf(Below);
                for (size_t i = first; i < last; ++i) {
                    TLine& line = FLines[size_t(FByItem[i])];
                    if (line.Gone || !line.Detached) continue;
                    line.Detached = false;
                    --FGoneCount;
                }
                return true;
            });
        // A new item joins before its constructor made it visible: an item
        // at the address of one that left is a new one, not the one back.
        bool back = false;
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
    if (!Item)
        FAllChanged = true;
    else
        FChanged.insert(Item);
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

void TLxLayoutDocument::Write(const TSink& Sink, const std::function<void()>& Restart) const {
    // Nothing changed: the file as it was.
    if (!FAllChanged && FChanged.isEmpty() && FAdded.isEmpty() && FGoneCount == 0) {
        Sink(FBytes);
        return;
    }
    // Latin-1 text that came to hold a character beyond Latin-1 is written
    // as UTF-8 as a whole, as the runtime writes text: the output starts
    // over when the first such line comes.
    if (WriteLines(Sink, false)) return;
    Restart();
    WriteLines(Sink, true);
}

bool TLxLayoutDocument::WriteLines(const TSink& Sink, bool AsUtf8) const {
    const qint64 n = qint64(FLines.size());
    std::vector<char> recheck(size_t(n), FAllChanged ? 1 : 0);

    // The new lines: the item, the line after which it goes (-1: before the
    // first) and its place in the tree's pre-order among the new ones.
    struct TNew {
        qint64 After;
        const TLxItemProp* Item;
        bool Section;
    };
    std::vector<TNew> added;
    qint64 firstSection = n;
    for (qint64 i = 0; i < n; ++i)
        if (FLines[size_t(i)].Kind == TLineKind::Section) {
            firstSection = i;
            break;
        }
    // Places are counted in halves: line i is at 2i+1, what comes after it
    // and before the next at 2i+2; -1 is no place.
    const qint64 preambleEnd = 2 * (firstSection - 1) + 1 + 1;
    auto sectionEnd = [&](qint64 Header) {
        qint64 last = Header;
        for (qint64 i = Header + 1; i < n && FLines[size_t(i)].Kind != TLineKind::Section; ++i)
            if (FLines[size_t(i)].Kind == TLineKind::Key ||
                FLines[size_t(i)].Kind == TLineKind::Other)
                last = i;
        return 2 * last + 1;
    };

    if (!FChanged.isEmpty() || !FAdded.isEmpty()) {
        struct TFrame {
            const TLxItemProps* Props;
            int Next;
            bool Recheck;
            qint64 OwnerPlace; // the owning item's line, -1 without one
            qint64 Header;     // the section's line, -1 outside sections
            bool Top;
            bool OwnerSection;
            qint64 PrevMax;    // the last place of the siblings so far
            qint64 PrevKeyMax; // the same without sections (top level)
            qint64 SubMax;     // the last place of the owner's subtree
        };
        std::vector<TFrame> stack;
        stack.push_back({FEditor->Items(), 0, false, -1, -1, true, false, -1, -1, -1});
        while (!stack.empty()) {
            TFrame& f = stack.back();
            if (f.Next >= f.Props->Count()) {
                const TFrame done = f;
                stack.pop_back();
                if (stack.empty()) break;
                TFrame& up = stack.back();
                up.PrevMax = std::max(up.PrevMax, done.SubMax);
                if (!done.OwnerSection) up.PrevKeyMax = std::max(up.PrevKeyMax, done.SubMax);
                up.SubMax = std::max(up.SubMax, done.SubMax);
                continue;
            }
            const TLxItemProp* item = f.Props->Items(f.Next++);
            const bool changed = f.Recheck || FChanged.contains(item);
            qint64 place = -1;
            qint64 header = f.Header;
            bool section = false;
            const auto [lo, hi] = RecordsOf(item);
            for (size_t i = lo; i < hi; ++i) {
                const qint64 at = FByItem[i];
                const TLine& line = FLines[size_t(at)];
                if (f.Top && line.Kind == TLineKind::Section) section = true;
                if (line.Gone || line.Detached) continue;
                place = std::max(place, 2 * at + 1);
                if (line.Kind == TLineKind::Section) header = at;
                if (changed) recheck[size_t(at)] = 1;
            }
            if (lo == hi && f.Top) section = IsSection(item);
            if (place < 0 && !item->Category() &&
                (FAdded.contains(item) ||
                 (FChanged.contains(item) && !ItemValue(item).isEmpty())) &&
                !(item->Name().isEmpty() && item->ItemCount() == 0 && ItemValue(item).isEmpty())) {
                qint64 base;
                if (f.Top)
                    base = section ? (f.PrevMax >= 0 ? f.PrevMax : preambleEnd)
                                   : (f.PrevKeyMax >= 0 ? f.PrevKeyMax : preambleEnd);
                else if (f.PrevMax >= 0)
                    base = f.PrevMax;
                else if (f.OwnerPlace >= 0)
                    base = f.OwnerPlace;
                else if (f.Header >= 0)
                    base = sectionEnd(f.Header);
                else
                    base = preambleEnd;
                const qint64 after = (base - 1) >> 1;
                added.push_back({after, item, section});
                place = 2 * after + 2;
            }
            if (item->ItemCount() > 0) {
                stack.push_back({item->Items(), 0, changed, place, section ? header : f.Header,
                                 false, section, -1, -1, place});
            } else {
                f.PrevMax = std::max(f.PrevMax, place);
                if (!section) f.PrevKeyMax = std::max(f.PrevKeyMax, place);
                f.SubMax = std::max(f.SubMax, place);
            }
        }
        std::stable_sort(added.begin(), added.end(),
                         [](const TNew& A, const TNew& B) { return A.After < B.After; });
    }

    // The output, in chunks. A line's end is written when the next line
    // comes (a last line without one gets the common end then) or at the
    // end, where the file keeps or lacks its final line end.
    QByteArray chunk;
    auto flush = [&] {
        if (!chunk.isEmpty()) Sink(chunk);
        chunk.truncate(0);
    };
    bool any = false;
    QByteArrayView owed;
    auto put = [&](QByteArrayView Bytes, QByteArrayView End) {
        if (any) chunk.append(owed.isEmpty() ? LineEndBytes(FCommonEnd) : owed);
        chunk.append(Bytes);
        owed = End;
        any = true;
        if (chunk.size() >= (1 << 16)) flush();
    };
    const bool latin1ToUtf8 = AsUtf8 && FEncoding == TTextEncoding::Latin1;
    QByteArray encoded;
    auto putText = [&](const QString& Text, QByteArrayView End) {
        if (FEncoding == TTextEncoding::Latin1 && !AsUtf8)
            for (QChar c : Text)
                if (c.unicode() > 0xFF) return false;
        encoded = EncodeLine(Text, AsUtf8);
        put(encoded, End);
        return true;
    };
    size_t next = 0;
    auto putAdded = [&](qint64 After) {
        for (; next < added.size() && added[next].After == After; ++next) {
            const TNew& a = added[next];
            QString text;
            if (a.Section) {
                text = a.Item->Name();
                if (!(text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))))
                    text = QLatin1Char('[') + text + QLatin1Char(']');
            } else {
                text = KeyName(a.Item) + QLatin1Char('=') + ItemValue(a.Item);
            }
            if (!putText(text, LineEndBytes(FCommonEnd))) return false;
        }
        return true;
    };

    chunk.append(QByteArrayView(FBytes.constData(), FPrefix));
    if (!putAdded(-1)) return false;
    qint64 offset = 0;
    for (qint64 i = 0; i < n; ++i) {
        const TLine& line = FLines[size_t(i)];
        const qint64 at = offset;
        offset += line.Length + EndUnits(line.End);
        const QByteArrayView end = LineEndBytes(line.End);
        if (line.Item && (line.Gone || line.Detached)) {
            // The line goes.
        } else if (line.Item && recheck[size_t(i)]) {
            const QString text = DecodeLine(at, line.Length);
            const TSpans s = Classify(text);
            QString rewritten;
            bool changed = false;
            const QStringView view(text);
            const QStringView oldName = view.sliced(s.NameStart, s.NameEnd - s.NameStart);
            if (line.Kind == TLineKind::Section) {
                QString name = line.Item->Name();
                if (name != oldName) {
                    changed = true;
                    if (!(name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))))
                        name = QLatin1Char('[') + name + QLatin1Char(']');
                    rewritten = view.first(s.NameStart).toString();
                    rewritten += name;
                    rewritten += view.sliced(s.NameEnd);
                }
            } else {
                const QString name = KeyName(line.Item, oldName);
                const QString value = ItemValue(line.Item);
                const QStringView oldValue = view.sliced(s.ValueStart, s.ValueEnd - s.ValueStart);
                if (name != oldName || value != oldValue) {
                    changed = true;
                    rewritten = view.first(s.NameStart).toString();
                    rewritten += name;
                    if (s.Equals >= 0)
                        rewritten += view.sliced(s.NameEnd, s.ValueStart - s.NameEnd);
                    else if (!value.isEmpty())
                        rewritten += QLatin1Char('=');
                    rewritten += value;
                    rewritten += view.sliced(s.ValueEnd);
                }
            }
            if (changed) {
                if (!putText(rewritten, end)) return false;
            } else if (latin1ToUtf8) {
                put(text.toUtf8(), end);
            } else {
                put(QByteArrayView(FBytes.constData() + FPrefix + at * FUnitSize,
                                   qint64(line.Length) * FUnitSize),
                    end);
            }
        } else if (latin1ToUtf8) {
            encoded = DecodeLine(at, line.Length).toUtf8();
            put(encoded, end);
        } else {
            put(QByteArrayView(FBytes.constData() + FPrefix + at * FUnitSize,
                               qint64(line.Length) * FUnitSize),
                end);
        }
        if (!putAdded(i)) return false;
    }
    if (any && FFinalEnd) chunk.append(owed.isEmpty() ? LineEndBytes(FCommonEnd) : owed);
    // What followed the NUL that ended the text.
    chunk.append(QByteArrayView(FBytes.constData() + FTextEnd, FBytes.size() - FTextEnd));
    flush();
    return true;
}

bool TLxLayoutDocument::NeedsUtf8() const {
    // A dry run of the save in the file's own encoding.
    return FEncoding == TTextEncoding::Latin1 && !WriteLines([](QByteArrayView) {}, false);
}
