/*
 * Builds the generic string-list operations on a few virtual primitives (Count, Get, Insert,
 * Delete, Clear, GetObject, PutObject) and supplies TStringList, which keeps items as
 * string-object pairs in a vector. Base operations call only the primitives, so an override in a
 * subclass changes every operation built on it. BeginUpdate and EndUpdate nest a counter and call
 * SetUpdateState only when it leaves or returns to zero; TStringList turns that into one
 * OnChanging/OnChange pair and fires no per-edit events while the count is nonzero. A sorted
 * TStringList places strings by the binary search in Find and refuses Insert and Put at chosen
 * positions. Files go through the TextCodec decoding and remember the encoding for saving.
 */
#include "platform/runtime/Strings.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"
#include "platform/runtime/SafeFiles.h"
#include "platform/runtime/ScopeGuard.h"

#include <algorithm>

// ---------------------------------------------------------------- TStrings

void TStrings::IndexError(int Index) {
    throw EListError::IndexError(Index);
}

TObject* TStrings::GetObject(int) const {
    return nullptr;
}

// The base version replaces a string by deleting and reinserting it, carrying over the object read
// beforehand.
void TStrings::Put(int Index, const QString& S) {
    TObject* obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
}

// The base version stores nothing, so AddObject and InsertObject keep no object unless a subclass
// overrides this.
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const QString& S) {
    const int result = Count();
    Insert(result, S);
    return result;
}

int TStrings::AddObject(const QString& S, TObject* Obj) {
    // The index returned by Add is where the string actually landed, which in a sorted list need
    // not be the end. With dupIgnore it is the existing equal item, whose object is then
    // overwritten.
    const int result = Add(S);
    PutObject(result, Obj);
    return result;
}

void TStrings::InsertObject(int Index, const QString& S, TObject* Obj) {
    Insert(Index, S);
    PutObject(Index, Obj);
}

void TStrings::AddStrings(const TStrings& Strings) {
    TUpdateScope update(*this);
    for (int i = 0; i < Strings.Count(); ++i)
        AddObject(Strings.Get(i), Strings.GetObject(i));
}

void TStrings::AddStrings(const QStringList& Strings) {
    TUpdateScope update(*this);
    for (const QString& s : Strings)
        Add(s);
}

int TStrings::CompareStrings(const QString& S1, const QString& S2) const {
    // Both sides are lowercased first, so "ABC" and "abc" compare equal.
    return QString::localeAwareCompare(S1.toLower(), S2.toLower());
}

int TStrings::IndexOf(const QString& S) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

// The name is the text before the first '=': "Key=a=b" has name "Key". A line without '=' never
// matches.
int TStrings::IndexOfName(const QString& Name) const {
    for (int i = 0; i < Count(); ++i) {
        const QString s = Get(i);
        const qsizetype p = s.indexOf(QLatin1Char('='));
        if (p >= 0 && CompareStrings(s.left(p), Name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* Obj) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == Obj) return i;
    return -1;
}

// String and object are captured before Delete. NewIndex then counts in the list already shortened
// by one.
void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    TUpdateScope update(*this);
    const QString s = Get(CurIndex);
    TObject* obj = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, obj);
}

void TStrings::Exchange(int Index1, int Index2) {
    TUpdateScope update(*this);
    const QString s = Get(Index1);
    TObject* obj = GetObject(Index1);
    // Index1's string and object are saved first because Put and PutObject overwrite them.
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, obj);
}

QString TStrings::Names(int Index) const {
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(QLatin1Char('='));
    return p >= 0 ? s.left(p) : QString();
}

QString TStrings::Values(const QString& Name) const {
    const int i = IndexOfName(Name);
    // The value starts just past the queried name and its '=': for "port" matching "Port=80" it is
    // "80".
    return i >= 0 ? Get(i).mid(Name.size() + 1) : QString();
}

void TStrings::SetValues(const QString& Name, const QString& Value) {
    const int i = IndexOfName(Name);
    // An empty Value removes the entry, or does nothing if the name is absent. A non-empty one
    // replaces the first matching line or appends a new one.
    if (!Value.isEmpty()) {
        const QString line = Name + QLatin1Char('=') + Value;
        if (i < 0)
            Add(line);
        else
            Put(i, line);
    } else if (i >= 0) {
        Delete(i);
    }
}

