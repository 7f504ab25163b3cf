#include "itemlisteditor/model/LxItemProps.h"

#include "itemlisteditor/model/LxConsts.h"
#include "platform/runtime/RtlConsts.h"

#include <QVarLengthArray>
#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <vector>

namespace {

// Text without trailing characters at or below the blank (blanks, tabs,
// line breaks and other control characters).
QString TrimRight(const QString& S) {
    qsizetype n = S.size();
    while (n > 0 && S.at(n - 1).unicode() <= 0x20)
        --n;
    return S.left(n);
}

QString Trim(const QString& S) {
    qsizetype b = 0;
    const qsizetype e = TrimRight(S).size();
    while (b < e && S.at(b).unicode() <= 0x20)
        ++b;
    return S.mid(b, e - b);
}

// Runs a step on leaving a scope, also when an exception passes.
template <typename F> class TFinally {
public:
    explicit TFinally(F f) : FF(std::move(f)) {}
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;
    ~TFinally() noexcept(false) {
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FF();
            } catch (...) {
                // The exception already passing wins.
            }
        } else {
            FF();
        }
    }

private:
    F FF;
    int FUncaught = std::uncaught_exceptions();
};

QString PathDelimiterOf(const TLxItemOwner* Editor) {
    return Editor ? Editor->PathDelimiter() : QStringLiteral(".");
}

