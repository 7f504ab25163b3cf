#pragma once
// TFont: the font model of the platform (name, size in points, colour, style
// set). A font reports a change only when an attribute really changes;
// Assign reports at most one change for all attributes together.

#include "platform/runtime/Object.h"
#include "platform/runtime/Set.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <functional>

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// A colour is either a fixed colour or one of the desktop's system colours,
// which is resolved from the application palette when it is used.
class TColor {
public:
    TColor() = default;
    TColor(QColor c) : FColor(c) {}
    TColor(Qt::GlobalColor c) : FColor(c) {}
    static TColor System(QPalette::ColorRole role);

    QColor ToQColor() const;
    bool IsSystem() const { return FRole >= 0; }
    bool operator==(const TColor& o) const { return FRole == o.FRole && FColor == o.FColor; }

private:
    QColor FColor = Qt::black;
    int FRole = -1;
};

class TFont : public TPersistent {
public:
    static constexpr int PixelsPerInch = 96;

    TFont();
    QString ClassName() const override { return QStringLiteral("TFont"); }

    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    int Size() const { return FSize; }
    void SetSize(int Value);
    // Height in pixels, negative as the platform writes it (-11 for 8 points).
    int Height() const;
    void SetHeight(int Value);
    const TColor& Color() const { return FColor; }
    void SetColor(const TColor& Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    void Assign(const TPersistent* Source) override;
    bool SameAs(const TFont& Other) const;

    QFont ToQFont() const;

    // Raised after every real change.
    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    QString FName;
    int FSize = 8;
    TColor FColor = TColor::System(QPalette::WindowText);
    TFontStyles FStyle;
};