QString TStrings::ValueFromIndex(int Index) const {
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(QLatin1Char('='));
    return p >= 0 ? s.mid(p + 1) : QString();
}

// Every line gets CR LF, the last included: ["a","b"] gives "a\r\nb\r\n", and an empty list gives
// an empty string.
QString TStrings::Text() const {
    QString result;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        result += Get(i);
        result += QLatin1String("\r\n");
    }
    return result;
}

// A final terminator adds no empty line. "a\r\nb\rc\n" gives ["a","b","c"], "\n\n" gives ["",""]
// and "" gives none, so SetText(Text()) restores the lines.
QStringList TStrings::SplitLines(const QString& Text) {
    QStringList lines;
    const QChar* p = Text.constData();
    const QChar* end = p + Text.size();
    while (p < end) {
        const QChar* start = p;
        while (p < end && *p != QLatin1Char('\r') && *p != QLatin1Char('\n'))
            ++p;
        lines.append(QString(start, p - start));
        if (p == end) break;
        const bool cr = *p == QLatin1Char('\r');
        ++p;
        // A CR directly followed by LF is one terminator, not two.
        if (cr && p < end && *p == QLatin1Char('\n')) ++p;
    }
    return lines;
}

void TStrings::SetText(const QString& Text) {
    const QStringList lines = SplitLines(Text);
    TUpdateScope update(*this);
    Clear();
    for (const QString& line : lines)
        Add(line);
}

QStringList TStrings::ToStringList() const {
    QStringList result;
    result.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        result.append(Get(i));
    return result;
}

// Compares exactly, case included, and ignores objects and CompareStrings.
bool TStrings::Equals(const TStrings& Other) const {
    if (Count() != Other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != Other.Get(i)) return false;
    return true;
}

void TStrings::LoadFromFile(const QString& FileName) {
    // Reads only as far as the text can go, then keeps the encoding so SaveToFile writes back the
    // same one. It also keeps the NUL or odd-byte cut reported by the decoder.
    TDecodedText decoded = DecodeText(ReadFileBytes(FileName, TReadExtent::Text));
    SetText(decoded.Text);
    FEncoding = decoded.Encoding;
    FLoadCutAt = decoded.CutAt;
    FLoadCutAtOddByte = decoded.CutAtOddByte;
}

void TStrings::SaveToFile(const QString& FileName) const {
    // Writes Text(), so every line ends in CR LF. Latin-1 text that no longer fits is written as
    // UTF-8 by EncodeText.
    WriteFileBytes(FileName, EncodeText(Text(), FEncoding));
}

void TStrings::Assign(const TPersistent* Source) {
    if (auto src = dynamic_cast<const TStrings*>(Source)) {
        // Without this check, Clear would empty the source before it was copied.
        if (src == this) return;
        TUpdateScope update(*this);
        Clear();
        AddStrings(*src);
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::BeginUpdate() {
    // SetUpdateState(true) runs while the count is still zero, so TStringList's Changing still
    // fires once.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    // Changed fires only after the count is back to zero.
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// ------------------------------------------------------------- TStringList

TStringList::TStringList(const TStringList& Other)
    : TStrings(), FList(Other.FList), FSorted(Other.FSorted), FCaseSensitive(Other.FCaseSensitive),
      FDuplicates(Other.FDuplicates) {}

TStringList& TStringList::operator=(const TStringList& Other) {
    // Goes through Assign, which copies strings and objects but not Sorted, CaseSensitive or
    // Duplicates, unlike the copy constructor.
    if (this != &Other) Assign(&Other);
    return *this;
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating)
        Changing();
    else
        Changed();
}

int TStringList::CompareStrings(const QString& S1, const QString& S2) const {
    // The case-sensitive comparison uses the locale order without lowercasing.
    if (FCaseSensitive) return QString::localeAwareCompare(S1, S2);
    return TStrings::CompareStrings(S1, S2);
}

QString TStringList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FList[Index].S;
}

TObject* TStringList::GetObject(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FList[Index].Obj;
}

void TStringList::Put(int Index, const QString& S) {
    // Replacing a string in place could break the sorted order. PutObject stays allowed because
    // objects do not affect the order.
    if (FSorted) throw EListError(RtlConsts::Tr(RtlConsts::SSortedListError));
    if (Index < 0 || Index >= Count()) IndexError(Index);
    Changing();
    FList[Index].S = S;
    Changed();
}

void TStringList::PutObject(int Index, TObject* Obj) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    Changing();
    FList[Index].Obj = Obj;
    Changed();
}