// Cuts the next step of Path from position Start: the text up to the next
// occurrence of the whole Delimiter (an empty one never occurs). Returns
// whether the delimiter occurred; Start then moves past it.
bool NextStep(QStringView Path, const QString& Delimiter, qsizetype& Start, QStringView& Head) {
    const qsizetype p = Delimiter.isEmpty() ? -1 : Path.indexOf(Delimiter, Start);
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

const QString& DefaultCategoryNameText() {
    static const QString text = QString::fromUtf8(LxConsts::SMiscellaneous);
    return text;
}

// Quicksort of positions L to R: Compare(I, J) compares the items at two
// positions, Exchange(I, J) swaps them. The pivot is followed by position.
// The smaller part is sorted by a nested call and the larger one by the
// loop, so the nesting stays logarithmic; the parts are disjoint, so the
// order in which they are sorted does not change the result.
template <typename C, typename X> void QuickSortPositions(int L, int R, C& Compare, X& Exchange) {
    for (;;) {
        int i = L;
        int j = R;
        int p = (L + R) / 2;
        do {
            while (Compare(i, p) < 0)
                ++i;
            while (Compare(j, p) > 0)
                --j;
            if (i <= j) {
                Exchange(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            if (L < j) QuickSortPositions(L, j, Compare, Exchange);
            if (i >= R) return;
            L = i;
        } else {
            if (i < R) QuickSortPositions(i, R, Compare, Exchange);
            if (L >= j) return;
            R = j;
        }
    }
}

// Set by the plain item factory for the constructor it calls: the item is
// of this very class, whatever its constructor can tell.
thread_local bool GMakingPlainItem = false;

const TFont& DefaultFont() {
    static const TFont font;
    return font;
}

bool IsPlainItem(const TLxItemProp* Item) {
    return typeid(*Item) == typeid(TLxItemProp);
}

bool IsPlainProps(const TLxItemProps* Props) {
    return typeid(*Props) == typeid(TLxItemProps);
}

} // namespace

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

int LxCompareNames(const QString& S1, const QString& S2, bool CaseSensitive) {
    if (CaseSensitive) return QString::localeAwareCompare(S1, S2);
    return QString::localeAwareCompare(S1.toLower(), S2.toLower());
}

// ==================================================== TLxItemPropValueStrings

TLxItemPropValueStrings::TLxItemPropValueStrings(TLxItemProp* Item) : FItem(Item) {}

int TLxItemPropValueStrings::ValueCount() const {
    TLxItemOwner* editor = FItem ? FItem->Editor() : nullptr;
    return editor ? editor->GetLogical(TLxLogicalValue::lvColCount) - 1 : 1;
}

void TLxItemPropValueStrings::Fit() {
    const int wanted = ValueCount();
    const bool saved = FSuppressChanges;
    FSuppressChanges = true;
    TFinally restore([&] { FSuppressChanges = saved; });
    while (Count() < wanted)
        TStringList::Add(QString());
    while (Count() > wanted && Count() > 0)
        TStringList::Delete(Count() - 1);
}

QString TLxItemPropValueStrings::Get(int Index) const {
    if (FItem && FItem->Editor()) {
        const int wanted = ValueCount();
        // Reading a cell of the grid fits the list to the grid; a read
        // beyond the grid's columns leaves it as it is.
        if (Index < wanted && Count() != wanted) const_cast<TLxItemPropValueStrings*>(this)->Fit();
    }
    return TStringList::Get(Index);
}

void TLxItemPropValueStrings::Put(int Index, const QString& S) {
    if (Get(Index) == S) return;
    TStringList::Put(Index, S);
}

QString TLxItemPropValueStrings::Text() const {
    QString result;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        result += TStringList::Get(i);
        result += QLatin1String("\r\n");
    }
    return result;
}

QStringList TLxItemPropValueStrings::Lines() const {
    QStringList result;
    result.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        result.append(TStringList::Get(i));
    return result;
}

void TLxItemPropValueStrings::Assign(const TPersistent* Source) {
    auto src = dynamic_cast<const TLxItemPropValueStrings*>(Source);
    if (!src) {
        TStringList::Assign(Source);
        return;
    }
    if (src == this) return;
    BeginUpdate();
    TFinally end([&] { EndUpdate(); });
    Clear();
    for (int i = 0; i < src->Count(); ++i)
        TStringList::Add(src->TStringList::Get(i));
}

void TLxItemPropValueStrings::Changing() {
    if (!FSuppressChanges) TStringList::Changing();
}

void TLxItemPropValueStrings::Changed() {
    if (FSuppressChanges) return;
    if (UpdateCount() == 0 && FItem) FItem->ValuesChanged();
    TStringList::Changed();
}

// ================================================================ TLxItemProp

TCollectionItem* TLxItemProp::CreateItem(TCollection* Collection) {
    auto props = dynamic_cast<TLxItemProps*>(Collection);
    if (Collection && !props)
        throw EInvalidOperation(QStringLiteral("TLxItemProp needs a TLxItemProps collection"));
    // Items of this class made here may leave fonts equal to their
    // parent's unmade (see FontValue).
    GMakingPlainItem = true;
    try {
        return new TLxItemProp(props);
    } catch (...) {
        GMakingPlainItem = false;
        throw;
    }
}

TLxItemProp::TLxItemProp(TLxItemProps* Collection) : FValue() {
    const bool plain = GMakingPlainItem;
    GMakingPlainItem = false;
    static const quint32 emptyKey = LxNameKey(QStringView());
    FNameKey = emptyKey;
    TLxItemOwner* editor = Collection ? Collection->Editor() : nullptr;
    TLxItemProp* ownerItem = Collection ? Collection->OwnerItem() : nullptr;

    // 1. The sub-item collection. A plain item makes it on first use, unless
    // its collection is sorted: a new sorted sub-collection reports.
    if (!plain || (Collection && Collection->Sorted()))
        FItems.reset(editor ? editor->CreateItems(this) : CreateItems());

    // 2, 3. Fonts from the owning item or the editor. A font equal to what
    // it follows is made only when needed: under an item of its own kind,
    // or at the top while the editor's font is the one its top-level items
    // were made with.
    FParentFont = true;
    FParentValueFont = true;
    bool followFont = plain;
    bool followValueFont = plain;
    if (plain && !ownerItem && editor && Collection) {
        auto& top = Collection->FTopFont;
        auto& topValue = Collection->FTopValueFont;
        if (!top) (top = std::make_unique<TFont>())->Assign(editor->Font());
        if (!topValue) (topValue = std::make_unique<TFont>())->Assign(editor->ValueFont());
        followFont = top->SameAs(*editor->Font());
        followValueFont = topValue->SameAs(*editor->ValueFont());
    } else if (ownerItem && ownerItem->FCategory) {
        followFont = false;
    }
    if (!followFont)
        MakeOwnFont(false, ownerItem ? ownerItem->Font() : editor ? editor->Font() : nullptr);
    if (!followValueFont)
        MakeOwnFont(true, ownerItem ? ownerItem->ValueFont() : editor ? editor->ValueFont() : nullptr);

    // 4, 5. Enabled; join the collection (no value and no row yet).
    FEnabled = true;
    if (Collection) TCollectionItem::SetCollection(Collection);

    // 6. The value (its list is made when first asked for).
    FValuesReady = true;

    // 7. Sub-items follow the collection's name order.
    if (Collection && FItems) FItems->SetSorted(Collection->Sorted());

    // 8, 9. Plain editing; the item becomes visible and gets its row.
    FReadOnly = false;
    FEditStyle = static_cast<quint8>(TEditStyle::esSimple);
    SetVisible(true);
    FConstructing = false;
}

TLxItemProp::~TLxItemProp() {
    // Rows go while the item is whole.
    try {
        SetVisible(false);
    } catch (...) {
    }
    // The subtree, last to first, each child leaving through ChildNotify.
    if (FItems && IsPlainProps(FItems.get()))
        DestroySubtree();
    else if (FItems)
        FItems->DestroyItems();
    // Leave the collection while the item is still whole, then release
    // what it owns.
    TCollectionItem::SetCollection(nullptr);
    FItems.reset();
    if (FExtra) {
        FExtra->PickList.reset();
        FExtra->Font.reset();
        FExtra->ValueFont.reset();
        FExtra->Values.reset();
    }
    FExtra.reset();
    if (!FValueShort) FValue.~QString();
}

TLxItemProp::TExtra* TLxItemProp::Extra() const {
    if (!FExtra) FExtra = std::make_unique<TExtra>();
    return FExtra.get();
}

const QString& TLxItemProp::EmptyText() {
    static const QString empty;
    return empty;
}

TLxItemPropValueStrings* TLxItemProp::MakeValues() const {
    // The list takes the plain value as its one string, without reports:
    // nothing changes for anybody looking.
    auto list = std::make_unique<TLxItemPropValueStrings>(const_cast<TLxItemProp*>(this));
    if (!PlainValueIsEmpty()) {
        list->SetSuppressChanges(true);
        list->TStringList::Add(PlainValue());
        list->SetSuppressChanges(false);
    }
    TExtra* extra = Extra();
    extra->Values = std::move(list);
    const_cast<TLxItemProp*>(this)->SetPlainValue(QString());
    return extra->Values.get();
}

QString TLxItemProp::ValueText() const {
    if (FExtra && FExtra->Values) return FExtra->Values->Text();
    if (PlainValueIsEmpty()) return QString();
    return PlainValue() + QLatin1String("\r\n");
}

QString TLxItemProp::PlainValue() const {
    if (FValueShort) return QString::fromLatin1(FShortValue.Chars, FShortValue.Length);
    return FValue;
}

void TLxItemProp::SetPlainValue(QStringView Value, const QString* Text) {
    bool fits = Value.size() <= ShortValueSize;
    for (qsizetype i = 0; fits && i < Value.size(); ++i)
        fits = Value.at(i).unicode() <= 0xFF;
    if (!fits) {
        QString text = Text ? *Text : Value.toString();
        if (FValueShort) {
            new (&FValue) QString(std::move(text));
            FValueShort = false;
        } else {
            FValue = std::move(text);
        }
        return;
    }
    if (!FValueShort) {
        FValue.~QString();
        FValueShort = true;
    }
    for (qsizetype i = 0; i < Value.size(); ++i)
        FShortValue.Chars[i] = static_cast<char>(Value.at(i).unicode());
    FShortValue.Length = static_cast<quint8>(Value.size());
}

bool TLxItemProp::PlainValueEquals(QStringView Value) const {
    if (!FValueShort) return FValue == Value;
    return QLatin1StringView(FShortValue.Chars, FShortValue.Length) == Value;
}

void TLxItemProp::AppendPlainValue(QString& Line) const {
    if (FValueShort)
        Line += QLatin1StringView(FShortValue.Chars, FShortValue.Length);
    else
        Line += FValue;
}

TLxItemProps* TLxItemProp::CreateItems() {
    return new TLxItemProps(this);
}

void TLxItemProp::SetCollection(TCollection* Value) {
    if (Value && !dynamic_cast<TLxItemProps*>(Value))
        throw EInvalidOperation(QStringLiteral("TLxItemProp needs a TLxItemProps collection"));
    // An item put below itself would cut its subtree off the tree in a loop.
    if (auto* props = static_cast<TLxItemProps*>(Value))
        for (const TLxItemProp* p = props->OwnerItem(); p; p = p->ParentItem())
            if (p == this)
                throw EInvalidOperation(QStringLiteral("An item cannot be moved into its own subtree"));
    // Elsewhere the fonts would follow another item: they keep their values.
    if (Value != TCollectionItem::Collection()) {
        MakeFont(false);
        MakeFont(true);
    }
    TCollectionItem::SetCollection(Value);
}

void TLxItemProp::SetIndex(int Value) {
    if (TLxItemProps* c = Collection(); c && Value != Index()) {
        // A bad position is refused before anything changes.
        if (Value < 0 || Value >= c->Count()) throw EListError::IndexError(Value);
        // The name index keeps its chains in position order.
        c->DropNameIndex();
    }
    TCollectionItem::SetIndex(Value);
}

void TLxItemProp::DestroySubtree() {
    if (ItemCount() == 0) return;
    // The same order as nested destructors: an item's rows go first (Visible
    // False), then its subtree from the last child, then the item leaves.
    // Every collection being emptied holds its update counter meanwhile, so
    // only notifications go out, as in the collection's DestroyItems. Name
    // indexes go at once instead of item by item.
    FItems->DropNameIndex();
    FItems->TCollection::BeginUpdate();
    TLxItemProp* node = this;
    for (;;) {
        TLxItemProps* items = node->FItems.get();
        if (items->Count() > 0) {
            TLxItemProp* child = items->Items(items->Count() - 1);
            if (child->ItemCount() == 0 || !IsPlainItem(child) ||
                !IsPlainProps(child->FItems.get())) {
                delete child;
                continue;
            }
            try {
                child->SetVisible(false);
            } catch (...) {
            }
            child->FItems->DropNameIndex();
            child->FItems->TCollection::BeginUpdate();
            node = child;
            continue;
        }
        items->FSilent = true;
        items->TCollection::EndUpdate();
        items->FSilent = false;
        if (node == this) return;
        TLxItemProp* parent = items == FItems.get() ? this : node->ParentItem();
        delete node;
        node = parent;
    }
}

TLxItemProps* TLxItemProp::Collection() const {
    return static_cast<TLxItemProps*>(TCollectionItem::Collection());
}

// ------------------------------------------------------------- navigation

TLxItemOwner* TLxItemProp::Editor() const {
    TLxItemProps* c = Collection();
    return c ? c->Editor() : nullptr;
}

TLxItemProp* TLxItemProp::ParentItem() const {
    TLxItemProps* c = Collection();
    return c ? c->OwnerItem() : nullptr;
}

int TLxItemProp::Level() const {
    int level = 0;
    for (TLxItemProp* p = ParentItem(); p; p = p->ParentItem())
        ++level;
    return level;
}

QString TLxItemProp::GetFullName() const {
    // The names of plain items are joined here. An ancestor of a class of
    // its own may name itself otherwise: its full name is asked for, and
    // the names below it are joined on.
    std::vector<const TLxItemProp*> chain;
    const TLxItemProp* namedAbove = nullptr;
    for (const TLxItemProp* p = this; p;) {
        chain.push_back(p);
        const TLxItemProp* parent = p->ParentItem();
        if (parent && !IsPlainItem(parent)) {
            namedAbove = parent;
            break;
        }
        p = parent;
    }
    if (!namedAbove && chain.size() == 1) return FName;
    const QString delimiter = PathDelimiterOf(Editor());
    QString result;
    if (namedAbove) result = namedAbove->GetFullName();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (namedAbove || it != chain.rbegin()) result += delimiter;
        result += (*it)->FName;
    }
    return result;
}

int TLxItemProp::AbsoluteIndex() const {
    TLxItemOwner* editor = Editor();
    return editor ? editor->IndexOfAllItem(this) : -1;
}

