// Values the cell editor cannot hold as they are (longer than a line edit's
// default limit, with line breaks, control characters, blanks at the end,
// outside the cell's mask): visiting their cell leaves the item as it was;
// what the user types reaches it whole, up to the editor's limit if one is
// set.
#include "EditorTestHost.h"

#include <gtest/gtest.h>

namespace {

// Words and blanks up to Length characters.
QString LongText(qsizetype Length) {
    QString s;
    for (int i = 0; s.size() < Length; ++i)
        s += QStringLiteral("word%1 ").arg(i);
    s.truncate(Length);
    return s;
}

// A value of Length characters whose character at ShownTextLength - 1 is
// the first half of a surrogate pair.
QString PairAcrossTheShownStart() {
    QString s = LongText(ShownTextLength - 1) + QString::fromUtf16(u"\U0001F600");
    return s + LongText(5000);
}

struct TVisitCase {
    const char* What;
    QString Value;
    QString Mask;
};

void PrintTo(const TVisitCase& C, std::ostream* Os) {
    *Os << C.What;
}

class LongValueVisit : public ::testing::TestWithParam<TVisitCase> {};

// The cursor comes onto the value cell and leaves it again, by keys.
TEST_P(LongValueVisit, LeavesTheItemAsItWas) {
    TEditorHost host;
    // The cursor is on the first row: the value arrives before it comes.
    host.Add("Other", "x");
    // The cell's text as given: a value line may hold line breaks too.
    TLxItemProp* item = host.Add("Key");
    item->Values()->Put(0, GetParam().Value);
    if (!GetParam().Mask.isEmpty()) item->SetEditMask(GetParam().Mask);
    const QStringList stored = item->Values()->Lines();
    ASSERT_EQ(stored, QStringList{GetParam().Value});
    int changes = 0;
    item->Values()->OnChange = [&](TObject*) { ++changes; };
    host.Goto(1, 1);
    host.Key(Qt::Key_Down);
    ASSERT_EQ(host.Editor->Row(), 2);
    ASSERT_TRUE(host.Inplace()->isVisible());
    EXPECT_EQ(host.Inplace()->Text(), host.Editor->GetCellText(1, 2))
        << "the editor hands the cell's text back whole";
    host.Key(Qt::Key_Up);
    ASSERT_EQ(host.Editor->Row(), 1);
    host.Editor->HideEditor();
    EXPECT_EQ(item->Values()->Lines(), stored);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(host.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, LongValueVisit,
    ::testing::Values(
        TVisitCase{"Longer_than_32767", LongText(40000), {}},
        TVisitCase{"Shown_in_part_with_a_surrogate_pair_at_the_cut", PairAcrossTheShownStart(), {}},
        TVisitCase{"Line_feed", QStringLiteral("line one\nline two"), {}},
        TVisitCase{"CR_LF_and_CR", QStringLiteral("one\r\ntwo\rthree"), {}},
        TVisitCase{"Control_characters",
                   QStringLiteral("a\x01"
                                  "b\x1f"
                                  "c\x7f"),
                   {}},
        TVisitCase{"Line_separator", QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"), {}},
        TVisitCase{"Trailing_blanks_and_tab", QStringLiteral("value \t "), {}},
        TVisitCase{"Outside_its_mask", QStringLiteral("12 x"), QStringLiteral("999;_")}),
    [](const ::testing::TestParamInfo<TVisitCase>& Info) { return Info.param.What; });

// An editor that lets the user type at most Limit characters.
class TLimitedEditor : public TLxItemListEditor {
public:
    using TLxItemListEditor::TLxItemListEditor;
    int Limit = 0;

protected:
    int GetEditLimit() override { return Limit; }
};

TEST(LongValueEdit, WithoutALimitTypingAtTheEndOfALongValueKeepsItWhole) {
    TEditorHost host;
    const QString value = LongText(40000);
    TLxItemProp* item = host.Add("Key", value);
    host.Add("Other", "x");
    host.Goto(1, 1);
    EXPECT_EQ(host.Inplace()->MaxLength(), 0);
    host.Key(Qt::Key_End);
    host.Type("!");
    EXPECT_EQ(item->Value(), value + "!");
    EXPECT_EQ(host.Inplace()->text(), value + "!") << "the editor holds the whole value now";
    // Typing over the selected whole text needs none of the rest.
    host.Key(Qt::Key_Down);
    host.Key(Qt::Key_Up);
    EXPECT_TRUE(host.Inplace()->ShowsPart());
    host.Type("new");
    EXPECT_EQ(item->Value(), "new");
}

TEST(LongValueEdit, ALimitHoldsForTypingButNotForTheLoadedValue) {
    TLimitedEditor* limited = nullptr;
    TEditorHost host(QSize(420, 300), [&](QWidget* Parent) {
        limited = new TLimitedEditor(Parent);
        limited->Limit = 5;
        return limited;
    });
    TLxItemProp* item = host.Add("Key", "longer than five");
    host.Add("Other", "x");
    host.Goto(1, 1);
    EXPECT_EQ(host.Inplace()->MaxLength(), 5);
    host.Key(Qt::Key_Down);
    EXPECT_EQ(item->Value(), "longer than five") << "a visit stores nothing";
    host.Key(Qt::Key_Up);
    host.Type("1234567");
    EXPECT_EQ(item->Value(), "12345");
}

} // namespace
