#pragma once
// The name index of an item collection: lookup by a key of the name
// instead of a scan with the name comparison.
//
// Invariant: for every name N and every collection, IndexOfName(N) through
// the index returns the same position as a plain scan for the first item
// whose name compares equal to N. It rests on two rules:
//   - LxNameKey: two names that the comparison finds equal (with or without
//     case, in any locale) get the same key, or one of them gets
//     LxAnyNameKey, which stands for every key;
//   - TLxNameIndex: every item of the collection is in the slot of its key,
//     each slot in position order (one item may wait as pending until the
//     next index step).
// Differential test: ItemScaleTest (NameIndex.*) pins the index to the plain
// scan through edits, other locales, other scripts, sorted collections and
// collections without an editor.

#include <QStringView>
#include <vector>

class TLxItemProp;

// Hash of the key under which a name is indexed. The key keeps the ASCII
// letters, the digits of every script and the letters of common scripts
// (katakana read as hiragana) of the name's compatibility decomposition,
// case-folded; a name with a character that may compare equal to
// characters of other shapes gets LxAnyNameKey.
constexpr quint32 LxAnyNameKey = 0;
quint32 LxNameKey(QStringView Name);

// The items of one key in position order: one item, held as it is, or
// several, in a list of their own. (Several are rare: names equal but for
// case or punctuation, or without ASCII letters and digits.)
class TLxNameSlot {
public:
    TLxNameSlot() = default;
    TLxNameSlot(const TLxNameSlot& Other);
    TLxNameSlot& operator=(const TLxNameSlot& Other);
    TLxNameSlot(TLxNameSlot&& Other) noexcept : FBits(Other.FBits) { Other.FBits = 0; }
    TLxNameSlot& operator=(TLxNameSlot&& Other) noexcept {
        std::swap(FBits, Other.FBits);
        return *this;
    }
    ~TLxNameSlot();
    bool IsEmpty() const { return FBits == 0; }
    int Size() const;
    TLxItemProp* At(int I) const;
    void Insert(TLxItemProp* Item);
    void Remove(TLxItemProp* Item);

private:
    using TList = std::vector<TLxItemProp*>;
    // One item pointer, or (low bit set) a list of several.
    bool IsList() const { return FBits & 1; }
    TList* List() const { return reinterpret_cast<TList*>(FBits & ~quintptr(1)); }
    quintptr FBits = 0;
};

// The slots of one collection by key, in one table with open addressing:
// a lookup or a new key touches one place of the table, where a slot with
// its key is, not a bucket and then its entry elsewhere. An item that joins
// is linked at the next index step (Add), since a new item is mostly named
// at once and then linked only once.
class TLxNameIndex {
public:
    explicit TLxNameIndex(int Reserve);
    ~TLxNameIndex();
    TLxNameIndex(const TLxNameIndex&) = delete;
    TLxNameIndex& operator=(const TLxNameIndex&) = delete;
    // An item that joins the collection.
    void Add(TLxItemProp* Item);
    // Links the pending item, if any.
    void Flush();
    void Link(TLxItemProp* Item);
    void Unlink(TLxItemProp* Item);
    // The slot of Key, nullptr for none (call Flush first).
    const TLxNameSlot* Slot(quint32 Key) const {
        const TEntry* e = Find(Key);
        return e ? &e->Slot : nullptr;
    }
    // Whether some item has LxAnyNameKey.
    bool HasAnyKeyed() const { return FAnyKeyed > 0; }

private:
    // A place of the table: free while its slot is empty.
    struct TEntry {
        TLxNameSlot Slot;
        quint32 Key = 0;
    };
    // Where Key's search starts.
    quint32 Home(quint32 Key) const { return (Key * 2654435769u) >> FShift; }
    const TEntry* Find(quint32 Key) const {
        for (quint32 i = Home(Key);; i = (i + 1) & FMask) {
            const TEntry& e = FTable[i];
            if (e.Slot.IsEmpty()) return nullptr;
            if (e.Key == Key) return &e;
        }
    }
    TEntry* Find(quint32 Key) {
        return const_cast<TEntry*>(static_cast<const TLxNameIndex*>(this)->Find(Key));
    }
    // The entry of Key, a free one taken for it when there is none.
    TEntry& Place(quint32 Key);
    // Frees the entry at I, moving later entries of its run back.
    void Erase(quint32 I);
    void Grow();

    TEntry* FTable = nullptr;
    quint32 FMask = 0;
    // 32 less the number of bits of the table's size.
    int FShift = 32;
    // Entries in use.
    quint32 FUsed = 0;
    TLxItemProp* FPending = nullptr;
    // Items under LxAnyNameKey.
    int FAnyKeyed = 0;
};