int TLxItemProp::RowIndex() const {
    TLxItemOwner* editor = Editor();
    return editor ? editor->IndexOfVisibleItem(this) : -1;
}

int TLxItemProp::DescendantCount() const {
    if (!FCountStale) return FDescendantCount;
    // Recount the stale part of the subtree (post-order, explicit stack);
    // a child that is leaving its collection no longer counts.
    struct Frame {
        const TLxItemProp* Item;
        int Next;
        int Sum;
    };
    std::vector<Frame> stack{{this, 0, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.Next >= f.Item->ItemCount()) {
            const int sum = f.Sum;
            f.Item->FDescendantCount = sum;
            f.Item->FCountStale = false;
            stack.pop_back();
            if (!stack.empty()) stack.back().Sum += 1 + sum;
            continue;
        }
        const TLxItemProp* child = f.Item->FItems->Items(f.Next++);
        if (child->FLeaving) continue;
        if (child->FCountStale)
            stack.push_back({child, 0, 0});
        else
            f.Sum += 1 + child->FDescendantCount;
    }
    return FDescendantCount;
}

int TLxItemProp::SubRowCount() const {
    if (FSubRowCount >= 0) return FSubRowCount;
    // Post-order walk with an explicit stack: deep trees need no deep calls.
    struct Frame {
        const TLxItemProp* Item;
        int Next;
        int Sum;
    };
    std::vector<Frame> stack{{this, 0, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const TLxItemProp* item = f.Item;
        const bool open = item->FVisible && item->Expanded();
        if (!open || f.Next >= item->ItemCount()) {
            const int rows = open ? f.Sum : 0;
            item->FSubRowCount = rows;
            stack.pop_back();
            if (!stack.empty()) stack.back().Sum += rows + 1;
            continue;
        }
        const TLxItemProp* child = item->FItems->Items(f.Next++);
        if (!child->CanShow()) continue;
        if (child->FSubRowCount >= 0)
            f.Sum += child->FSubRowCount + 1;
        else
            stack.push_back({child, 0, 0});
    }
    return FSubRowCount;
}

bool TLxItemProp::HasChildren() const {
    return ItemCount() > 0;
}

bool TLxItemProp::HasShownChildren() const {
    for (int i = 0; i < ItemCount(); ++i)
        if (FItems->Items(i)->CanShow()) return true;
    return false;
}

bool TLxItemProp::CanShow() const {
    if (!Visible()) return false;
    TLxItemOwner* editor = Editor();
    return !editor || editor->DisplayOptions().Contains(TILEDisplayOption::doShowReadOnly) ||
           !ReadOnly() || FCategory;
}

bool TLxItemProp::IsRowVisible() const {
    if (!CanShow()) return false;
    for (const TLxItemProp* p = ParentItem(); p; p = p->ParentItem())
        if (!p->Expanded() || !p->CanShow()) return false;
    return true;
}

bool TLxItemProp::IsValueEmpty() const {
    if (FExtra && FExtra->Values) return Trim(FExtra->Values->Text()).isEmpty();
    // Nothing but blanks and control characters.
    for (QChar c : PlainValue())
        if (c.unicode() > 0x20) return false;
    return true;
}

QString TLxItemProp::GetDisplayName() const {
    return FName + QLatin1Char('=') + TrimRight(ValueText());
}

// ------------------------------------------------------------ name, value

void TLxItemProp::SetName(const QString& Value) {
    if (Value == FName) return;
    if (TLxItemProps* c = Collection()) {
        bool raise = true;
        TLxItemOwner* editor = c->Editor();
        // Only a sibling other than this item makes the name taken; the
        // lookup is needed only when names must be unique.
        if (editor && editor->PropertyOptions().Contains(TILEPropOption::propUnique) &&
            !Value.isEmpty())
            raise = c->IndexOfName(Value) != Index();
        c->CheckUniqueName(Value, raise);
    }
    BeforeChange();
    Reposition(Value);
    StoreName(Value);
    TLxItemOwner* editor = Editor();
    if (editor && IsRowVisible()) editor->InvalidateAll();
    ReportChange();
}

// Whether the item's editor has its current cell in a value column of this
// item; Column then is that logical column.
static bool CurrentValueColumn(const TLxItemProp* Item, int& Column) {
    TLxItemOwner* editor = Item->Editor();
    if (!editor || editor->CurrentItem() != Item) return false;
    Column = editor->GetLogical(TLxLogicalValue::lvCol);
    return Column >= 1;
}

QString TLxItemProp::Value() const {
    int col = 0;
    if (CurrentValueColumn(this, col)) return Values()->Get(col - 1);
    if (!(FExtra && FExtra->Values)) return TrimRight(PlainValue());
    return TrimRight(FExtra->Values->Text());
}

void TLxItemProp::SetValue(const QString& Value) {
    int col = 0;
    if (CurrentValueColumn(this, col)) {
        Values()->Put(col - 1, Value);
        return;
    }
    SetValueText(Value);
}

void TLxItemProp::SetValueView(QStringView Value, const QString* Text) {
    if (Text || (FExtra && FExtra->Values) || Value.contains(QLatin1Char('\r')) ||
        Value.contains(QLatin1Char('\n'))) {
        SetValueText(Text ? *Text : Value.toString());
        return;
    }
    // What SetValueText does with a plain one-line value.
    if (PlainValueEquals(Value)) return;
    SetPlainValue(Value);
    ValuesChanged();
}

void TLxItemProp::SetValueText(const QString& Value) {
    // Setting the same lines again reports nothing. Without a value list
    // the item holds one line or none itself; a change then reports what
    // the list reports when its update bracket closes (ValuesChanged).
    TLxItemPropValueStrings* list = FExtra ? FExtra->Values.get() : nullptr;
    const bool oneLine = !Value.contains(QLatin1Char('\r')) && !Value.contains(QLatin1Char('\n'));
    if (!oneLine) {
        const QStringList lines = TStrings::SplitLines(Value);
        if (!list) {
            if (PlainValueIsEmpty() ? lines.isEmpty() : lines == QStringList{PlainValue()}) return;
            if (lines.size() == 1 && !lines.front().isEmpty()) {
                SetPlainValue(lines.front(), &lines.front());
                ValuesChanged();
                return;
            }
            list = Values();
        } else if (lines == list->Lines()) {
            return;
        }
        list->SetText(Value);
        return;
    }
    if (!list) {
        if (PlainValueEquals(Value)) return;
        SetPlainValue(Value, &Value);
        ValuesChanged();
        return;
    }
    // One line (or none): the same steps as setting the text, without
    // splitting it.
    const int count = list->Count();
    if (Value.isEmpty() ? count == 0 : count == 1 && list->TStringList::Get(0) == Value) return;
    list->BeginUpdate();
    try {
        list->Clear();
        if (!Value.isEmpty()) list->Add(Value);
    } catch (...) {
        list->EndUpdate();
        throw;
    }
    list->EndUpdate();
}

void TLxItemProp::SetValues(const TStrings* Lines) {
    Values()->Assign(Lines);
}

void TLxItemProp::SetItems(const TLxItemProps* Source) {
    Items()->Assign(Source);
}

void TLxItemProp::SetHint(const QString& Value) {
    if (Value == Hint()) return;
    Extra()->Hint = Value;
    ReportChange();
}

void TLxItemProp::ValuesChanged() {
    ReportChange();
}

void TLxItemProp::AssignValues(const TLxItemProp* Source) {
    const TLxItemPropValueStrings* from = Source->FExtra ? Source->FExtra->Values.get() : nullptr;
    if (!from && !(FExtra && FExtra->Values)) {
        // Both plain: the copy reports as the list's copy does, once, also
        // when nothing changed.
        const QString value = Source->PlainValue();
        SetPlainValue(value, &value);
        ValuesChanged();
        return;
    }
    TLxItemPropValueStrings* list = Values();
    if (from) {
        list->Assign(from);
        return;
    }
    list->BeginUpdate();
    try {
        list->Clear();
        if (!Source->PlainValueIsEmpty()) list->TStringList::Add(Source->PlainValue());
    } catch (...) {
        list->EndUpdate();
        throw;
    }
    list->EndUpdate();
}

// ------------------------------------------------------------------ states

void TLxItemProp::ShowStateChangedIf(bool Before) {
    if (CanShow() != Before) ShowStateChanged();
}

void TLxItemProp::SetReadOnly(bool Value) {
    if (Value == ReadOnly()) return;
    FReadOnly = Value;
    TLxItemOwner* editor = Editor();
    if (editor && !editor->DisplayOptions().Contains(TILEDisplayOption::doShowReadOnly))
        ShowStateChanged();
    ReportChange();
}

void TLxItemProp::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    ShowStateChanged();
}

