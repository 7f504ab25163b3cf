/*
 * Implements the font and colour model. Each setter stores its value and calls Changed only when
 * the value differs, so OnChange fires once per real change. Assign copies all four attributes and
 * calls Changed once. A TColor holds either a fixed QColor or a palette role, and ToQFont turns
 * the name, the point size and the style set into a QFont.
 */
#include "platform/runtime/Font.h"

#include <QGuiApplication>
#include <cmath>

TColor TColor::System(QPalette::ColorRole role) {
    TColor c;
    c.FRole = role;
    // A system colour keeps an invalid QColor, so two system colours compare equal exactly when
    // their roles match.
    c.FColor = QColor();
    return c;
}

QColor TColor::ToQColor() const {
    // An FRole of -1 marks a fixed colour. A role is looked up in the current application palette
    // on every call, so the result follows palette changes.
    if (FRole < 0) return FColor;
    return QGuiApplication::palette().color(static_cast<QPalette::ColorRole>(FRole));
}

TFont::TFont() : FName(QStringLiteral("Sans Serif")) {}

void TFont::SetName(const QString& Value) {
    if (FName == Value) return;
    FName = Value;
    Changed();
}

void TFont::SetSize(int Value) {
    if (FSize == Value) return;
    FSize = Value;
    Changed();
}

int TFont::Height() const {
    // Points become pixels at 96 per inch: 8 pt gives 8*96/72 = 10.67, which rounds to 11 and is
    // returned as -11.
    return -static_cast<int>(std::lround(FSize * double(PixelsPerInch) / 72.0));
}

void TFont::SetHeight(int Value) {
    // The sign is ignored. For -11, 11*72/96 = 8.25 rounds to 8 points, so Height and SetHeight
    // round-trip.
    SetSize(static_cast<int>(std::lround(std::abs(Value) * 72.0 / PixelsPerInch)));
}

void TFont::SetColor(const TColor& Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}

bool TFont::SameAs(const TFont& Other) const {
    return FName == Other.FName && FSize == Other.FSize && FColor == Other.FColor &&
           FStyle == Other.FStyle;
}

void TFont::Assign(const TPersistent* Source) {
    if (auto src = dynamic_cast<const TFont*>(Source)) {
        // An equal font returns early, so no OnChange is raised.
        if (SameAs(*src)) return;
        FName = src->FName;
        FSize = src->FSize;
        FColor = src->FColor;
        FStyle = src->FStyle;
        Changed();
        return;
    }
    // Any other source type falls back to the source's AssignTo, which by default raises
    // EConvertError.
    TPersistent::Assign(Source);
}

QFont TFont::ToQFont() const {
    QFont f(FName);
    // A size of zero or below falls back to 8 points.
    f.setPointSize(FSize > 0 ? FSize : 8);
    f.setBold(FStyle.Contains(TFontStyle::fsBold));
    f.setItalic(FStyle.Contains(TFontStyle::fsItalic));
    f.setUnderline(FStyle.Contains(TFontStyle::fsUnderline));
    f.setStrikeOut(FStyle.Contains(TFontStyle::fsStrikeOut));
    return f;
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}
