#include "itemlisteditor/model/LxNameIndex.h"

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"

#include <algorithm>
#include <iterator>

using namespace LxItemPropsDetail;

namespace {

struct TCodeRange {
    char32_t First;
    char32_t Last;
};

// Letters (after compatibility decomposition and lower case) that the
// comparison equates only with their own case forms and canonical
// equivalents in every locale: the common alphabets, the Brahmic scripts
// (but for the Malayalam dot reph, which equals a chillu letter), Thai and
// Lao, Georgian, Hangul, kana and the unified ideographs. Letters outside
// them (combining-letter look-alikes, archaic and phonetic extensions,
// enclosed forms) may compare equal to letters of other shapes.
constexpr TCodeRange KeyLetters[] = {
    {0x00AA, 0x00AA}, {0x00B5, 0x00B5},   {0x00BA, 0x00BA}, {0x00C0, 0x024F}, {0x0370, 0x03FF},
    {0x0400, 0x052F}, {0x0531, 0x0587},   {0x05D0, 0x05EA}, {0x0620, 0x064A}, {0x066E, 0x06D3},
    {0x0900, 0x0D4D}, {0x0D4F, 0x0DFF},   {0x0E00, 0x0EFF}, {0x10A0, 0x10FF}, {0x1100, 0x11FF},
    {0x1E00, 0x1FFF}, {0x3041, 0x3096},   {0x30A1, 0x30FA}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xAC00, 0xD7A3}, {0x20000, 0x2FFFF},
};

// Marks the comparison treats as accents or as parts of the letters above:
// combining diacritics (not the combining letters after them), Cyrillic,
// Hebrew and Arabic marks, the Brahmic and Thai and Lao signs, and the kana
// voicing marks. The key leaves them out.
constexpr TCodeRange KeyMarks[] = {
    {0x0300, 0x0362}, {0x0483, 0x0489}, {0x0591, 0x05C7}, {0x064B, 0x065F},
    {0x0670, 0x0670}, {0x0900, 0x0DFF}, {0x0E00, 0x0EFF}, {0x3099, 0x309A},
};

// Symbols that may compare equal to letters or to other symbols of other
// shapes: enclosed letters and digits, CJK radicals, enclosed and squared
// CJK forms. The key leaves out every other symbol.
constexpr TCodeRange KeyUnsafeSymbols[] = {
    {0x2460, 0x24FF}, {0x2776, 0x2793}, {0x2E80, 0x2FDF}, {0x3200, 0x33FF}, {0x1F100, 0x1F1FF},
};

template <std::size_t N> bool InRanges(const TCodeRange (&Ranges)[N], char32_t Code) {
    const auto* it = std::upper_bound(std::begin(Ranges), std::end(Ranges), Code,
                                      [](char32_t c, const TCodeRange& r) { return c < r.First; });
    return it != std::begin(Ranges) && Code <= (it - 1)->Last;
}

} // namespace

quint32 LxNameKey(QStringView Name) {
    quint32 hash = 2166136261u;
    auto mixUnit = [&hash](char16_t c) {
        hash ^= c;
        hash *= 16777619u;
    };
    auto mixAscii = [&](char16_t c) {
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) mixUnit(c);
    };
    // A name's own hash never reads as the key of every name.
    auto result = [&hash] { return hash == LxAnyNameKey ? hash + 1 : hash; };
    bool ascii = true;
    for (QChar c : Name)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        for (QChar c : Name)
            mixAscii(c.unicode());
        return result();
    }
    // Equivalent spellings, and forms that differ only in width or style,
    // decompose alike. Beyond ASCII the key keeps the value of every digit
    // (digits of all scripts compare equal to the ASCII ones) and the
    // letters of the table above in simple case folding, with katakana read
    // as hiragana (equal in Japanese order); it leaves out the marks of the
    // table above, modifier letters (the prolonged sound mark, iteration
    // marks), punctuation, symbols but the unsafe ones, blanks, controls and
    // format characters, and the Hangul fillers. A name with any other
    // character (a number that is not a digit, another letter or mark, an
    // unsafe symbol) may compare equal to names of other shapes: it gets the
    // key of every name.
    const QString folded = Name.toString().toLower().normalized(QString::NormalizationForm_KD);
    const qsizetype n = folded.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = folded.at(i).unicode();
        if (c < 0x80) {
            mixAscii(c);
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && folded.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, folded.at(++i).unicode());
        if (const int digit = QChar::digitValue(code); digit >= 0) {
            mixUnit(char16_t(u'0' + digit));
            continue;
        }
        switch (QChar::category(code)) {
        case QChar::Letter_Lowercase:
        case QChar::Letter_Uppercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Other:
            if (code == 0x115F || code == 0x1160 || code == 0x3164 || code == 0xFFA0) continue;
            if (!InRanges(KeyLetters, code)) return LxAnyNameKey;
            if (code >= 0x30A1 && code <= 0x30F6) code -= 0x60;
            code = QChar::toCaseFolded(code);
            if (code < 0x80) {
                mixAscii(char16_t(code));
            } else if (code > 0xFFFF) {
                mixUnit(QChar::highSurrogate(code));
                mixUnit(QChar::lowSurrogate(code));
            } else {
                mixUnit(char16_t(code));
            }
            continue;
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            if (!InRanges(KeyMarks, code)) return LxAnyNameKey;
            continue;
        case QChar::Symbol_Math:
        case QChar::Symbol_Currency:
        case QChar::Symbol_Modifier:
        case QChar::Symbol_Other:
            if (InRanges(KeyUnsafeSymbols, code)) return LxAnyNameKey;
            continue;
        case QChar::Letter_Modifier:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
            continue;
        default:
            return LxAnyNameKey;
        }
    }
    return result();
}

