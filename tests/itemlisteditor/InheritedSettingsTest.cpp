// Settings the component has as a control: the font it takes from its
// parent (and passes on to items, delta fonts and the in-place editor), and
// the storage of the control and hint window settings.
#include "EditorTestHost.h"
#include "itemlisteditor/LxHintWindow.h"
#include "platform/runtime/ComponentStore.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QFont MakeFont(const char* Family, int Points) {
    QFont F{QString::fromLatin1(Family)};
    F.setPointSize(Points);
    return F;
}

TEST(EditorParentFontTest, ItemsAndDeltaFontsFollowTheParentsFont) {
    QWidget Parent;
    Parent.setFont(MakeFont("Serif", 14));
    auto* E = new TLxItemListEditor(&Parent);
    EXPECT_TRUE(E->ParentFont());
    TLxItemProp* Plain = E->Items()->Add();
    Plain->SetName(QStringLiteral("Plain"));
    TLxItemProp* Cat = E->Items()->Add();
    Cat->SetName(QStringLiteral("Cat"));
    Cat->SetCategory(true);
    E->ValueFont()->SetColor(TColor(Qt::red));

    Parent.setFont(MakeFont("Monospace", 19));
    for (const TFont* F : std::initializer_list<const TFont*>{
             E->Font(), Plain->Font(), Plain->ValueFont(), Cat->Font(), E->ValueFont(),
             E->CategoryFont(), E->TitleCaptionFont()}) {
        EXPECT_EQ(F->Name(), QStringLiteral("Monospace"));
        EXPECT_EQ(F->Size(), 19);
    }
    EXPECT_TRUE(Cat->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(E->ValueFont()->Color().ToQColor(), QColor(Qt::red));
    EXPECT_TRUE(E->ParentFont());

    // The editor's own font stops the following; items keep following it.
    E->Font()->SetSize(10);
    Parent.setFont(MakeFont("Serif", 22));
    EXPECT_FALSE(E->ParentFont());
    EXPECT_EQ(Plain->Font()->Size(), 10);
    EXPECT_EQ(Plain->Font()->Name(), QStringLiteral("Monospace"));
    E->SetParentFont(true);
    EXPECT_EQ(Plain->Font()->Size(), 22);
    EXPECT_EQ(Plain->Font()->Name(), QStringLiteral("Serif"));
}

// The in-place editor of a name cell shows the name in the font it is
// painted in (a section's bold font, say); a value cell shows the value font.
TEST(EditorParentFontTest, TheInPlaceEditorShowsTheCellsPaintedFont) {
    TEditorHost H;
    TLxItemListEditor* E = H.Editor;
    E->SetPropertyOptions(TILEPropOptions{TILEPropOption::propEdit});
    E->ValueFont()->SetStyle(TFontStyles{TFontStyle::fsItalic});
    TLxItemProp* Section = H.Add(QStringLiteral("[Section]"), QStringLiteral("v"));
    Section->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    Section->Font()->SetSize(15);

    H.Goto(0, 1);
    ASSERT_TRUE(H.Inplace() && H.Inplace()->isVisible());
    EXPECT_EQ(H.Inplace()->font(), Section->Font()->ToQFont());
    H.Goto(1, 1);
    EXPECT_EQ(H.Inplace()->font(), Section->ValueFont()->ToQFont());
    EXPECT_TRUE(H.Inplace()->font().italic());

    // A later change of the window's font reaches the shown editor as well.
    H.Goto(0, 1);
    Section->SetParentFont(true);
    H.Window->setFont(MakeFont("Serif", 18));
    EXPECT_EQ(Section->Font()->Size(), 18);
    EXPECT_EQ(H.Inplace()->font(), Section->Font()->ToQFont());
}

// --- Storage --------------------------------------------------------------------

TEST(InheritedSettingsStorageTest, DefaultsAreNotWritten) {
    QWidget Parent;
    Parent.setFont(MakeFont("Serif", 13));
    auto* E = new TLxItemListEditor(&Parent);
    const TStoreNode Root = TStoreNode::Parse(E->SettingsText());
    for (const char* Absent :
         {"BiDiMode", "BorderStyle", "Font", "ParentFont", "ShowHint", "Visible"})
        EXPECT_FALSE(Root.Has(QString::fromLatin1(Absent))) << Absent;
    // The only child control: the first in the tab order.
    EXPECT_EQ(Root.Find(QStringLiteral("TabOrder"))->AsInteger(), 0);
    const TStoreNode* Hint = Root.Find(QStringLiteral("HintWindow"));
    ASSERT_NE(Hint, nullptr);
    for (const char* Absent : {"BiDiMode", "Caption"})
        EXPECT_FALSE(Hint->Has(QString::fromLatin1(Absent))) << Absent;

    TLxItemListEditor Alone;
    EXPECT_FALSE(TStoreNode::Parse(Alone.SettingsText()).Has(QStringLiteral("TabOrder")));
}

TEST(InheritedSettingsStorageTest, ChangedSettingsRoundTrip) {
    QWidget FormA;
    new QPushButton(QStringLiteral("first"), &FormA);
    auto* A = new TLxItemListEditor(&FormA);
    new QPushButton(QStringLiteral("last"), &FormA);
    A->SetBiDiMode(Qt::RightToLeft);
    A->SetBorderStyle(TBorderStyle::bsNone);
    A->SetVisible(false);
    A->SetTabOrder(2);
    A->SetShowHint(false);
    A->HintWindow()->SetCaption(QStringLiteral("a <b>caption</b>\r\nline 2"));
    A->HintWindow()->SetBiDiMode(Qt::RightToLeft);
    TFont Own;
    Own.Assign(A->Font());
    A->SetFont(&Own); // the same attributes, but the control's own now
    ASSERT_FALSE(A->ParentFont());
    const QString Text = A->SettingsText();

    QWidget FormB;
    FormB.setFont(MakeFont("Monospace", 24));
    new QPushButton(QStringLiteral("first"), &FormB);
    new QPushButton(QStringLiteral("last"), &FormB);
    auto* B = new TLxItemListEditor(&FormB);
    ASSERT_EQ(B->TabOrder(), 2);
    B->SetTabOrder(0);
    B->LoadSettingsText(Text);
    EXPECT_EQ(B->BiDiMode(), Qt::RightToLeft);
    EXPECT_EQ(B->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_FALSE(B->Visible());
    EXPECT_EQ(B->TabOrder(), 2);
    EXPECT_FALSE(B->ShowHint());
    EXPECT_EQ(B->HintWindow()->Caption(), QStringLiteral("a <b>caption</b>\r\nline 2"));
    EXPECT_EQ(B->HintWindow()->BiDiMode(), Qt::RightToLeft);
    EXPECT_FALSE(B->ParentFont());
    EXPECT_TRUE(B->Font()->SameAs(*A->Font()));
    // Written again, the text is the same.
    EXPECT_EQ(B->SettingsText(), Text);
}

TEST(InheritedSettingsStorageTest, AFollowedFontIsNotStoredAndKeepsFollowing) {
    QWidget FormA;
    FormA.setFont(MakeFont("Serif", 13));
    auto* A = new TLxItemListEditor(&FormA);
    const QString Text = A->SettingsText();

    QWidget FormB;
    FormB.setFont(MakeFont("Monospace", 21));
    auto* B = new TLxItemListEditor(&FormB);
    B->LoadSettingsText(Text);
    EXPECT_TRUE(B->ParentFont());
    EXPECT_EQ(B->Font()->Size(), 21);
    FormB.setFont(MakeFont("Monospace", 9));
    EXPECT_EQ(B->Font()->Size(), 9);
}

} // namespace
