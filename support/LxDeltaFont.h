#pragma once
// A font that remembers in which attributes it differs from a base font, so
// that it can follow later changes of the base while keeping its own
// differences (a value font that stays red while following the editor
// font's name, size and style).

#include "platform/runtime/Font.h"
#include "platform/runtime/Set.h"

#include <functional>

// The attributes that are tracked; nothing else of a font takes part.
enum class TLxFontDelta { fdBold, fdColor, fdName, fdItalic, fdSize, fdStrikeOut, fdUnderline };
using TLxFontDeltas = TSet<TLxFontDelta>;

// Supplies the base font; Font starts as nullptr and stays so when there is
// no base.
using TLxGetBaseFontEvent = std::function<void(TObject* Sender, TFont*& Font)>;

class TLxCustomDeltaFont : public TFont {
public:
    TLxCustomDeltaFont() = default;
    QString ClassName() const override { return QStringLiteral("TLxCustomDeltaFont"); }

    // The attributes in which this font differs from its base, as of the
    // last change. Not stored with the font.
    TLxFontDeltas Deltas() const { return FDeltas; }
    void SetDeltas(TLxFontDeltas Value) { FDeltas = Value; }

    // Records which attributes differ from BaseFont. Does nothing without a
    // base font or while the font is busy with a recalculation or ApplyBase.
    virtual void CalcDeltas(const TFont* BaseFont);
    // Copies from BaseFont every tracked attribute not recorded as
    // different; Deltas stays as it is. Does nothing without a base font.
    virtual void ApplyBase(const TFont* BaseFont);

    // Asks OnGetBaseFont for the base font and records the deltas against it;
    // without a handler or a base font nothing is recorded.
    void RecalcDeltas();

    TLxGetBaseFontEvent OnGetBaseFont;

protected:
    // After every change of an attribute: record the deltas again (unless
    // ApplyBase is the one changing it), then raise OnChange.
    void Changed() override;

private:
    TLxFontDeltas FDeltas;
    bool FBusy = false;
};
