#include "itemlisteditor/model/LxCompactValue.h"

#include <cstring>
#include <new>
#include <utility>

TLxCompactValue::TLxCompactValue(const TLxCompactValue& Other) : FIsShort(Other.FIsShort) {
    if (FIsShort)
        FShort = Other.FShort;
    else
        new (&FLong) QString(Other.FLong);
}

TLxCompactValue::TLxCompactValue(TLxCompactValue&& Other) noexcept : FIsShort(Other.FIsShort) {
    if (FIsShort)
        FShort = Other.FShort;
    else
        new (&FLong) QString(std::move(Other.FLong));
}

TLxCompactValue& TLxCompactValue::operator=(const TLxCompactValue& Other) {
    if (this == &Other) return *this;
    if (Other.FIsShort) {
        if (!FIsShort) FLong.~QString();
        FShort = Other.FShort;
        FIsShort = true;
    } else if (FIsShort) {
        new (&FLong) QString(Other.FLong);
        FIsShort = false;
    } else {
        FLong = Other.FLong;
    }
    return *this;
}

TLxCompactValue& TLxCompactValue::operator=(TLxCompactValue&& Other) noexcept {
    if (this == &Other) return *this;
    if (Other.FIsShort) {
        if (!FIsShort) FLong.~QString();
        FShort = Other.FShort;
        FIsShort = true;
    } else if (FIsShort) {
        new (&FLong) QString(std::move(Other.FLong));
        FIsShort = false;
    } else {
        FLong = std::move(Other.FLong);
    }
    return *this;
}

void TLxCompactValue::Assign(QStringView Value, const QString* Text) {
    bool fits = Value.size() <= ShortSize;
    for (qsizetype i = 0; fits && i < Value.size(); ++i)
        fits = Value.at(i).unicode() <= 0xFF;
    if (!fits) {
        QString text = Text ? *Text : Value.toString();
        if (FIsShort) {
            new (&FLong) QString(std::move(text));
            FIsShort = false;
        } else {
            FLong = std::move(text);
        }
        return;
    }
    if (!FIsShort) {
        FLong.~QString();
        FIsShort = true;
    }
    for (qsizetype i = 0; i < Value.size(); ++i)
        FShort.Chars[i] = static_cast<char>(Value.at(i).unicode());
    FShort.Length = static_cast<quint8>(Value.size());
}

// ============================================================ TLxCompactName

QString* TLxCompactName::Long() const {
    if (IsShort()) return nullptr;
    QString* text;
    std::memcpy(&text, FData, sizeof text);
    return text;
}

void TLxCompactName::SetLong(QString* Text) {
    std::memcpy(FData, &Text, sizeof Text);
    FData[LengthAt] = LongTag;
}

TLxCompactName::TLxCompactName(const TLxCompactName& Other) {
    if (Other.IsShort())
        std::memcpy(FData, Other.FData, sizeof FData);
    else
        SetLong(new QString(*Other.Long()));
}

TLxCompactName::TLxCompactName(TLxCompactName&& Other) noexcept {
    std::memcpy(FData, Other.FData, sizeof FData);
    Other.FData[LengthAt] = 0;
}

TLxCompactName& TLxCompactName::operator=(const TLxCompactName& Other) {
    if (this != &Other) *this = TLxCompactName(Other);
    return *this;
}

TLxCompactName& TLxCompactName::operator=(TLxCompactName&& Other) noexcept {
    if (this != &Other) {
        delete Long();
        std::memcpy(FData, Other.FData, sizeof FData);
        Other.FData[LengthAt] = 0;
    }
    return *this;
}

void TLxCompactName::Assign(const QString& Text) {
    bool fits = Text.size() <= ShortSize;
    for (qsizetype i = 0; fits && i < Text.size(); ++i)
        fits = Text.at(i).unicode() <= 0xFF;
    if (!fits) {
        if (QString* text = Long())
            *text = Text;
        else
            SetLong(new QString(Text));
        return;
    }
    delete Long();
    for (qsizetype i = 0; i < Text.size(); ++i)
        FData[i] = static_cast<unsigned char>(Text.at(i).unicode());
    FData[LengthAt] = static_cast<unsigned char>(Text.size());
}
