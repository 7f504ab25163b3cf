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
