/*
 * Tests a delta font that records which of its attributes differ from a base font, and that
 * ApplyBase copies the base while keeping those differences. The font finds its base only through
 * OnGetBaseFont. SetUp builds an Arial 8 regular black base and copies it into Font before any
 * handler exists, and Connect installs a handler that supplies Base. Recording therefore starts
 * only after Connect. The tests check that a change records its delta and that a value set back to
 * the base's drops the delta. They also cover the font without a base, what OnChange sees, and
 * that recording resumes after a handler throws.
 */
#include "support/LxDeltaFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using enum TLxFontDelta;

// Black is the base colour set in SetUp, so setting the font back to it should clear fdColor,
// while Purple and Red always differ from the base.
const TColor Black = QColor(Qt::black);
const TColor Purple = QColor(128, 0, 128);
const TColor Red = QColor(Qt::red);

// A delta font copied from an Arial 8 regular black base, then connected to
// that base the way the editor connects its fonts.
class LxDeltaFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        Base.SetName(QStringLiteral("Arial"));
        Base.SetSize(8);
        Base.SetStyle({});
        Base.SetColor(Black);
        // Copying happens before Connect, so no deltas exist yet; the first test checks this.
        Font.Assign(&Base);
    }

    void Connect() {
        // The handler insists it is asked by the delta font itself and with BaseFont still null,
        // so the font passes an empty out-parameter that the handler must fill.
        Font.OnGetBaseFont = [this](TObject* Sender, TFont*& BaseFont) {
            EXPECT_EQ(Sender, &Font);
            EXPECT_EQ(BaseFont, nullptr);
            BaseFont = &Base;
        };
    }

    TFont Base;
    TLxCustomDeltaFont Font;
};

TEST_F(LxDeltaFontTest, KeepsItsDifferencesWhileFollowingTheBase) {
    EXPECT_TRUE(Font.Deltas().Empty());
    Connect();
    // The base style is empty, so adding only fsBold records fdBold alone.
    Font.SetStyle({TFontStyle::fsBold});
    Font.SetColor(Purple);
    EXPECT_EQ(Font.Deltas(), (TLxFontDeltas{fdBold, fdColor}));

    Base.SetName(QStringLiteral("Tahoma"));
    Base.SetSize(10);
    Base.SetStyle({TFontStyle::fsItalic});
    // The font takes Tahoma, 10 and italic from the base but keeps its recorded bold and purple,
    // so the styles combine into bold plus italic.
    Font.ApplyBase(&Base);
    EXPECT_EQ(Font.Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Font.Size(), 10);
    EXPECT_EQ(Font.Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic}));
    EXPECT_EQ(Font.Color(), Purple);
    // The attributes ApplyBase changed are not recorded as new deltas.
    EXPECT_EQ(Font.Deltas(), (TLxFontDeltas{fdBold, fdColor}));
}

TEST_F(LxDeltaFontTest, EachTrackedAttributeRecordsItsDelta) {
    struct TCase {
        const char* Attribute;
        std::function<void(TFont&)> Change;
        TLxFontDelta Delta;
    };
    // ARIAL against the base's Arial still records fdName, so names are compared case-sensitively.
    const TCase cases[] = {
        {"bold", [](TFont& f) { f.SetStyle({TFontStyle::fsBold}); }, fdBold},
        {"italic", [](TFont& f) { f.SetStyle({TFontStyle::fsItalic}); }, fdItalic},
        {"underline", [](TFont& f) { f.SetStyle({TFontStyle::fsUnderline}); }, fdUnderline},
        {"strike-out", [](TFont& f) { f.SetStyle({TFontStyle::fsStrikeOut}); }, fdStrikeOut},
        {"colour", [](TFont& f) { f.SetColor(Red); }, fdColor},
        {"name", [](TFont& f) { f.SetName(QStringLiteral("Courier")); }, fdName},
        {"name in other case", [](TFont& f) { f.SetName(QStringLiteral("ARIAL")); }, fdName},
        {"size", [](TFont& f) { f.SetSize(12); }, fdSize},
    };
    Connect();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Attribute);
        // Re-assigning from the base while connected leaves no deltas, so each case starts clean.
        Font.Assign(&Base);
        EXPECT_TRUE(Font.Deltas().Empty());
        c.Change(Font);
        EXPECT_EQ(Font.Deltas(), TLxFontDeltas{c.Delta});
    }
}

TEST_F(LxDeltaFontTest, ADeltaMadeEqualToTheBaseAgainIsDropped) {
    Connect();
    Font.SetColor(Purple);
    Font.SetSize(12);
    EXPECT_EQ(Font.Deltas(), (TLxFontDeltas{fdColor, fdSize}));
    Font.SetColor(Black);
    EXPECT_EQ(Font.Deltas(), TLxFontDeltas{fdSize});

    // fdColor was dropped, so the font follows the new red, while its recorded size 12 survives
    // the base's 9.
    Base.SetColor(Red);
    Base.SetSize(9);
    Font.ApplyBase(&Base);
    EXPECT_EQ(Font.Color(), Red);
    EXPECT_EQ(Font.Size(), 12);
}

TEST_F(LxDeltaFontTest, WithoutABaseNothingIsRecordedAndApplyBaseCopiesAll) {
    Font.SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    Font.SetColor(Purple);
    Font.SetName(QStringLiteral("Courier"));
    // No handler is set, so nothing differs from a base and no delta is recorded.
    EXPECT_TRUE(Font.Deltas().Empty());

    // A handler that finds no base records nothing either.
    Font.OnGetBaseFont = [](TObject*, TFont*&) {};
    // The handler leaves BaseFont null, which counts as having no base.
    Font.SetSize(14);
    EXPECT_TRUE(Font.Deltas().Empty());

    Base.SetStyle({TFontStyle::fsItalic, TFontStyle::fsStrikeOut});
    Font.ApplyBase(&Base);
    // With no recorded deltas, ApplyBase copies every attribute, including both style flags.
    EXPECT_TRUE(Base.SameAs(Font));

    // A null base leaves the font as it was.
    Font.ApplyBase(nullptr);
    EXPECT_TRUE(Base.SameAs(Font));
}

TEST_F(LxDeltaFontTest, OnChangeSeesTheDeltasOfTheChange) {
    Connect();
    TLxFontDeltas seen;
    int changes = 0;
    Font.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Font);
        // The deltas are read inside the handler, so they are already updated when OnChange fires.
        seen = Font.Deltas();
        ++changes;
    };
    Font.SetColor(Red);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, TLxFontDeltas{fdColor});
}

// ApplyBase keeps recording off while it changes the font; an exception from
// a change handler must not leave it off.
TEST_F(LxDeltaFontTest, RecordingResumesAfterAnExceptionInApplyBase) {
    Connect();
    Font.SetColor(Purple);
    Base.SetName(QStringLiteral("Tahoma"));
    Font.OnChange = [](TObject*) { throw std::runtime_error("refused"); };
    EXPECT_THROW(Font.ApplyBase(&Base), std::runtime_error);
    // The name was copied before the handler threw, so the exception escapes part-way through
    // ApplyBase.
    EXPECT_EQ(Font.Name(), QStringLiteral("Tahoma"));
    // The copied Tahoma is not recorded as fdName.
    EXPECT_EQ(Font.Deltas(), TLxFontDeltas{fdColor});

    Font.OnChange = nullptr;
    Font.SetSize(20);
    // A later change records fdSize, showing recording was switched back on.
    EXPECT_EQ(Font.Deltas(), (TLxFontDeltas{fdColor, fdSize}));
}

} // namespace