void TLxItemProp::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    // A disabled item reads as read-only, which may take away its row.
    const bool shown = CanShow();
    FEnabled = Value;
    ShowStateChangedIf(shown);
    TLxItemOwner* editor = Editor();
    if (editor && IsRowVisible()) editor->InvalidateItem(this);
    ReportChange();
}

void TLxItemProp::SetCategory(bool Value) {
    if (Value == FCategory) return;
    // Fonts that follow this item or that this item follows assume the
    // same kind on both sides; they keep their values as they are.
    for (int i = 0; i < ItemCount(); ++i)
        FItems->Items(i)->MakeFont(false);
    MakeFont(false);
    // Category items stay shown when read-only.
    const bool shown = CanShow();
    FCategory = Value;
    if (!Value && FDefaultCategory) SetDefaultCategory(false);
    InheritFont(nullptr);
    ShowStateChangedIf(shown);
    ReportChange();
}

void TLxItemProp::SetDefaultCategory(bool Value) {
    if (Value == FDefaultCategory) return;
    FDefaultCategory = Value;
    if (Value && !FCategory) SetCategory(true);
    if (TLxItemProps* c = Collection()) c->DefaultCategoryChanged(this);
}

// --------------------------------------------------------------- expansion

bool TLxItemProp::Expanded() const {
    return FExpanded && HasChildren();
}

void TLxItemProp::SetExpanded(bool Value) {
    if (Value == Expanded()) return;
    if (Value)
        Expand();
    else
        Collapse();
}

void TLxItemProp::Expand() {
    if (Expanded()) return;
    FExpanded = true;
    if (Expanded()) ShowStateChanged();
}

void TLxItemProp::Collapse() {
    if (!Expanded()) return;
    FExpanded = false;
    ShowStateChanged();
}

void TLxItemProp::ExpandAll() {
    SetExpandedAll(true);
}

void TLxItemProp::CollapseAll() {
    SetExpandedAll(false);
}

void TLxItemProp::SetExpandedAll(bool Value) {
    // Each item: its collection's update bracket opens, the flag is set, the
    // children follow in order, the bracket closes and the item's rows are
    // re-synced. An explicit stack stands in for nested calls; items of a
    // derived class run their own (virtual) ExpandAll or CollapseAll.
    struct Frame {
        TLxItemProp* Item;
        int Next;
    };
    std::vector<Frame> stack;
    auto open = [&](TLxItemProp* item) {
        if (item->FItems)
            item->FItems->BeginUpdate();
        else
            item->UnmadeItemsChanging();
        stack.push_back({item, 0});
        item->FExpanded = Value;
    };
    auto close = [&] {
        TLxItemProp* item = stack.back().Item;
        stack.pop_back();
        if (item->FItems)
            item->FItems->EndUpdate();
        else
            item->UnmadeItemsChanged();
        item->ShowStateChanged();
    };
    try {
        open(this);
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.Next >= f.Item->ItemCount()) {
                close();
                continue;
            }
            TLxItemProp* child = f.Item->FItems->Items(f.Next++);
            if (!IsPlainItem(child)) {
                if (Value)
                    child->ExpandAll();
                else
                    child->CollapseAll();
                continue;
            }
            open(child);
        }
    } catch (...) {
        // As nested calls unwind: every open level still closes; the first
        // exception is the one that passes.
        while (!stack.empty()) {
            try {
                close();
            } catch (...) {
            }
        }
        throw;
    }
}

// ----------------------------------------------------------------- editing

void TLxItemProp::SetEditStyle(TEditStyle Value) {
    if (Value == EditStyle()) return;
    FEditStyle = static_cast<quint8>(Value);
    ReportChange();
}

void TLxItemProp::SetEditMask(const QString& Value) {
    if (Value == EditMask()) return;
    Extra()->EditMask = Value;
    ReportChange();
}

void TLxItemProp::SetExpressionMask(bool Value) {
    if (Value == FExpressionMask) return;
    FExpressionMask = Value;
    ReportChange();
}

TStringList* TLxItemProp::GetPickList() {
    auto& list = Extra()->PickList;
    if (!list) {
        list = std::make_unique<TStringList>();
        list->OnChange = [this](TObject*) { PickListChanged(); };
    }
    return list.get();
}

void TLxItemProp::SetPickList(const TStrings* Lines) {
    GetPickList()->Assign(Lines);
}

bool TLxItemProp::HasPickList() const {
    return FExtra && FExtra->PickList && FExtra->PickList->Count() > 0;
}

void TLxItemProp::PickListChanged() {
    const bool lines = HasPickList();
    if (EditStyle() == TEditStyle::esSimple && lines)
        SetEditStyle(TEditStyle::esPickList);
    else if (EditStyle() == TEditStyle::esPickList && !lines)
        SetEditStyle(TEditStyle::esSimple);
}

void TLxItemProp::SetData(TObject* Value) {
    if (Value == Data()) return;
    Extra()->Data = Value;
    ReportChange();
}

// ------------------------------------------------------------------- fonts

TFont* TLxItemProp::GetFont() const {
    MakeFont(false);
    return OwnFont(false);
}

TFont* TLxItemProp::GetValueFont() const {
    MakeFont(true);
    return OwnFont(true);
}

const TFont& TLxItemProp::FontValue(bool Value) const {
    for (const TLxItemProp* item = this;;) {
        if (const TFont* own = item->OwnFont(Value)) return *own;
        const TLxItemProps* c = item->Collection();
        if (c && c->FOwnerItem) {
            const TLxItemProp* parent = c->FOwnerItem;
            if (!IsPlainItem(parent)) return Value ? *parent->ValueFont() : *parent->Font();
            item = parent;
            continue;
        }
        if (c) {
            const TFont* top = Value ? c->FTopValueFont.get() : c->FTopFont.get();
            if (top) return *top;
        }
        return DefaultFont();
    }
}

void TLxItemProp::MakeFont(bool Value) const {
    if (OwnFont(Value)) return;
    MakeOwnFont(Value, &FontValue(Value));
}

void TLxItemProp::MakeOwnFont(bool Value, const TFont* Source) const {
    auto font = std::make_unique<TFont>();
    if (Source) font->Assign(Source);
    auto* self = const_cast<TLxItemProp*>(this);
    font->OnChange = [self, Value](TObject*) { self->ItemFontChanged(self->OwnFont(Value)); };
    TExtra* extra = Extra();
    (Value ? extra->ValueFont : extra->Font) = std::move(font);
}

void TLxItemProp::AssignFont(bool Value, const TFont& Source) {
    // Copying equal attributes changes nothing, made or not.
    if (!OwnFont(Value) && FontValue(Value).SameAs(Source)) return;
    MakeFont(Value);
    OwnFont(Value)->Assign(&Source);
}

void TLxItemProp::SetFont(const TFont* Value) {
    AssignFont(false, *Value);
}

void TLxItemProp::SetValueFont(const TFont* Value) {
    AssignFont(true, *Value);
}

TFont* TLxItemProp::GetValueColumnFont(int) const {
    return ValueFont();
}

void TLxItemProp::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    if (!Value) MakeFont(false);
    FParentFont = Value;
    if (Value) InheritFont(ParentItem());
}

void TLxItemProp::SetParentValueFont(bool Value) {
    if (Value == FParentValueFont) return;
    if (!Value) MakeFont(true);
    FParentValueFont = Value;
    if (Value) InheritValueFont();
}

void TLxItemProp::ItemFontChanged(TFont* F) {
    if (!F) return;
    if (F == OwnFont(false))
        FollowFont(false);
    else if (F == OwnFont(true))
        FollowFont(true);
}

