/*
 * Records which attributes of this font differ from a base font, and copies the base into the
 * attributes that do not differ. Changed calls RecalcDeltas, which fetches the base through
 * OnGetBaseFont and passes it to CalcDeltas. FBusy is set for the whole of CalcDeltas and
 * ApplyBase, so any Changed raised by ApplyBase's setter calls skips that recalculation and cannot
 * erase the recorded deltas.
 */
#include "support/LxDeltaFont.h"

namespace {

// Holds the busy flag for the span of a recalculation or ApplyBase and
// clears it on every way out, exceptions included.
class TBusyGuard {
public:
    explicit TBusyGuard(bool& Busy) : FBusy(Busy) { FBusy = true; }
    ~TBusyGuard() { FBusy = false; }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    bool& FBusy;
};

struct TStyleDelta {
    TFontStyle Style;
    TLxFontDelta Delta;
};

// Shared by CalcDeltas and ApplyBase, so both handle the same four style flags.
constexpr TStyleDelta StyleDeltas[] = {
    {TFontStyle::fsBold, TLxFontDelta::fdBold},
    {TFontStyle::fsItalic, TLxFontDelta::fdItalic},
    {TFontStyle::fsStrikeOut, TLxFontDelta::fdStrikeOut},
    {TFontStyle::fsUnderline, TLxFontDelta::fdUnderline},
};

} // namespace

void TLxCustomDeltaFont::CalcDeltas(const TFont* BaseFont) {
    if (FBusy || !BaseFont) return;
    TBusyGuard busy(FBusy);
    TLxFontDeltas deltas;
    const TFontStyles style = Style();
    const TFontStyles baseStyle = BaseFont->Style();
    for (const TStyleDelta& d : StyleDeltas)
        if (style.Contains(d.Style) != baseStyle.Contains(d.Style)) deltas.Include(d.Delta);
    if (!(Color() == BaseFont->Color())) deltas.Include(TLxFontDelta::fdColor);
    if (Name() != BaseFont->Name()) deltas.Include(TLxFontDelta::fdName);
    if (Size() != BaseFont->Size()) deltas.Include(TLxFontDelta::fdSize);
    // FDeltas is replaced as a whole; a bold red font against a plain black base gives {fdBold,
    // fdColor}.
    FDeltas = deltas;
}

void TLxCustomDeltaFont::ApplyBase(const TFont* BaseFont) {
    if (FBusy || !BaseFont) return;
    TBusyGuard busy(FBusy);
    TFontStyles style = Style();
    const TFontStyles baseStyle = BaseFont->Style();
    for (const TStyleDelta& d : StyleDeltas) {
        if (FDeltas.Contains(d.Delta)) continue;
        if (baseStyle.Contains(d.Style))
            style.Include(d.Style);
        else
            style.Exclude(d.Style);
    }
    // The style is assembled first and set once, changing only the flags absent from FDeltas.
    SetStyle(style);
    if (!FDeltas.Contains(TLxFontDelta::fdColor)) SetColor(BaseFont->Color());
    if (!FDeltas.Contains(TLxFontDelta::fdName)) SetName(BaseFont->Name());
    if (!FDeltas.Contains(TLxFontDelta::fdSize)) SetSize(BaseFont->Size());
}

void TLxCustomDeltaFont::RecalcDeltas() {
    if (!OnGetBaseFont) return;
    TFont* base = nullptr;
    OnGetBaseFont(this, base);
    if (base) CalcDeltas(base);
}

void TLxCustomDeltaFont::Changed() {
    if (!FBusy) RecalcDeltas();
    TFont::Changed();
}
