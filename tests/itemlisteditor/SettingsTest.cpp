// The component's settings: initial values, setters, and the stored form.
#include "ComponentTestUtil.h"

#include "itemlisteditor/LxHintWindow.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "platform/runtime/ComponentStore.h"
#include "platform/runtime/Picture.h"

#include <gtest/gtest.h>

using namespace lxtest;
using enum TILEDisplayOption;
using enum TILEPropOption;

namespace {

// Each expectation pins one initial value of a default component.
TEST(SettingsTest, NewComponentHasItsInitialValues) {
    TLxItemListEditor E;
    EXPECT_FALSE(E.ArrangeByCategory());
    EXPECT_FALSE(E.CaseSensitive());
    // The category font takes the editor font's name and size, and adds bold and its own color.
    EXPECT_EQ(E.CategoryFont()->Name(), E.Font()->Name());
    EXPECT_EQ(E.CategoryFont()->Size(), E.Font()->Size());
    EXPECT_TRUE(E.CategoryFont()->Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(E.CategoryFont()->Color().ToQColor(), QColor(128, 0, 128));
    EXPECT_EQ(E.ColCount(), 2);
    EXPECT_EQ(E.RowCount(), 2);
    EXPECT_EQ(E.FixedCols(), 0);
    EXPECT_EQ(E.FixedRows(), 1);
    EXPECT_EQ(E.DefaultColWidth(), 150);
    EXPECT_EQ(E.DefaultRowHeight(), 18);
    EXPECT_TRUE(E.DeleteBlanks());
    EXPECT_EQ(E.DisplayOptions(),
              (TILEDisplayOptions{doColumnTitles, doAutoColResize, doKeyColFixed, doShowReadOnly}));
    EXPECT_EQ(E.DropDownRows(), 8);
    EXPECT_TRUE(E.HideSelection());
    ASSERT_NE(E.HintWindow(), nullptr);
    EXPECT_EQ(E.HintWindow()->Interval(), 0);
    EXPECT_EQ(E.Indent(), 11);
    EXPECT_EQ(E.Items()->Count(), 0);
    EXPECT_EQ(E.PlusGlyph()->Bitmap().size(), QSize(9, 9));
    EXPECT_EQ(E.MinusGlyph()->Bitmap().size(), QSize(9, 9));
    // The grid options are compared as one whole set.
    EXPECT_EQ(E.Options().ToInt(), 25743u);
    EXPECT_EQ(E.Orientation(), TLxGridOrientation::goVertical);
    EXPECT_EQ(E.PathDelimiter(), QStringLiteral("."));
    EXPECT_TRUE(E.PropertyOptions().Empty());
    EXPECT_EQ(E.ShowItemHintStyle(), TGridShowHints::shValueAndHint);
    EXPECT_FALSE(E.Sorted());
    EXPECT_EQ(E.TitleCaptions()->ToStringList(),
              (QStringList{QStringLiteral("Property"), QStringLiteral("Value")}));
    EXPECT_TRUE(E.TitleCaptionFont()->SameAs(*E.Font()));
    EXPECT_TRUE(E.ValueFont()->SameAs(*E.Font()));
    // The cursor starts in the value column of the first data row.
    EXPECT_EQ(E.Col(), 1);
    EXPECT_EQ(E.Row(), 1);
    EXPECT_EQ(E.size(), QSize(306, 300));
    EXPECT_EQ(E.AllItemCount(), 0);
}

// The setter adjusts propAdd against propEdit. propAdd set on its own gains propEdit when propEdit
// was off. Clearing propEdit when both were on removes propAdd too. propDelete and propUnique pass
// through unchanged.
TEST(SettingsTest, PropertyOptionsKeepAddWithEdit) {
    struct Case {
        TILEPropOptions Before, Set, Expected;
    } Cases[] = {
        {{}, {propAdd}, {propEdit, propAdd}},
        {{propEdit, propAdd}, {propAdd}, {}},
        {{propEdit, propAdd}, {propEdit}, {propEdit}},
        {{}, {propDelete, propUnique}, {propDelete, propUnique}},
        {{propEdit}, {propAdd, propEdit}, {propEdit, propAdd}},
    };
    for (const Case& C : Cases) {
        // The pointer difference gives the case's index in Cases.
        SCOPED_TRACE(::testing::Message() << "case " << (&C - Cases));
        TLxItemListEditor E;
        E.SetPropertyOptions(C.Before);
        ASSERT_EQ(E.PropertyOptions(), C.Before);
        E.SetPropertyOptions(C.Set);
        EXPECT_EQ(E.PropertyOptions(), C.Expected) << C.Set.ToInt();
    }
}

// Without propEdit the name column can't hold the cursor, so it moves to the value column 1.
TEST(SettingsTest, RemovingEditMovesTheCursorOffTheNameColumn) {
    TLxItemListEditor E;
    AddPath(E, QStringLiteral("A"));
    E.SetPropertyOptions({propEdit});
    E.SetCol(0);
    ASSERT_EQ(E.Col(), 0);
    E.SetPropertyOptions({});
    EXPECT_EQ(E.Col(), 1);
}

TEST(SettingsTest, OutOfRangeValuesAreIgnored) {
    TLxItemListEditor E;
    // A value of 0 is ignored and the initial 8 stays.
    E.SetDropDownRows(0);
    EXPECT_EQ(E.DropDownRows(), 8);
    E.SetDropDownRows(3);
    EXPECT_EQ(E.DropDownRows(), 3);
    // A negative indent is ignored, while 0 is accepted.
    E.SetIndent(-1);
    EXPECT_EQ(E.Indent(), 11);
    E.SetIndent(0);
    EXPECT_EQ(E.Indent(), 0);
}

// Changing the editor font's size and name reaches every derived font, including those of items
// and categories.
TEST(SettingsTest, FontChangesReachTheDeltaFontsAndTheItems) {
    TLxItemListEditor E;
    TLxItemProp* Plain = AddPath(E, QStringLiteral("plain"));
    TLxItemProp* Cat = E.Items()->AddCategory(QStringLiteral("Cat"));
    E.ValueFont()->SetColor(TColor(Qt::red));
    E.Font()->SetSize(14);
    E.Font()->SetName(QStringLiteral("Serif"));
    for (TFont* F :
         std::initializer_list<TFont*>{E.ValueFont(), E.CategoryFont(), E.TitleCaptionFont(),
                                       Plain->Font(), Plain->ValueFont(), Cat->Font()}) {
        EXPECT_EQ(F->Size(), 14);
        EXPECT_EQ(F->Name(), QStringLiteral("Serif"));
    }
    // Each font keeps what it set apart from the editor's font.
    EXPECT_EQ(E.ValueFont()->Color().ToQColor(), QColor(Qt::red));
    EXPECT_EQ(Plain->ValueFont()->Color().ToQColor(), QColor(Qt::red));
    EXPECT_TRUE(E.CategoryFont()->Style().Contains(TFontStyle::fsBold));
    EXPECT_TRUE(Cat->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(Cat->Font()->Color().ToQColor(), QColor(128, 0, 128));
    EXPECT_FALSE(Plain->Font()->Style().Contains(TFontStyle::fsBold));
    // Assigning copies into the editor's own object.
    TFont Other;
    Other.SetSize(20);
    E.SetTitleCaptionFont(&Other);
    EXPECT_EQ(E.TitleCaptionFont()->Size(), 20);
    EXPECT_NE(static_cast<TFont*>(E.TitleCaptionFont()), &Other);
}

// ShownEditor gives an editor whose in-place editor exists.
TEST(SettingsTest, DropDownRowsReachTheInPlaceEditor) {
    auto E = ShownEditor();
    ASSERT_NE(E->InplaceEdit(), nullptr) << "shown with goAlwaysShowEditor";
    EXPECT_EQ(E->InplaceEdit()->DropDownRows(), 8);
    E->SetDropDownRows(5);
    EXPECT_EQ(E->InplaceEdit()->DropDownRows(), 5);
    E->SetDropDownRows(0);
    // As with the component itself, 0 is ignored, so the in-place editor keeps 5.
    EXPECT_EQ(E->InplaceEdit()->DropDownRows(), 5);
}

// Assigning lines replaces the old items.
TEST(SettingsTest, AssigningStringsReplacesTheItems) {
    TLxItemListEditor E;
    AddPath(E, QStringLiteral("old"), QStringLiteral("1"));
    TStringList Lines;
    Lines.SetText(QStringLiteral("a.b=2\nc=3\n"));
    E.SetStrings(&Lines);
    // The path a.b creates parent a as its own line "a=", and every line ends in CR LF.
    EXPECT_EQ(E.Strings()->Text(), QStringLiteral("a=\r\na.b=2\r\nc=3\r\n"));
    // a and c are the two top-level items, and b sits under a.
    EXPECT_EQ(E.Items()->Count(), 2);
}

// Settings at their initial values are left out of the stored text, while the listed font, glyph,
// item and hint window entries are always written.
TEST(SettingsTest, StoredDefaultsAreNotWritten) {
    TLxItemListEditor E;
    const TStoreNode Root = TStoreNode::Parse(E.SettingsText());
    for (const char* Absent : {"ArrangeByCategory",
                               "CaseSensitive",
                               "ColCount",
                               "DefaultColWidth",
                               "DefaultRowHeight",
                               "DeleteBlanks",
                               "DisplayOptions",
                               "DropDownRows",
                               "FixedCols",
                               "HideSelection",
                               "Indent",
                               "Options",
                               "Orientation",
                               "PropertyOptions",
                               "RowCount",
                               "ShowItemHintStyle",
                               "Sorted",
                               "Strings",
                               "TitleCaptions",
                               "Color",
                               "FixedColor",
                               "DefaultDrawing"})
        EXPECT_FALSE(Root.Has(QString::fromLatin1(Absent))) << Absent;
    for (const char* Always : {"CategoryFont", "HintWindow", "Items", "MinusGlyph", "PathDelimiter",
                               "PlusGlyph", "TitleCaptionFont", "ValueFont"})
        EXPECT_TRUE(Root.Has(QString::fromLatin1(Always))) << Always;
    // The hint window's own default interval is 1000, so the 0 is written.
    EXPECT_EQ(
        Root.Find(QStringLiteral("HintWindow"))->Find(QStringLiteral("Interval"))->AsInteger(), 0);
}

TEST(SettingsTest, IndentIsStoredUnlessElevenAndReadsBack) {
    // 11 is the initial indent, and 0 checks that a stored zero is not mistaken for an absent
    // value.
    for (int Indent : {17, 0, 11, 30}) {
        SCOPED_TRACE(::testing::Message() << "Indent " << Indent);
        TLxItemListEditor A;
        A.SetIndent(Indent);
        const QString Text = A.SettingsText();
        // Only the initial value 11 is left out.
        EXPECT_EQ(TStoreNode::Parse(Text).Has(QStringLiteral("Indent")), Indent != 11);
        TLxItemListEditor B;
        B.LoadSettingsText(Text);
        EXPECT_EQ(B.Indent(), Indent);
    }
}

// Captions are stored when they differ from the initial Property and Value lines. A single
// "Property" line differs too, and each case must read back the same lines.
TEST(SettingsTest, TitleCaptionsAreStoredOnlyWhenTheyDiffer) {
    struct Case {
        const char* Text;
        bool Stored;
    } Cases[] = {{"Property\nValue\n", false},
                 {"Value\nProperty\n", true},
                 {"Property\n", true},
                 {"Key\nSetting\nMore\n", true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        TLxItemListEditor A;
        TStringList Lines;
        Lines.SetText(QString::fromLatin1(C.Text));
        A.SetTitleCaptions(&Lines);
        const QString Text = A.SettingsText();
        EXPECT_EQ(TStoreNode::Parse(Text).Has(QStringLiteral("TitleCaptions")), C.Stored) << C.Text;
        TLxItemListEditor B;
        B.LoadSettingsText(Text);
        EXPECT_EQ(B.TitleCaptions()->ToStringList(), Lines.ToStringList());
    }
}

// Every setting changed, written, read into a new component and written
// again gives the same text; the values themselves are checked as well.
TEST(SettingsTest, WriteReadRoundTripRestoresChangedSettings) {
    // A changes settings away from their initial values so each one must be written.
    TLxItemListEditor A;
    A.SetArrangeByCategory(true);
    A.SetCaseSensitive(true);
    A.CategoryFont()->SetColor(TColor(QColor(0, 128, 0)));
    A.SetDeleteBlanks(false);
    A.SetDisplayOptions({doColumnTitles, doMultiColValues});
    A.SetColCount(3);
    A.SetDefaultRowHeight(21);
    A.SetDropDownRows(12);
    A.SetHideSelection(false);
    A.HintWindow()->SetInterval(1500);
    A.HintWindow()->SetColor(TColor(QColor(255, 255, 200)));
    A.HintWindow()->Font()->SetSize(11);
    A.SetIndent(17);
    A.SetOptions(A.Options().With(TGridOption::goRowSizing));
    A.SetPathDelimiter(QStringLiteral("::"));
    A.SetPropertyOptions({propEdit, propUnique});
    A.SetShowItemHintStyle(TGridShowHints::shHintOnly);
    A.Font()->SetSize(10);
    A.ValueFont()->SetStyle({TFontStyle::fsItalic});
    A.TitleCaptionFont()->SetColor(TColor(Qt::blue));
    TStringList Captions;
    Captions.SetText(QStringLiteral("Value\nProperty\nExtra \"quoted\"\n"));
    A.SetTitleCaptions(&Captions);
    // Items with fonts, values, states and a subtree.
    A.SetArrangeByCategory(false);
    TLxItemProp* Sec = AddPath(A, QStringLiteral("[Section]"));
    Sec->Font()->SetStyle({TFontStyle::fsBold});
    // With "::" as the delimiter, this path nests Key under [Section].
    TLxItemProp* Key = AddPath(A, QStringLiteral("[Section]::Key"), QStringLiteral("v1"));
    Key->Values()->Add(QStringLiteral("v2"));
    Key->SetHint(QStringLiteral("a hint\nover two lines"));
    Key->ValueFont()->SetColor(TColor(Qt::red));
    Key->SetEditMask(QStringLiteral("^[0-9]+$"));
    Key->SetExpressionMask(true);
    Key->SetTag(42);
    TLxItemProp* Pick = AddPath(A, QStringLiteral("[Section]::Colour"));
    TStringList Choices;
    Choices.SetText(QStringLiteral("Red\nGreen\n"));
    Pick->SetPickList(&Choices);
    AddPath(A, QStringLiteral("Off"))->SetEnabled(false);
    AddPath(A, QStringLiteral("Fixed"))->SetReadOnly(true);
    AddPath(A, QStringLiteral("Hidden"))->SetVisible(false);
    TLxItemProp* Cat = A.Items()->AddCategory(QStringLiteral("Group"));
    Cat->SetDefaultCategory(true);
    Sec->SetExpanded(true);
    A.SetArrangeByCategory(true);

    // A second write from B must give the same text, showing that the read loses nothing the
    // writer stores.
    const QString Text = A.SettingsText();
    TLxItemListEditor B;
    B.LoadSettingsText(Text);
    EXPECT_EQ(B.SettingsText(), Text);

    EXPECT_TRUE(B.CaseSensitive());
    EXPECT_TRUE(B.ArrangeByCategory());
    EXPECT_EQ(B.CategoryFont()->Color().ToQColor(), QColor(0, 128, 0));
    EXPECT_FALSE(B.DeleteBlanks());
    EXPECT_EQ(B.DisplayOptions(), (TILEDisplayOptions{doColumnTitles, doMultiColValues}));
    EXPECT_EQ(B.ColCount(), 3);
    EXPECT_EQ(B.DefaultRowHeight(), 21);
    EXPECT_EQ(B.DropDownRows(), 12);
    EXPECT_FALSE(B.HideSelection());
    EXPECT_EQ(B.HintWindow()->Interval(), 1500);
    EXPECT_EQ(B.HintWindow()->Color().ToQColor(), QColor(255, 255, 200));
    EXPECT_EQ(B.HintWindow()->Font()->Size(), 11);
    EXPECT_EQ(B.Indent(), 17);
    EXPECT_TRUE(B.Options().Contains(TGridOption::goRowSizing));
    EXPECT_EQ(B.PathDelimiter(), QStringLiteral("::"));
    EXPECT_EQ(B.PropertyOptions(), (TILEPropOptions{propEdit, propUnique}));
    EXPECT_EQ(B.ShowItemHintStyle(), TGridShowHints::shHintOnly);
    EXPECT_EQ(B.Font()->Size(), 10);
    EXPECT_TRUE(B.ValueFont()->Style().Contains(TFontStyle::fsItalic));
    EXPECT_EQ(B.TitleCaptionFont()->Color().ToQColor(), QColor(Qt::blue));
    EXPECT_EQ(B.TitleCaptions()->ToStringList(), Captions.ToStringList());
    EXPECT_EQ(B.Strings()->Text(), A.Strings()->Text());
    TLxItemProp* BKey = B.Items()->FindByPath(QStringLiteral("[Section]::Key"));
    ASSERT_NE(BKey, nullptr);
    // v1 is the value given to AddPath and v2 was added afterwards.
    EXPECT_EQ(BKey->Values()->ToStringList(), (QStringList{"v1", "v2"}));
    EXPECT_EQ(BKey->Hint(), Key->Hint());
    EXPECT_EQ(BKey->ValueFont()->Color().ToQColor(), QColor(Qt::red));
    // Setting its own color detaches the key's value font from its parent.
    EXPECT_FALSE(BKey->ParentValueFont());
    EXPECT_TRUE(BKey->ExpressionMask());
    EXPECT_EQ(BKey->Tag(), 42);
    EXPECT_TRUE(B.Items()->Items(0)->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_TRUE(B.Items()->Items(0)->Expanded());
    EXPECT_EQ(B.Items()->FindByPath(QStringLiteral("[Section]::Colour"))->EditStyle(),
              TEditStyle::esPickList);
    EXPECT_FALSE(B.Items()->FindByPath(QStringLiteral("Off"))->Enabled());
    EXPECT_TRUE(B.Items()->FindByPath(QStringLiteral("Fixed"))->ReadOnly());
    EXPECT_FALSE(B.Items()->FindByPath(QStringLiteral("Hidden"))->Visible());
    EXPECT_EQ(B.Items()->DefaultCategoryItem(), B.Items()->FindByPath(QStringLiteral("Group")));
    // The lists of the read component match a fresh pre-order walk.
    EXPECT_EQ(AllList(B), PreOrder(B));
    EXPECT_EQ(VisibleNames(B), VisibleNames(A));
}

TEST(SettingsTest, ReadingLeavesItemsUnderTheirStoredParents) {
    // Items stored under a plain parent stay there although categories are
    // arranged: the stored tree is taken as it is.
    TLxItemListEditor A;
    AddPath(A, QStringLiteral("P.child"));
    A.SetArrangeByCategory(true);
    TLxItemListEditor B;
    B.LoadSettingsText(A.SettingsText());
    // P stays the parent of child, and the lines keep CR LF endings.
    EXPECT_EQ(B.Strings()->Text(), QStringLiteral("P=\r\nP.child=\r\n"));
    // Loading has finished by the time LoadSettingsText returns.
    EXPECT_FALSE(B.IsLoading());
}

TEST(SettingsTest, ReadingPropertyOptionsWithEditStartsInTheNameColumn) {
    TLxItemListEditor A;
    A.SetPropertyOptions({propEdit});
    TLxItemListEditor B;
    B.LoadSettingsText(A.SettingsText());
    // With propEdit read, the cursor starts in the name column 0 instead of the default 1.
    EXPECT_EQ(B.Col(), 0);
}

TEST(SettingsTest, MalformedTextIsRefused) {
    // Each text must raise EReadError: an empty text, an unclosed block, a name without a value,
    // an unterminated string and a stray closing brace.
    for (const char* Text : {"", "TLxItemListEditor {\n", "TLxItemListEditor {\n  Indent\n}\n",
                             "TLxItemListEditor {\n  PathDelimiter = \"open\n}\n", "}\n"}) {
        SCOPED_TRACE(Text);
        TLxItemListEditor E;
        EXPECT_THROW(E.LoadSettingsText(QString::fromLatin1(Text)), EReadError) << Text;
    }
    TLxItemListEditor E;
    // An unknown enumerator and a non-numeric integer are refused as well.
    EXPECT_THROW(E.LoadSettingsText(QStringLiteral("X {\n  Orientation = goSideways\n}\n")),
                 EReadError);
    EXPECT_THROW(E.LoadSettingsText(QStringLiteral("X {\n  Indent = many\n}\n")), EReadError);
}

// Quotes, backslashes, control characters and non-Latin text must survive writing and parsing. The
// list also checks an empty entry and a comma, which must not split the list.
TEST(SettingsTest, StoredStringsKeepEveryCharacter) {
    const QString Odd = QStringLiteral("quote \" back \\ tab \t cr \r lf \n bell \a end ü");
    TStoreNode N(QStringLiteral("Root"));
    N.WriteString(QStringLiteral("S"), Odd);
    N.WriteStrings(QStringLiteral("L"), QStringList{Odd, QString(), QStringLiteral(",")});
    const TStoreNode Back = TStoreNode::Parse(N.ToText());
    EXPECT_EQ(Back.Find(QStringLiteral("S"))->AsString(), Odd);
    EXPECT_EQ(Back.Find(QStringLiteral("L"))->AsStrings(),
              (QStringList{Odd, QString(), QStringLiteral(",")}));
}

TEST(SettingsTest, TheInPlaceEditorClassIsRegistered) {
    EXPECT_TRUE(IsClassRegistered(QStringLiteral("TLxInplaceEditList")));
    // The unique_ptr owns the object created by name, so it is freed at the end of the test.
    std::unique_ptr<TObject> Made(CreateRegisteredClass(QStringLiteral("TLxItemListEditor")));
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->ClassName(), QStringLiteral("TLxItemListEditor"));
}

} // namespace