void TLxItemProp::FollowFont(bool Value) {
    // The item's font changed (or, unmade, the font it follows did): it no
    // longer counts as following while its children take the change, then
    // it repaints and reports. Unmade children follow by themselves (they
    // are of the plain class); an explicit stack stands in for the nested
    // calls, so a long chain of them needs no deep stack.
    struct Frame {
        TLxItemProp* Item;
        int Next;
    };
    auto begin = [Value](TLxItemProp* item) {
        if (Value)
            item->FParentValueFont = false;
        else
            item->FParentFont = false;
    };
    auto end = [Value](TLxItemProp* item) {
        TLxItemOwner* editor = item->Editor();
        if (editor && item->IsRowVisible()) editor->InvalidateItem(item);
        item->ReportChange();
        // An unmade font follows again at once, as after an inherited change.
        if (!Value && !item->OwnFont(false)) item->FParentFont = true;
        if (Value && !item->OwnFont(true)) item->FParentValueFont = true;
    };
    std::vector<Frame> stack{{this, 0}};
    begin(this);
    while (!stack.empty()) {
        Frame& f = stack.back();
        TLxItemProp* item = f.Item;
        if (f.Next >= item->ItemCount()) {
            stack.pop_back();
            end(item);
            continue;
        }
        TLxItemProp* child = item->FItems->Items(f.Next++);
        const bool follows = Value ? !child->OwnFont(true)
                                   : !child->OwnFont(false) && child->FCategory == item->FCategory;
        if (follows) {
            begin(child);
            stack.push_back({child, 0});
        } else if (Value) {
            child->InheritValueFont();
        } else {
            child->InheritFont(item);
        }
    }
}

void TLxItemProp::InheritFont(TLxItemProp* Source) {
    if (!FParentFont) return;
    if (!OwnFont(false)) {
        // An unmade top-level font follows the editor's font as the item was
        // made with it: an unchanged editor font changes nothing.
        TLxItemOwner* editor = Source ? nullptr : Editor();
        if (editor && !ParentItem() && !FCategory && FontValue(false).SameAs(*editor->Font())) return;
        MakeFont(false);
    }
    if (Source) {
        if (Source->Category() == FCategory)
            OwnFont(false)->Assign(IsPlainItem(Source) ? &Source->FontValue(false) : Source->Font());
        else
            // The source's font passes over this item to its own kind below.
            for (int i = 0; i < ItemCount(); ++i)
                FItems->Items(i)->InheritFont(Source);
    } else if (TLxItemOwner* editor = Editor()) {
        OwnFont(false)->Assign(FCategory ? editor->CategoryFont() : editor->Font());
    }
    FParentFont = true;
}

void TLxItemProp::InheritValueFont() {
    if (!FParentValueFont) return;
    TLxItemProp* parent = ParentItem();
    if (!OwnFont(true)) {
        TLxItemOwner* editor = parent ? nullptr : Editor();
        if (editor && FontValue(true).SameAs(*editor->ValueFont())) return;
        MakeFont(true);
    }
    if (parent)
        OwnFont(true)->Assign(IsPlainItem(parent) ? &parent->FontValue(true) : parent->ValueFont());
    else if (TLxItemOwner* editor = Editor())
        OwnFont(true)->Assign(editor->ValueFont());
    FParentValueFont = true;
}

// ------------------------------------------------------- events, copying

void TLxItemProp::Validate() {
    TLxItemOwner* editor = Editor();
    if (OnValidate) {
        OnValidate(editor ? editor->Object() : nullptr, this,
                   editor ? editor->GetLogical(TLxLogicalValue::lvCol) : 0);
    } else if (editor && editor->OnValidateHandler()) {
        editor->OnValidateHandler()(editor->Object(), this, 1);
    }
}

void TLxItemProp::AssignEvents(const TPersistent* Source) {
    auto src = dynamic_cast<const TLxItemProp*>(Source);
    if (!src) return;
    OnEditButtonClick = src->OnEditButtonClick;
    OnGetPickList = src->OnGetPickList;
    OnValidate = src->OnValidate;
}

void TLxItemProp::Assign(const TPersistent* Source) {
    auto src = dynamic_cast<const TLxItemProp*>(Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (src == this) return;
    // Flags stored directly below may change whether the item has a row.
    const bool shown = CanShow();
    const bool expanded = Expanded();
    FCategory = src->FCategory;
    SetDefaultCategory(src->FDefaultCategory);
    StoreName(src->FName);
    if (FExtra || !src->Hint().isEmpty()) Extra()->Hint = src->Hint();
    FReadOnly = src->ReadOnly();
    SetEditStyle(src->EditStyle());
    SetEditMask(src->EditMask());
    if (src->FExtra && src->FExtra->PickList)
        GetPickList()->Assign(src->FExtra->PickList.get());
    else if (FExtra && FExtra->PickList)
        FExtra->PickList->Clear();
    SetExpressionMask(src->FExpressionMask);
    FExpanded = src->Expanded();
    SetData(src->Data());
    SetTag(src->Tag());
    SetParentFont(src->FParentFont);
    AssignFont(false, IsPlainItem(src) ? src->FontValue(false) : *src->Font());
    SetParentValueFont(src->FParentValueFont);
    AssignFont(true, IsPlainItem(src) ? src->FontValue(true) : *src->ValueFont());
    AssignValues(src);
    SetVisible(src->Visible());
    if (!FItems && !src->FItems) {
        // Copying one empty collection into another: its update bracket
        // opens and closes, and the sorted flag is copied.
        UnmadeItemsChanging();
        FItemsSorted = src->FItemsSorted;
        UnmadeItemsChanged();
    } else {
        Items()->Assign(src->Items());
    }
    if (CanShow() != shown || Expanded() != expanded) ShowStateChanged();
    ReportChange();
}

// ----------------------------------------------------------------- reports

void TLxItemProp::BeforeChange() {
    TLxItemProps* c = Collection();
    if (!c || c->UpdateCount() != 0) return;
    TLxItemOwner* editor = c->Editor();
    if (editor && !editor->RowUpdateLocked()) editor->ItemsChanging();
}

void TLxItemProp::ShowStateChanged() {
    FSubRowCount = -1;
    if (TLxItemProps* c = Collection()) c->ItemShowStateChanged(this);
}

void TLxItemProp::ChildNotify(TLxItemProp* Item, TCollectionNotification Action) {
    CountChild(Item, Action);
    if (TLxItemProps* c = Collection()) c->Notify(Item, Action);
}

void TLxItemProp::CountChild(TLxItemProp* Item, TCollectionNotification Action) {
    // An item that moves in or out brings or takes its own subtree along. A
    // stale count is recounted when read, so it needs no change.
    if (!FCountStale) {
        if (Action == TCollectionNotification::cnAdded)
            FDescendantCount += 1 + Item->DescendantCount();
        else if (Action == TCollectionNotification::cnExtracting)
            FDescendantCount -= 1 + Item->DescendantCount();
    }
    FSubRowCount = -1;
}

void TLxItemProp::MarkAncestors(bool Counts) {
    // An item whose count is stale has stale ancestors, and an item whose
    // row cache is clear has no ancestor that relies on its cached rows, so
    // the walk ends where there is nothing left to mark.
    for (TLxItemProp* p = ParentItem(); p; p = p->ParentItem()) {
        const bool count = Counts && !p->FCountStale;
        if (!count && p->FSubRowCount == -1) return;
        if (count) p->FCountStale = true;
        p->FSubRowCount = -1;
    }
}

void TLxItemProp::ForgetRoutes() {
    // A collection whose route is not known has none known below it.
    if (!FItems || !FItems->FRoute.Known) return;
    std::vector<TLxItemProps*> stack{FItems.get()};
    while (!stack.empty()) {
        TLxItemProps* c = stack.back();
        stack.pop_back();
        if (!c->FRoute.Known) continue;
        c->FRoute.Known = false;
        for (int i = 0; i < c->Count(); ++i)
            if (TLxItemProps* sub = c->Items(i)->FItems.get()) stack.push_back(sub);
    }
}

TLxItemProps* TLxItemProp::MakeItems() const {
    auto* self = const_cast<TLxItemProp*>(this);
    TLxItemOwner* editor = Editor();
    FItems.reset(editor ? editor->CreateItems(self) : self->CreateItems());
    FItems->FSorted = FItemsSorted;
    return FItems.get();
}

void TLxItemProp::UnmadeItemsChanging() {
    // BeginUpdate of an empty collection outside any bracket.
    if (TLxItemOwner* editor = Editor()) editor->ItemsChanging();
}

void TLxItemProp::UnmadeItemsChanged() {
    // EndUpdate of an empty collection: a whole-collection report, which
    // reaches this item as its owner.
    ChildUpdate(nullptr);
}

void TLxItemProp::StoreName(const QString& Value) {
    TLxItemProps* c = Collection();
    const bool indexed = c && c->FNameIndex;
    if (indexed) c->IndexUnlink(this);
    FName = Value;
    FNameKey = LxNameKey(FName);
    if (indexed) c->IndexLink(this);
}

void TLxItemProp::ChildUpdate(TLxItemProp* Item) {
    if (TLxItemProps* c = Collection()) c->Update(Item);
}

void TLxItemProp::Reposition(const QString& NewName) {
    // Category step.
    TLxItemOwner* editor = Editor();
    if (!FCategory && editor && editor->ArrangeByCategory()) {
        TLxItemProp* category = editor->Categorize(this, NewName);
        if (category && category->Items() != Collection()) SetCollection(category->Items());
    }
    // Order step: one binary search and one move.
    TLxItemProps* c = Collection();
    if (c && c->Sorted()) {
        int p = 0;
        c->Find(NewName, p);
        SetIndex(p <= Index() ? p : p - 1);
    }
}

// ============================================================== TLxItemProps

TLxItemProps::TLxItemProps(TPersistent* Owner, TCollectionItemClass ItemClass)
    : TOwnedCollection(Owner, ItemClass), FOwnerEditor(dynamic_cast<TLxItemOwner*>(Owner)),
      FOwnerItem(dynamic_cast<TLxItemProp*>(Owner)), FDefaultCategoryName(DefaultCategoryNameText()) {}

TLxItemProps::~TLxItemProps() {
    FCategories.reset();
    // Here, not in the base destructor, so that Notify reaches the owner.
    DropNameIndex();
    DestroyItems();
}

void TLxItemProps::Clear() {
    // Every item goes: the name index goes at once, not item by item.
    DropNameIndex();
    TOwnedCollection::Clear();
}

TLxItemProp* TLxItemProps::Items(int Index) const {
    return static_cast<TLxItemProp*>(TCollection::Items(Index));
}

TLxItemOwner* TLxItemProps::Editor() const {
    return Route().Editor;
}

TLxItemProps::TRoute TLxItemProps::Route() const {
    if (FRoute.Known) return FRoute;
    // The collections up to the first one whose route is known (or the top).
    std::vector<const TLxItemProps*> chain;
    for (const TLxItemProps* c = this;;) {
        chain.push_back(c);
        if (!c->FOwnerItem) break;
        const TLxItemProps* up = c->FOwnerItem->Collection();
        if (!up || up->FRoute.Known) break;
        c = up;
    }
    // Then down again. A route through an item that is being made or is
    // leaving its collection is used but not kept: it is about to change.
    TRoute above;
    bool keep = true;
    if (const TLxItemProp* owner = chain.back()->FOwnerItem)
        if (const TLxItemProps* up = owner->Collection()) above = up->FRoute;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TLxItemProps* c = *it;
        TRoute route;
        const bool plain = IsPlainProps(c);
        if (TLxItemProp* owner = c->FOwnerItem) {
            const bool attached = owner->Collection() != nullptr;
            route.Editor = attached ? above.Editor : nullptr;
            route.Top = attached ? (above.Top ? above.Top : owner) : nullptr;
            route.Direct = plain && IsPlainItem(owner) && (!attached || above.Direct);
            if (owner->FConstructing || (owner->FLeaving && attached)) keep = false;
        } else {
            route.Editor = c->FOwnerEditor;
            route.Direct = plain;
        }
        if (keep) {
            route.Known = true;
            c->FRoute = route;
        }
        above = route;
    }
    return above;
}