// Does no range check of its own; Insert and Add have already checked Index or derived it.
void TStringList::InsertItem(int Index, const QString& S, TObject* Obj) {
    Changing();
    FList.insert(FList.begin() + Index, Item{S, Obj});
    Changed();
}

void TStringList::Insert(int Index, const QString& S) {
    if (FSorted) throw EListError(RtlConsts::Tr(RtlConsts::SSortedListError));
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count()) IndexError(Index);
    InsertItem(Index, S, nullptr);
}

int TStringList::Add(const QString& S) {
    if (!FSorted) {
        const int result = Count();
        InsertItem(result, S, nullptr);
        return result;
    }
    int index = 0;
    // Whether or not S is found, index is the position that keeps the order. dupIgnore returns the
    // existing item without inserting, and dupAccept inserts the new string before the equal ones.
    if (Find(S, index)) {
        switch (FDuplicates) {
        case TDuplicates::dupIgnore:
            return index;
        case TDuplicates::dupError:
            throw EListError(RtlConsts::Tr(RtlConsts::SDuplicateString));
        case TDuplicates::dupAccept:
            break;
        }
    }
    InsertItem(index, S, nullptr);
    return index;
}

void TStringList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list raises no events.
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

int TStringList::IndexOf(const QString& S) const {
    // Binary search is valid only while the list is sorted; otherwise IndexOf scans from the
    // start.
    if (!FSorted) return TStrings::IndexOf(S);
    int index = 0;
    return Find(S, index) ? index : -1;
}

void TStringList::Exchange(int Index1, int Index2) {
    if (Index1 < 0 || Index1 >= Count()) IndexError(Index1);
    if (Index2 < 0 || Index2 >= Count()) IndexError(Index2);
    Changing();
    // Whole items are swapped, so each object moves with its string.
    std::swap(FList[Index1], FList[Index2]);
    Changed();
}

// Trace for ["a","c","e"] and S = "d": m=1 gives "c" < "d" so lo=2; m=2 gives "e" > "d" so hi=1.
// The loop ends with Index=2 and false.
bool TStringList::Find(const QString& S, int& Index) const {
    bool found = false;
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        const int m = (lo + hi) / 2;
        const int c = CompareStrings(FList[m].S, S);
        if (c < 0) {
            lo = m + 1;
        } else {
            hi = m - 1;
            if (c == 0) {
                found = true;
                // Setting lo=m ends the loop at this match. With dupAccept the search instead
                // keeps narrowing toward the first equal item.
                if (FDuplicates != TDuplicates::dupAccept) lo = m;
            }
        }
    }
    Index = lo;
    return found;
}

void TStringList::Sort() {
    CustomSort([](TStringList* list, int a, int b) {
        return list->CompareStrings(list->FList[a].S, list->FList[b].S);
    });
}

void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& Compare) {
    // A list already marked sorted is never re-sorted here. SetSorted and SetCaseSensitive
    // therefore sort while the flag is off.
    if (FSorted || Count() < 2) return;
    Changing();
    // Sort a permutation, comparing by original position as the callback expects.
    std::vector<int> order(FList.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Indices are sorted rather than items, so the callback's positions still address the
    // unchanged FList. The stable sort keeps equal strings in their previous order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(FList.size());
    for (int i : order)
        sorted.push_back(FList[i]);
    FList.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sort runs before the flag is set because CustomSort skips sorted lists. Turning the flag off
    // keeps the current order.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    // The existing order was made by the other comparison, and Find's binary search needs it to
    // match the new one.
    if (FSorted) {
        FSorted = false;
        Sort();
        FSorted = true;
    }
}