int TLxItemProps::IndexOfName(const QString& Name) const {
    const TLxItemProp* item = FindName(Name, &Name, false);
    return item ? item->Index() : -1;
}

int TLxItemProps::IndexOfCategory(const QString& Name) const {
    const TLxItemProp* item = FindName(Name, &Name, true);
    return item ? item->Index() : -1;
}

TLxItemProp* TLxItemProps::FindName(QStringView Name, const QString* Text,
                                    bool CategoryOnly) const {
    // The comparison takes strings; a step of a path becomes one only when
    // the comparison is asked.
    QString made;
    auto equal = [&](const TLxItemProp* item, bool useKey) {
        if (CategoryOnly && !item->FCategory) return false;
        if (useKey && item->FName.Equals(Name)) return true;
        if (!Text) {
            made = Name.toString();
            Text = &made;
        }
        return CompareNames(*Text, item->FName.ToString()) == 0;
    };
    const int n = Count();
    if (!UsesNameIndex()) {
        for (int i = 0; i < n; ++i)
            if (equal(Items(i), false)) return Items(i);
        return nullptr;
    }
    // Only items with the name's key, or with the key of every name, can
    // compare equal; among those, the first in position order that does is
    // the answer. An identical name compares equal without asking the
    // comparison. A name with the key of every name is compared with all.
    const quint32 key = LxNameKey(Name);
    if (key == LxAnyNameKey) {
        for (int i = 0; i < n; ++i)
            if (equal(Items(i), true)) return Items(i);
        return nullptr;
    }
    if (n <= SmallCollection) {
        for (int i = 0; i < n; ++i) {
            TLxItemProp* item = Items(i);
            if ((item->FNameKey == key || item->FNameKey == LxAnyNameKey) && equal(item, true))
                return item;
        }
        return nullptr;
    }
    if (!FNameIndex) BuildNameIndex();
    FNameIndex->Flush();
    // Each slot is in position order: its first equal item is its answer.
    // The slot gives the item itself: the collection's list of items is not
    // read.
    TLxItemProp* found = nullptr;
    for (const quint32 k : {key, LxAnyNameKey}) {
        if (k == LxAnyNameKey && !FNameIndex->HasAnyKeyed()) break;
        const TLxNameSlot* slot = FNameIndex->Slot(k);
        if (!slot) continue;
        const int size = slot->Size();
        for (int i = 0; i < size; ++i) {
            TLxItemProp* p = slot->At(i);
            if (found && p->Index() > found->Index()) break;
            if (equal(p, true)) {
                found = p;
                break;
            }
        }
    }
    return found;
}

bool TLxItemProps::UsesNameIndex() const {
    // The key stands for the locale-aware comparison only; a derived
    // collection may compare otherwise.
    if (!IsPlainProps(this)) return false;
    TLxItemOwner* editor = Editor();
    return !editor || editor->CompareNamesByLocale();
}

void TLxItemProps::DropNameIndex() const {
    FNameIndex.reset();
    TreeEdited();
}

void TLxItemProps::BuildNameIndex() const {
    FNameIndex = std::make_unique<TLxNameIndex>(Count());
    for (int i = 0; i < Count(); ++i)
        FNameIndex->Link(Items(i));
}

// ================================================================ TLxNameIndex

namespace {

// Entries in use stay at most three quarters of the table.
bool Crowded(quint32 Used, quint32 Size) {
    return Used * 4 > Size * 3;
}

} // namespace

TLxNameIndex::TLxNameIndex(int Reserve) {
    quint32 size = 16;
    int bits = 4;
    while (Crowded(static_cast<quint32>(Reserve), size)) {
        size *= 2;
        ++bits;
    }
    FTable = new TEntry[size];
    FMask = size - 1;
    FShift = 32 - bits;
}

TLxNameIndex::~TLxNameIndex() {
    delete[] FTable;
}

void TLxNameIndex::Add(TLxItemProp* Item) {
    Flush();
    FPending = Item;
}

void TLxNameIndex::Flush() {
    if (TLxItemProp* item = FPending) {
        FPending = nullptr;
        Link(item);
    }
}