TLxItemProp* TLxItemProps::Add() {
    BeforeChange();
    auto item = static_cast<TLxItemProp*>(TCollection::Add());
    Changed();
    return item;
}

TLxItemProp* TLxItemProps::Insert(int Index) {
    // A bad position is refused before the in-place editor closes or an
    // item is made.
    CheckInsertIndex(Index);
    TLxItemProp* item = Add();
    item->SetIndex(Index);
    return item;
}

TLxItemProp* TLxItemProps::AddByPath(const QString& Path, const QString& Value, bool AlwaysNew) {
    return AddPath(Path, &Path, Value, &Value, AlwaysNew);
}

TLxItemProp* TLxItemProps::AddPath(QStringView Path, const QString* PathText, QStringView Value,
                                   const QString* ValueText, bool AlwaysNew) {
    const QString delimiter = PathDelimiterOf(Editor());
    // Walks down level by level; each level visited reports its change on
    // the way out, innermost first, also when a step raises.
    QVarLengthArray<TLxItemProps*, 8> visited;
    TFinally report([&] {
        for (auto it = visited.rbegin(); it != visited.rend(); ++it)
            (*it)->Changed();
    });
    TLxItemProps* level = this;
    qsizetype start = 0;
    QStringView head;
    for (;;) {
        visited.push_back(level);
        level->BeforeChange();
        const bool split = NextStep(Path, delimiter, start, head);
        // The last step with AlwaysNew makes a new item whatever is there.
        const int index = !split && AlwaysNew ? -1 : level->FindName(head, nullptr, false);
        TLxItemProp* item;
        if (index < 0) {
            item = level->Add();
            item->SetName(PathText && head.size() == Path.size() ? *PathText : head.toString());
        } else {
            item = level->Items(index);
        }
        if (!split) {
            item->SetValueView(Value, ValueText);
            return item;
        }
        level = item->Items();
    }
}

TLxItemProp* TLxItemProps::FindByPath(const QString& Path) const {
    const QString delimiter = PathDelimiterOf(Editor());
    const TLxItemProps* level = this;
    qsizetype start = 0;
    QStringView head;
    for (;;) {
        const bool split = NextStep(Path, delimiter, start, head);
        const int index = level->FindName(head, nullptr, false);
        if (index < 0) return nullptr;
        TLxItemProp* item = level->Items(index);
        if (!split) return item;
        level = item->Items();
    }
}

int TLxItemProps::IndexOfName(const QString& Name) const {
    return FindName(Name, &Name, false);
}

int TLxItemProps::IndexOfCategory(const QString& Name) const {
    return FindName(Name, &Name, true);
}

