#pragma once
// An item's value while it has no value list: empty for no line, else the
// one line. Most values are short Latin-1 text: up to ShortSize such
// characters are held in place, other values as a string.
//
// Invariant: whatever form the value takes, it reads, compares, copies and
// reports exactly as the value list holding the same line would.
// Differential test: CompactItemTest (CompactValue.*) pins the compact
// value against the value list (reads, reports, a list made late, copies,
// load and save).
//
// The class owns its storage (a string or the characters in place) and
// takes 25 bytes of data; an owner that puts it in a [[no_unique_address]]
// member may place small fields in the rest of its last word.

#include <QString>
#include <QStringView>

class TLxCompactValue {
public:
    static constexpr int ShortSize = 23;

    TLxCompactValue() noexcept : FLong() {}
    TLxCompactValue(const TLxCompactValue& Other);
    TLxCompactValue(TLxCompactValue&& Other) noexcept;
    TLxCompactValue& operator=(const TLxCompactValue& Other);
    TLxCompactValue& operator=(TLxCompactValue&& Other) noexcept;
    ~TLxCompactValue() {
        if (!FIsShort) FLong.~QString();
    }

    bool IsEmpty() const { return FIsShort ? FShort.Length == 0 : FLong.isEmpty(); }
    QString ToString() const {
        return FIsShort ? QString::fromLatin1(FShort.Chars, FShort.Length) : FLong;
    }
    // Text is Value as a string when the caller has one (kept as it is
    // when the value does not fit in place).
    void Assign(QStringView Value, const QString* Text = nullptr);
    bool Equals(QStringView Value) const {
        if (!FIsShort) return FLong == Value;
        return QLatin1StringView(FShort.Chars, FShort.Length) == Value;
    }
    // The value as it is held, for readers that search it without a copy:
    // Latin-1 characters in place (IsShort), else a string.
    bool IsShort() const { return FIsShort; }
    QLatin1StringView ShortView() const { return QLatin1StringView(FShort.Chars, FShort.Length); }
    const QString& LongValue() const { return FLong; }
    void AppendTo(QString& Line) const {
        if (FIsShort)
            Line += QLatin1StringView(FShort.Chars, FShort.Length);
        else
            Line += FLong;
    }
    // Where the characters of a value not held in place are (nullptr for a
    // value held in place): a walk over many items asks for them ahead.
    const void* TextAddress() const { return FIsShort ? nullptr : FLong.constData(); }

private:
    union {
        QString FLong;
        struct {
            char Chars[ShortSize];
            quint8 Length;
        } FShort;
    };
    // FShort holds the value, not FLong.
    bool FIsShort = false;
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