TLxNameIndex::TEntry& TLxNameIndex::Place(quint32 Key) {
    if (Crowded(FUsed + 1, FMask + 1)) Grow();
    for (quint32 i = Home(Key);; i = (i + 1) & FMask) {
        TEntry& e = FTable[i];
        if (e.Slot.IsEmpty()) {
            e.Key = Key;
            ++FUsed;
            return e;
        }
        if (e.Key == Key) return e;
    }
}

void TLxNameIndex::Grow() {
    TEntry* old = FTable;
    const quint32 oldSize = FMask + 1;
    FTable = new TEntry[oldSize * 2];
    FMask = oldSize * 2 - 1;
    --FShift;
    for (quint32 j = 0; j < oldSize; ++j) {
        TEntry& e = old[j];
        if (e.Slot.IsEmpty()) continue;
        quint32 i = Home(e.Key);
        while (!FTable[i].Slot.IsEmpty())
            i = (i + 1) & FMask;
        FTable[i].Key = e.Key;
        FTable[i].Slot = std::move(e.Slot);
    }
    delete[] old;
}

void TLxNameIndex::Erase(quint32 I) {
    // The entries after I up to the next free one were placed past I only
    // if their search started at or before I: those move back into the gap.
    quint32 gap = I;
    for (quint32 j = (I + 1) & FMask; !FTable[j].Slot.IsEmpty(); j = (j + 1) & FMask) {
        const quint32 home = Home(FTable[j].Key);
        // Whether home lies cyclically in (gap, j]: then the entry stays.
        const bool stays = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
        if (stays) continue;
        FTable[gap].Key = FTable[j].Key;
        FTable[gap].Slot = std::move(FTable[j].Slot);
        gap = j;
    }
    --FUsed;
}

void TLxNameIndex::Link(TLxItemProp* Item) {
    Flush();
    Place(Item->FNameKey).Slot.Insert(Item);
    if (Item->FNameKey == LxAnyNameKey) ++FAnyKeyed;
}

void TLxNameIndex::Unlink(TLxItemProp* Item) {
    if (Item == FPending) {
        FPending = nullptr;
        return;
    }
    TEntry* e = Find(Item->FNameKey);
    if (!e) return;
    const int size = e->Slot.Size();
    e->Slot.Remove(Item);
    if (Item->FNameKey == LxAnyNameKey) FAnyKeyed -= size - e->Slot.Size();
    if (e->Slot.IsEmpty()) Erase(static_cast<quint32>(e - FTable));
}

// ================================================================= TLxNameSlot

TLxNameSlot::TLxNameSlot(const TLxNameSlot& Other) {
    *this = Other;
}

TLxNameSlot& TLxNameSlot::operator=(const TLxNameSlot& Other) {
    if (this == &Other) return *this;
    TList* copy = Other.IsList() ? new TList(*Other.List()) : nullptr;
    if (IsList()) delete List();
    FBits = copy ? reinterpret_cast<quintptr>(copy) | 1 : Other.FBits;
    return *this;
}

TLxNameSlot::~TLxNameSlot() {
    if (IsList()) delete List();
}

int TLxNameSlot::Size() const {
    if (IsList()) return static_cast<int>(List()->size());
    return FBits ? 1 : 0;
}

TLxItemProp* TLxNameSlot::At(int I) const {
    if (IsList()) return (*List())[I];
    return reinterpret_cast<TLxItemProp*>(FBits);
}

void TLxNameSlot::Insert(TLxItemProp* Item) {
    if (!FBits) {
        FBits = reinterpret_cast<quintptr>(Item);
        return;
    }
    if (!IsList()) {
        auto* list = new TList{reinterpret_cast<TLxItemProp*>(FBits)};
        FBits = reinterpret_cast<quintptr>(list) | 1;
    }
    // Keep position order; a new item is normally the last one, and one at
    // the end of its collection is the last one without a look at the
    // others.
    TList& list = *List();
    if (const TCollection* c = Item->Collection(); c && Item->Index() == c->Count() - 1) {
        list.push_back(Item);
        return;
    }
    auto at = list.end();
    while (at != list.begin() && (*(at - 1))->Index() > Item->Index())
        --at;
    list.insert(at, Item);
}

void TLxNameSlot::Remove(TLxItemProp* Item) {
    if (!IsList()) {
        if (reinterpret_cast<TLxItemProp*>(FBits) == Item) FBits = 0;
        return;
    }
    TList& list = *List();
    // Found by position (the list is in position order), else by a scan.
    auto at = std::lower_bound(list.begin(), list.end(), Item->Index(),
                               [](const TLxItemProp* P, int Index) { return P->Index() < Index; });
    if (at == list.end() || *at != Item) at = std::find(list.begin(), list.end(), Item);
    if (at == list.end()) return;
    list.erase(at);
    if (list.size() == 1) {
        TLxItemProp* last = list.front();
        delete &list;
        FBits = reinterpret_cast<quintptr>(last);
    }
}