int TLxItemProps::FindName(QStringView Name, const QString* Text, bool CategoryOnly) const {
    // The comparison takes strings; a step of a path becomes one only when
    // the comparison is asked.
    QString made;
    auto equal = [&](const TLxItemProp* item, bool useKey) {
        if (CategoryOnly && !item->FCategory) return false;
        if (useKey && item->FName == Name) return true;
        if (!Text) {
            made = Name.toString();
            Text = &made;
        }
        return CompareNames(*Text, item->FName) == 0;
    };
    const int n = Count();
    if (!UsesNameIndex()) {
        for (int i = 0; i < n; ++i)
            if (equal(Items(i), false)) return i;
        return -1;
    }
    // Only items with the name's key, or with the key of every name, can
    // compare equal; among those, the first in position order that does is
    // the answer. An identical name compares equal without asking the
    // comparison. A name with the key of every name is compared with all.
    const quint32 key = LxNameKey(Name);
    if (key == LxAnyNameKey) {
        for (int i = 0; i < n; ++i)
            if (equal(Items(i), true)) return i;
        return -1;
    }
    if (n <= SmallCollection) {
        for (int i = 0; i < n; ++i) {
            const TLxItemProp* item = Items(i);
            if ((item->FNameKey == key || item->FNameKey == LxAnyNameKey) && equal(item, true))
                return i;
        }
        return -1;
    }
    if (!FNameIndex) BuildNameIndex();
    IndexFlush();
    // Each chain is in position order: its first equal item is its answer.
    int found = -1;
    for (const quint32 k : {key, LxAnyNameKey}) {
        if (k == LxAnyNameKey && FAnyKeyed == 0) break;
        const auto slot = FNameIndex->constFind(k);
        if (slot == FNameIndex->constEnd()) continue;
        const int size = slot->Size();
        for (int i = 0; i < size; ++i) {
            const TLxItemProp* p = slot->At(i);
            if (found >= 0 && p->Index() > found) break;
            if (equal(p, true)) {
                found = p->Index();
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

void TLxItemProps::BuildNameIndex() const {
    FIndexPending = nullptr;
    FAnyKeyed = 0;
    FNameIndex = std::make_unique<QHash<quint32, TNameSlot>>();
    FNameIndex->reserve(Count());
    for (int i = 0; i < Count(); ++i)
        IndexLink(Items(i));
}

void TLxItemProps::IndexAdd(TLxItemProp* Item) const {
    IndexFlush();
    FIndexPending = Item;
}

void TLxItemProps::IndexFlush() const {
    if (TLxItemProp* item = FIndexPending) {
        FIndexPending = nullptr;
        (*FNameIndex)[item->FNameKey].Insert(item);
        if (item->FNameKey == LxAnyNameKey) ++FAnyKeyed;
    }
}

void TLxItemProps::IndexLink(TLxItemProp* Item) const {
    IndexFlush();
    (*FNameIndex)[Item->FNameKey].Insert(Item);
    if (Item->FNameKey == LxAnyNameKey) ++FAnyKeyed;
}

void TLxItemProps::IndexUnlink(TLxItemProp* Item) const {
    if (Item == FIndexPending) {
        FIndexPending = nullptr;
        return;
    }
    const auto slot = FNameIndex->find(Item->FNameKey);
    if (slot == FNameIndex->end()) return;
    const int size = slot->Size();
    slot->Remove(Item);
    if (Item->FNameKey == LxAnyNameKey) FAnyKeyed -= size - slot->Size();
    if (slot->IsEmpty()) FNameIndex->erase(slot);
}

// A slot holds one item pointer, or (low bit set) a list of several.

TLxItemProps::TNameSlot::TNameSlot(const TNameSlot& Other) {
    *this = Other;
}

TLxItemProps::TNameSlot& TLxItemProps::TNameSlot::operator=(const TNameSlot& Other) {
    if (this == &Other) return *this;
    TList* copy = Other.IsList() ? new TList(*Other.List()) : nullptr;
    if (IsList()) delete List();
    FBits = copy ? reinterpret_cast<quintptr>(copy) | 1 : Other.FBits;
    return *this;
}

TLxItemProps::TNameSlot::~TNameSlot() {
    if (IsList()) delete List();
}

int TLxItemProps::TNameSlot::Size() const {
    if (IsList()) return static_cast<int>(List()->size());
    return FBits ? 1 : 0;
}

TLxItemProp* TLxItemProps::TNameSlot::At(int I) const {
    if (IsList()) return (*List())[I];
    return reinterpret_cast<TLxItemProp*>(FBits);
}

void TLxItemProps::TNameSlot::Insert(TLxItemProp* Item) {
    if (!FBits) {
        FBits = reinterpret_cast<quintptr>(Item);
        return;
    }
    if (!IsList()) {
        auto* list = new TList{reinterpret_cast<TLxItemProp*>(FBits)};
        FBits = reinterpret_cast<quintptr>(list) | 1;
    }
    // Keep position order; a new item is normally the last one.
    TList& list = *List();
    auto at = list.end();
    while (at != list.begin() && (*(at - 1))->Index() > Item->Index())
        --at;
    list.insert(at, Item);
}

void TLxItemProps::TNameSlot::Remove(TLxItemProp* Item) {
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

int TLxItemProps::CompareNames(const QString& S1, const QString& S2) const {
    if (TLxItemOwner* editor = Editor()) return editor->CompareNames(S1, S2);
    return LxCompareNames(S1, S2, false);
}

void TLxItemProps::BeginUpdate() {
    BeforeChange();
    TOwnedCollection::BeginUpdate();
}

void TLxItemProps::BeforeChange() {
    if (UpdateCount() != 0) return;
    if (TLxItemOwner* editor = Editor()) editor->ItemsChanging();
}

// -------------------------------------------------------------- categories

TLxItemProp* TLxItemProps::AddCategory(const QString& Name) {
    BeforeChange();
    TFinally report([&] { Changed(); });
    TLxItemProp* item = Add();
    item->SetCategory(true);
    item->SetReadOnly(true);
    item->SetName(Name);
    return item;
}

void TLxItemProps::SetDefaultCategoryItem(TLxItemProp* Item) {
    if (Item == FDefaultCategoryItem) return;
    if (FDefaultCategoryItem) FDefaultCategoryItem->SetDefaultCategory(false);
    FDefaultCategoryItem = Item;
    if (Item) Item->SetDefaultCategory(true);
}

void TLxItemProps::DefaultCategoryChanged(TLxItemProp* Item) {
    if (Item->DefaultCategory())
        SetDefaultCategoryItem(Item);
    else if (Item == FDefaultCategoryItem)
        FDefaultCategoryItem = nullptr;
}

TLxItemProp* TLxItemProps::EnsureDefaultCategory() {
    if (FDefaultCategoryName.isEmpty()) return nullptr;
    const int index = IndexOfCategory(FDefaultCategoryName);
    TLxItemProp* item = index >= 0 ? Items(index) : AddCategory(FDefaultCategoryName);
    SetDefaultCategoryItem(item);
    return item;
}

void TLxItemProps::SetDefaultCategoryName(const QString& Value) {
    if (Value == FDefaultCategoryName) return;
    FDefaultCategoryName = Value;
    TLxItemOwner* editor = Editor();
    if (editor && editor->ArrangeByCategory()) EnsureDefaultCategory();
}

TStringList* TLxItemProps::Categories() const {
    // Most collections never get categories; the list is made when asked for.
    if (!FCategories) {
        FCategories = std::make_unique<TStringList>();
        FCategories->SetSorted(FSorted);
    }
    return FCategories.get();
}

void TLxItemProps::SetCategories(const TStrings* Lines) {
    Categories()->Assign(Lines);
}

// ----------------------------------------------------------------- sorting

void TLxItemProps::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // Every collection of the subtree, parents before children: with Value
    // True its update bracket opens, its children follow, it sorts itself,
    // takes the flag and closes the bracket (also on error) and the editor
    // repaints. An explicit stack stands in for nested calls.
    struct Frame {
        TLxItemProps* Props;
        int Next;
    };
    std::vector<Frame> stack;
    auto open = [&](TLxItemProps* props) {
        if (props->FSorted == Value) return;
        if (Value) props->BeginUpdate();
        stack.push_back({props, 0});
    };
    auto finish = [&](TLxItemProps* props) {
        if (!Value) return;
        props->EndUpdate();
        if (TLxItemOwner* editor = props->Editor()) editor->InvalidateAll();
    };
    try {
        open(this);
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.Next < f.Props->Count()) {
                TLxItemProp* child = f.Props->Items(f.Next++);
                if (child->FItems) {
                    open(child->FItems.get());
                } else if (child->FItemsSorted != Value) {
                    // What an empty collection does: with Value True its
                    // bracket opens and closes and the editor repaints.
                    if (Value) child->UnmadeItemsChanging();
                    child->FItemsSorted = Value;
                    if (Value) {
                        child->UnmadeItemsChanged();
                        if (TLxItemOwner* editor = child->Editor()) editor->InvalidateAll();
                    }
                }
                continue;
            }
            TLxItemProps* props = f.Props;
            stack.pop_back();
            TFinally end([&] { finish(props); });
            if (Value) props->Sort(true);
            props->SetSortedFlag(Value);
        }
    } catch (...) {
        while (!stack.empty()) {
            TLxItemProps* props = stack.back().Props;
            stack.pop_back();
            try {
                finish(props);
            } catch (...) {
            }
        }
        throw;
    }
}

void TLxItemProps::SetSortedFlag(bool Value) {
    FSorted = Value;
    if (FCategories) FCategories->SetSorted(Value);
}

void TLxItemProps::Sort(bool NonRecursive) {
    // With the locale-aware rule the names are folded once, not on every
    // comparison; the comparisons and so the order stay the same.
    if (UsesNameIndex()) {
        SortByName(NonRecursive);
        return;
    }
    CustomSort(
        [](TLxItemProps* List, int Index1, int Index2) {
            return List->CompareNames(List->Items(Index1)->Name(), List->Items(Index2)->Name());
        },
        NonRecursive);
}

namespace {

// Sorts Top and, unless NonRecursive, every collection below it, as nested
// sort calls do: each collection sorts inside its own update bracket, which
// closes after its sub-collections are done (also on error). SortOne sorts
// one plain collection; Derived runs the sort of a collection of a derived
// class, which takes its own way down. An explicit stack stands in for the
// nested calls, so deep trees need no deep stack.
template <typename S, typename D>
void SortSubtree(TLxItemProps* Top, bool NonRecursive, S& SortOne, D& Derived) {
    struct Frame {
        TLxItemProps* Props;
        int Next;
    };
    std::vector<Frame> stack;
    auto open = [&](TLxItemProps* props) {
        props->BeginUpdate();
        stack.push_back({props, 0});
        SortOne(props);
    };
    try {
        open(Top);
        while (!stack.empty()) {
            Frame& f = stack.back();
            if ((NonRecursive && stack.size() == 1) || f.Next >= f.Props->Count()) {
                TLxItemProps* props = f.Props;
                stack.pop_back();
                props->EndUpdate();
                continue;
            }
            TLxItemProp* child = f.Props->Items(f.Next++);
            // An empty collection has nothing to sort and reports nothing.
            if (child->ItemCount() == 0) continue;
            TLxItemProps* sub = child->Items();
            if (!IsPlainProps(sub))
                Derived(sub);
            else if (!sub->Sorted() && sub->Count() > 0)
                open(sub);
        }
    } catch (...) {
        while (!stack.empty()) {
            TLxItemProps* props = stack.back().Props;
            stack.pop_back();
            try {
                props->EndUpdate();
            } catch (...) {
            }
        }
        throw;
    }
}

} // namespace

void TLxItemProps::CustomSort(const TLxItemPropsCompare& Compare, bool NonRecursive) {
    if (FSorted || Count() == 0) return;
    auto sortOne = [&](TLxItemProps* props) { props->QuickSort(0, props->Count() - 1, Compare); };
    auto derived = [&](TLxItemProps* props) { props->CustomSort(Compare, false); };
    SortSubtree(this, NonRecursive, sortOne, derived);
}

void TLxItemProps::SortByName(bool NonRecursive) {
    if (FSorted || Count() == 0) return;
    // The locale-aware rule with case keeps "a" and "A" apart.
    const bool caseSensitive = CompareNames(QStringLiteral("a"), QStringLiteral("A")) != 0;
    std::vector<QString> keys;
    auto sortOne = [&](TLxItemProps* props) {
        const int n = props->Count();
        keys.clear();
        keys.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QString& name = props->Items(i)->FName;
            keys.push_back(caseSensitive ? name : name.toLower());
        }
        auto compare = [&](int i, int j) { return QString::localeAwareCompare(keys[i], keys[j]); };
        auto exchange = [&](int i, int j) {
            // Inside the update bracket an exchange reports nothing.
            props->SwapItems(i, j);
            std::swap(keys[i], keys[j]);
        };
        props->DropNameIndex();
        QuickSortPositions(0, n - 1, compare, exchange);
    };
    auto derived = [&](TLxItemProps* props) { props->Sort(false); };
    SortSubtree(this, NonRecursive, sortOne, derived);
}

void TLxItemProps::QuickSort(int L, int R, const TLxItemPropsCompare& Compare) {
    auto compare = [&](int i, int j) { return Compare(this, i, j); };
    auto exchange = [&](int i, int j) { Exchange(i, j); };
    QuickSortPositions(L, R, compare, exchange);
}

void TLxItemProps::Exchange(int Index1, int Index2) {
    BeforeChange();
    DropNameIndex();
    SwapItems(Index1, Index2);
    Changed();
}

bool TLxItemProps::Find(const QString& Name, int& Index) const {
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int m = (lo + hi) / 2;
        const int c = CompareNames(Items(m)->Name(), Name);
        if (c < 0) {
            lo = m + 1;
        } else {
            hi = m - 1;
            if (c == 0) found = true;
        }
    }
    Index = lo;
    return found;
}

