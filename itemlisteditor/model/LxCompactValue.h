#pragma once
// An item's value while it has no value list: empty for no line, else the
// one line. Most values are short Latin-1 text: up to ShortSize such
// characters are held in place. Longer Latin-1 values are held in one block
// on the heap (their length and one byte per character), other values as a
// string.
//
// Invariant: whatever form the value takes, it reads, compares, copies and
// reports exactly as the value list holding the same line would. An empty
// value is always held in place.
// Differential test: CompactItemTest (CompactValue.*) pins the compact
// value against the value list (reads, reports, a list made late, copies,
// load and save) and every form against the string it was given.
//
// The class owns its storage and takes 16 bytes.

#include <QString>
#include <QStringView>

class TLxCompactValue {
public:
    static constexpr int ShortSize = 15;

    TLxCompactValue() noexcept { FData[TagAt] = 0; }
    TLxCompactValue(const TLxCompactValue& Other);
    TLxCompactValue(TLxCompactValue&& Other) noexcept;
    TLxCompactValue& operator=(const TLxCompactValue& Other);
    TLxCompactValue& operator=(TLxCompactValue&& Other) noexcept;
    ~TLxCompactValue() { Release(); }

    bool IsEmpty() const { return FData[TagAt] == 0; }
    QString ToString() const { return IsLatin1() ? QString::fromLatin1(Latin1View()) : *Wide(); }
    // Text is Value as a string when the caller has one (kept as it is
    // when the value is neither Latin-1 nor short).
    void Assign(QStringView Value, const QString* Text = nullptr);
    bool Equals(QStringView Value) const {
        return IsLatin1() ? Latin1View() == Value : *Wide() == Value;
    }
    // The value as it is held, for readers that search it without a copy:
    // Latin-1 characters (IsLatin1, in place or in a block), else a string.
    bool IsLatin1() const { return FData[TagAt] != WideTag; }
    QLatin1StringView Latin1View() const {
        if (FData[TagAt] != BlockTag)
            return QLatin1StringView(reinterpret_cast<const char*>(FData), FData[TagAt]);
        const TBlock* block = Block();
        return QLatin1StringView(block->Chars, block->Length);
    }
    const QString& WideValue() const { return *Wide(); }
    void AppendTo(QString& Line) const {
        if (IsLatin1())
            Line += Latin1View();
        else
            Line += *Wide();
    }
    // Where the characters of a value not held in place are (nullptr for a
    // value held in place): a walk over many items asks for them ahead.
    const void* TextAddress() const {
        if (FData[TagAt] <= ShortSize) return nullptr;
        return FData[TagAt] == BlockTag ? static_cast<const void*>(Block())
                                        : static_cast<const void*>(Wide()->constData());
    }

private:
    // FData holds either the characters (FData[0, Length)) with the length
    // at TagAt, or a pointer at the start and BlockTag (a TBlock) or WideTag
    // (a QString) at TagAt.
    static constexpr int TagAt = ShortSize;
    static constexpr unsigned char BlockTag = 0xFE;
    static constexpr unsigned char WideTag = 0xFF;
    // A Latin-1 value longer than ShortSize: its length and characters in
    // one allocation (a 30-character value takes 34 bytes).
    struct TBlock {
        qint32 Length;
        char Chars[1];
    };
    static TBlock* NewBlock(qsizetype Length);
    TBlock* Block() const { return static_cast<TBlock*>(Pointer()); }
    QString* Wide() const { return static_cast<QString*>(Pointer()); }
    void* Pointer() const;
    void SetPointer(void* Pointer, unsigned char Tag);
    // Frees what is held on the heap; the value is then empty.
    void Release() noexcept;
    void CopyFrom(const TLxCompactValue& Other);
    alignas(void*) unsigned char FData[ShortSize + 1];
};

// An item's name. Most names are short Latin-1 text: up to ShortSize such
// characters are held in place, other names as a string of their own.
// Takes 16 bytes, so that an item holds its name without a block of its
// own on the heap for most names.
//
// Invariant: whatever form the name takes, it reads and compares exactly as
// the string it was given. Test: CompactItemTest (CompactName.*).
class TLxCompactName {
public:
    static constexpr int ShortSize = 15;

    TLxCompactName() noexcept { FData[LengthAt] = 0; }
    TLxCompactName(const TLxCompactName& Other);
    TLxCompactName(TLxCompactName&& Other) noexcept;
    TLxCompactName& operator=(const TLxCompactName& Other);
    TLxCompactName& operator=(TLxCompactName&& Other) noexcept;
    ~TLxCompactName() { delete Long(); }

    bool IsEmpty() const { return IsShort() ? FData[LengthAt] == 0 : Long()->isEmpty(); }
    qsizetype Size() const { return IsShort() ? FData[LengthAt] : Long()->size(); }
    QString ToString() const { return IsShort() ? QString::fromLatin1(Short()) : *Long(); }
    // Text is kept as it is (shared) when it does not fit in place.
    void Assign(const QString& Text);
    bool Equals(QStringView Text) const { return IsShort() ? Short() == Text : *Long() == Text; }
    void AppendTo(QString& Line) const {
        if (IsShort())
            Line += Short();
        else
            Line += *Long();
    }
    // Where the characters of a name not held in place are (nullptr for a
    // name held in place): a walk over many items asks for them ahead.
    const void* TextAddress() const { return IsShort() ? nullptr : Long()->constData(); }
    // Calls Read with the name's characters where they are: a
    // QLatin1StringView for a name held in place, else a QStringView.
    template <typename F> decltype(auto) Read(F&& Reader) const {
        return IsShort() ? Reader(Short()) : Reader(QStringView(*Long()));
    }

private:
    // FData holds either the characters (FData[0, Length)) with the length
    // at LengthAt, or a pointer to the string at the start and LongTag at
    // LengthAt.
    static constexpr int LengthAt = ShortSize;
    static constexpr unsigned char LongTag = 0xFF;
    bool IsShort() const { return FData[LengthAt] != LongTag; }
    QLatin1StringView Short() const {
        return QLatin1StringView(reinterpret_cast<const char*>(FData), FData[LengthAt]);
    }
    QString* Long() const;
    void SetLong(QString* Text);
    alignas(void*) unsigned char FData[ShortSize + 1];
};