// ------------------------------------------------------- uniqueness, lookup

bool TLxItemProps::CheckUniqueName(const QString& Name, bool RaiseIfTaken) const {
    TLxItemOwner* editor = Editor();
    if (!editor || !editor->PropertyOptions().Contains(TILEPropOption::propUnique) ||
        Name.isEmpty())
        return true;
    const bool unique = IndexOfName(Name) == -1;
    if (!unique && RaiseIfTaken) throw ELxItemError(Format(LxConsts::SPropertyNotUnique, {Name}));
    return unique;
}

TLxItemProp* TLxItemProps::FindItem(const TLxItemKey& Key, bool Force) {
    if (Count() == 0) return nullptr;
    int position;
    if (Key.IsIndex()) {
        position = Key.Index();
    } else {
        position = IndexOfName(Key.Name());
        if (Force && position < 0)
            throw ELxItemError(Format(LxConsts::SPropertyNotFound, {Key.Name()}));
    }
    if (position >= 0 && position < Count()) return Items(position);
    if (!Force) return nullptr;
    // Checked before anything is made, so a bad position changes nothing.
    if (position < 0 || position > Count()) throw EListError::IndexError(position);
    return Insert(position);
}

// ----------------------------------------------------------------- copying

void TLxItemProps::Assign(const TPersistent* Source) {
    if (auto src = dynamic_cast<const TLxItemProps*>(Source)) {
        if (src == this) return;
        if (src->FCategories || FCategories) {
            TStringList* categories = Categories();
            categories->SetSorted(false);
            if (src->FCategories)
                categories->Assign(src->FCategories.get());
            else
                categories->Clear();
            categories->SetSorted(src->FSorted);
        }
        FSorted = src->FSorted;
    }
    TOwnedCollection::Assign(Source);
}

// ----------------------------------------------------------------- reports

// Reports climb the tree level by level. Where every collection and item
// on the way up is of the plain classes (whose relays only count and clear
// caches), a report goes straight to the editor and the counts and caches
// above are marked instead, so a report costs the same at any depth.

void TLxItemProps::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    auto item = static_cast<TLxItemProp*>(Item);
    if (item->Collection() == this) {
        // The item joins or leaves this collection.
        if (Action == TCollectionNotification::cnAdded) {
            item->FLeaving = false;
            item->ForgetRoutes();
            if (FNameIndex) IndexAdd(item);
        } else if (Action == TCollectionNotification::cnExtracting) {
            item->FLeaving = true;
            item->ForgetRoutes();
            if (FNameIndex) IndexUnlink(item);
        }
    }
    if (Action == TCollectionNotification::cnExtracting && item == FDefaultCategoryItem)
        FDefaultCategoryItem = nullptr;
    if (FOwnerItem) {
        const TRoute route = Route();
        if (!route.Direct) {
            FOwnerItem->ChildNotify(item, Action);
            return;
        }
        FOwnerItem->CountChild(item, Action);
        FOwnerItem->MarkAncestors(Action != TCollectionNotification::cnDeleting);
        if (route.Editor) route.Editor->ReportNotify(item, Action);
    } else if (FOwnerEditor) {
        FOwnerEditor->ReportNotify(item, Action);
    }
}

void TLxItemProps::Update(TCollectionItem* Item) {
    if (FSilent) return;
    auto item = static_cast<TLxItemProp*>(Item);
    if (FOwnerItem) {
        const TRoute route = Route();
        if (!route.Direct)
            FOwnerItem->ChildUpdate(item);
        else if (route.Editor)
            route.Editor->ReportUpdate(item);
    } else if (FOwnerEditor) {
        FOwnerEditor->ReportUpdate(item);
    }
}

void TLxItemProps::ItemShowStateChanged(TLxItemProp* Item) {
    if (FOwnerItem) {
        const TRoute route = Route();
        if (!route.Direct) {
            FOwnerItem->ShowStateChanged();
            return;
        }
        FOwnerItem->FSubRowCount = -1;
        FOwnerItem->MarkAncestors(false);
        if (route.Editor) route.Editor->ItemShowStateChanged(route.Top);
    } else if (FOwnerEditor) {
        FOwnerEditor->ItemShowStateChanged(Item);
    }
}
