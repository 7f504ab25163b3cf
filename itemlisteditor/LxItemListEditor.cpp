// Construction, destruction, the plain settings, and the storage of the
// published settings.
#include "itemlisteditor/LxItemListEditor.h"

#include "itemlisteditor/LxFinally.h"
#include "itemlisteditor/LxHintWindow.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/model/LxConsts.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/runtime/ComponentStore.h"
#include "platform/runtime/Picture.h"

#include <QBuffer>

// The glyph bitmaps live in the library's resources; a static library must
// register them itself.
static void InitEditorResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

// The in-place editor's class is known to the class registry from program
// start, so stored settings that name it can be read.
const bool ClassesRegistered = [] {
    RegisterClass(QStringLiteral("TLxInplaceEditList"));
    RegisterClass(QStringLiteral("TLxItemListEditor"),
                  []() -> TObject* { return new TLxItemListEditor(); });
    return true;
}();

const TILEDisplayOptions DefaultDisplayOptions{
    TILEDisplayOption::doColumnTitles, TILEDisplayOption::doAutoColResize,
    TILEDisplayOption::doKeyColFixed, TILEDisplayOption::doShowReadOnly};
constexpr int DefaultOptions = 25743;
constexpr int DefaultIndent = 11;
constexpr int DefaultDropDownRows = 8;

} // namespace

TLxCustomItemListEditor::TLxCustomItemListEditor(QWidget* Parent) : TCustomDrawGrid(Parent) {
    (void)ClassesRegistered;
    InitEditorResources();

    FHintWindow = std::make_unique<TLxHintWindow>(this);
    FHintWindow->SetInterval(0);
    FShowItemHintStyle = TGridShowHints::shValueAndHint;

    FItems.reset(CreateItems(this));
    FRowMap.SetRoot(FItems.get());
    ItemsCreated();

    FTitleCaptions = std::make_unique<TStringList>();
    FTitleCaptions->Add(QString::fromUtf8(LxConsts::SPropertyTitle));
    FTitleCaptions->Add(QString::fromUtf8(LxConsts::SValueTitle));
    FTitleCaptions->OnChange = [this](TObject*) { TitleCaptionsChanged(); };

    FPathDelimiter = QStringLiteral(".");
    FIndent = DefaultIndent;
    FDropDownRows = DefaultDropDownRows;

    auto MakeDeltaFont = [this] {
        auto F = std::make_unique<TLxCustomDeltaFont>();
        F->OnGetBaseFont = [this](TObject*, TFont*& Base) { Base = GetBaseFont(); };
        F->Assign(Font());
        return F;
    };
    FValueFont = MakeDeltaFont();
    FValueFont->OnChange = [this](TObject*) { ValueFontChanged(); };
    FCategoryFont = MakeDeltaFont();
    FCategoryFont->SetStyle(FCategoryFont->Style().With(TFontStyle::fsBold));
    FCategoryFont->SetColor(TColor(QColor(128, 0, 128)));
    FCategoryFont->OnChange = [this](TObject*) { CategoryFontChanged(); };
    FTitleCaptionFont = MakeDeltaFont();
    FTitleCaptionFont->OnChange = [this](TObject*) { TitleCaptionFontChanged(); };

    FMinusGlyph = std::make_unique<TPicture>();
    FMinusGlyph->LoadFromResourceName(QStringLiteral("MINUSSIGN"));
    FMinusGlyph->OnChange = [this](TObject*) { Invalidate(); };
    FPlusGlyph = std::make_unique<TPicture>();
    FPlusGlyph->LoadFromResourceName(QStringLiteral("PLUSSIGN"));
    FPlusGlyph->OnChange = [this](TObject*) { Invalidate(); };

    FStrings = std::make_unique<TLxItemStrings>(this);

    FHideSelection = true;
    FDeleteBlanks = true;

    SetColCount(2);
    SetRowCount(2);
    SetFixedCols(0);
    SetDefaultColWidth(150);
    SetDefaultRowHeight(18);
    resize(306, 300);
    SetOptions(TGridOptions::FromInt(DefaultOptions));

    FDisplayOptions = DefaultDisplayOptions;

    SetCol(1);
}

TLxCustomItemListEditor::~TLxCustomItemListEditor() {
    BeforeDestruction();
    // The in-place editor outlives this part of the object; let it lose the
    // focus now, while its reactions can still reach a whole editor.
    if (TInplaceEdit* Edit = InplaceEditor()) Edit->clearFocus();
    FHintWindow.reset();
    FStrings.reset();
    FItems.reset();
    FValueFont.reset();
    FCategoryFont.reset();
    FTitleCaptionFont.reset();
    FMinusGlyph.reset();
    FPlusGlyph.reset();
    FTitleCaptions.reset();
}

void TLxCustomItemListEditor::BeforeDestruction() {
    FDestroying = true;
    // Held for good: nothing refreshes while the tree is torn down.
    BeginRowUpdate();
    // No rows outlive this point: the items going away one by one need
    // not be looked up and taken out of the lists.
    FRowMap.Clear();
}

// ---------------------------------------------------------------- plain settings

void TLxCustomItemListEditor::SetItems(const TLxItemProps* Value) {
    FItems->Assign(Value);
}

void TLxCustomItemListEditor::SetStrings(const TStrings* Value) {
    FStrings->Assign(Value);
}

void TLxCustomItemListEditor::SetArrangeByCategory(bool Value) {
    FArrangeByCategory = Value;
}

void TLxCustomItemListEditor::SetPropertyOptions(TILEPropOptions Value) {
    using enum TILEPropOption;
    if (!Value.Contains(propEdit) && FPropertyOptions.Contains(propEdit)) Value.Exclude(propAdd);
    if (Value.Contains(propAdd) && !FPropertyOptions.Contains(propAdd)) Value.Include(propEdit);
    if (!Value.Contains(propEdit) && GetLogical(TLxLogicalValue::lvCol) == 0 &&
        GetLogical(TLxLogicalValue::lvColCount) > 1)
        SetLogical(TLxLogicalValue::lvCol, 1);
    FPropertyOptions = Value;
    if (Value.Contains(propEdit) && FLoading) SetLogical(TLxLogicalValue::lvCol, 0);
}

void TLxCustomItemListEditor::SetDropDownRows(int Value) {
    if (Value == FDropDownRows || Value < 1) return;
    FDropDownRows = Value;
    if (FInplaceEdit) FInplaceEdit->SetDropDownRows(Value);
}

// ---------------------------------------------------------------- stored settings

namespace {

const std::vector<QString> DisplayOptionNames{
    QStringLiteral("doColumnTitles"), QStringLiteral("doAutoColResize"),
    QStringLiteral("doKeyColFixed"), QStringLiteral("doShowReadOnly"),
    QStringLiteral("doMultiColValues")};
const std::vector<QString> PropOptionNames{QStringLiteral("propEdit"), QStringLiteral("propAdd"),
                                           QStringLiteral("propDelete"),
                                           QStringLiteral("propUnique")};
const std::vector<QString> GridOptionNames{
    QStringLiteral("goFixedVertLine"), QStringLiteral("goFixedHorzLine"),
    QStringLiteral("goVertLine"),      QStringLiteral("goHorzLine"),
    QStringLiteral("goRangeSelect"),   QStringLiteral("goDrawFocusSelected"),
    QStringLiteral("goRowSizing"),     QStringLiteral("goColSizing"),
    QStringLiteral("goRowMoving"),     QStringLiteral("goColMoving"),
    QStringLiteral("goEditing"),       QStringLiteral("goTabs"),
    QStringLiteral("goRowSelect"),     QStringLiteral("goAlwaysShowEditor"),
    QStringLiteral("goThumbTracking")};
const std::vector<QString> HintStyleNames{QStringLiteral("shNone"), QStringLiteral("shValueOnly"),
                                          QStringLiteral("shHintOnly"),
                                          QStringLiteral("shValueAndHint")};
const std::vector<QString> OrientationNames{QStringLiteral("goVertical"),
                                            QStringLiteral("goHorizontal")};
const std::vector<QString> ScrollStyleNames{QStringLiteral("ssNone"),
                                            QStringLiteral("ssHorizontal"),
                                            QStringLiteral("ssVertical"), QStringLiteral("ssBoth")};
const std::vector<QString> BorderStyleNames{QStringLiteral("bsNone"), QStringLiteral("bsSingle")};
const std::vector<QString> BiDiModeNames{QStringLiteral("bdLeftToRight"),
                                         QStringLiteral("bdRightToLeft")};
const std::vector<QString> EditStyleNames{QStringLiteral("esSimple"), QStringLiteral("esEllipsis"),
                                          QStringLiteral("esPickList")};

QString PictureText(const TPicture& P) {
    if (P.Empty()) return {};
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    P.Bitmap().save(&Buffer, "PNG");
    return QString::fromLatin1(Bytes.toBase64());
}

void ReadPicture(const TStoreNode& N, TPicture& P) {
    const QString Text = N.AsString();
    if (Text.isEmpty()) {
        P.Clear();
        return;
    }
    QImage Image;
    if (!Image.loadFromData(QByteArray::fromBase64(Text.toLatin1()), "PNG"))
        throw EReadError(QStringLiteral("Invalid picture data for %1").arg(N.Name));
    P.SetBitmap(Image);
}

// Reads an entry when present: Apply runs with the node.
template <typename F> void With(const TStoreNode& Node, const char* Name, F Apply) {
    if (const TStoreNode* N = Node.Find(QString::fromLatin1(Name))) Apply(*N);
}

} // namespace

void TLxCustomItemListEditor::WriteSettings(TStoreNode& Node) const {
    using enum TLxGridOrientation;
    if (FArrangeByCategory) Node.WriteBool(QStringLiteral("ArrangeByCategory"), true);
    if (BiDiMode() != Qt::LeftToRight)
        Node.WriteIdent(QStringLiteral("BiDiMode"), BiDiModeNames[1]);
    if (BorderStyle() != TBorderStyle::bsSingle)
        Node.WriteIdent(QStringLiteral("BorderStyle"),
                        BorderStyleNames[static_cast<int>(BorderStyle())]);
    if (FCaseSensitive) Node.WriteBool(QStringLiteral("CaseSensitive"), true);
    WriteFont(Node, QStringLiteral("CategoryFont"), *FCategoryFont);
    if (Color() != TColor::System(QPalette::Base))
        Node.WriteIdent(QStringLiteral("Color"), ColorToIdent(Color()));
    if (ColCount() != 2) Node.WriteInteger(QStringLiteral("ColCount"), ColCount());
    if (!DefaultDrawing()) Node.WriteBool(QStringLiteral("DefaultDrawing"), false);
    if (DefaultColWidth() != 150)
        Node.WriteInteger(QStringLiteral("DefaultColWidth"), DefaultColWidth());
    if (DefaultRowHeight() != 18)
        Node.WriteInteger(QStringLiteral("DefaultRowHeight"), DefaultRowHeight());
    if (!FDeleteBlanks) Node.WriteBool(QStringLiteral("DeleteBlanks"), false);
    if (FDisplayOptions != DefaultDisplayOptions)
        Node.WriteSet(QStringLiteral("DisplayOptions"),
                      SetToNames<TILEDisplayOption>(FDisplayOptions, DisplayOptionNames));
    if (FDropDownRows != DefaultDropDownRows)
        Node.WriteInteger(QStringLiteral("DropDownRows"), FDropDownRows);
    if (!isEnabled()) Node.WriteBool(QStringLiteral("Enabled"), false);
    if (FixedColor() != TColor::System(QPalette::Button))
        Node.WriteIdent(QStringLiteral("FixedColor"), ColorToIdent(FixedColor()));
    if (FixedCols() != 0) Node.WriteInteger(QStringLiteral("FixedCols"), FixedCols());
    // A font that follows the parent is not the control's own to store.
    if (!ParentFont()) WriteFont(Node, QStringLiteral("Font"), *Font());
    if (GridLineWidth() != 1) Node.WriteInteger(QStringLiteral("GridLineWidth"), GridLineWidth());
    if (!FHideSelection) Node.WriteBool(QStringLiteral("HideSelection"), false);
    FHintWindow->WriteSettings(Node.AddObject(QStringLiteral("HintWindow")));
    if (FIndent != DefaultIndent) Node.WriteInteger(QStringLiteral("Indent"), FIndent);
    WriteItems(Node.AddObject(QStringLiteral("Items")), FItems.get());
    Node.WriteString(QStringLiteral("MinusGlyph"), PictureText(*FMinusGlyph));
    if (!ParentFont()) Node.WriteBool(QStringLiteral("ParentFont"), false);
    if (Options() != TGridOptions::FromInt(DefaultOptions))
        Node.WriteSet(QStringLiteral("Options"),
                      SetToNames<TGridOption>(Options(), GridOptionNames));
    if (FOrientation != goVertical)
        Node.WriteIdent(QStringLiteral("Orientation"),
                        OrientationNames[static_cast<int>(FOrientation)]);
    Node.WriteString(QStringLiteral("PathDelimiter"), FPathDelimiter);
    Node.WriteString(QStringLiteral("PlusGlyph"), PictureText(*FPlusGlyph));
    if (!FPropertyOptions.Empty())
        Node.WriteSet(QStringLiteral("PropertyOptions"),
                      SetToNames<TILEPropOption>(FPropertyOptions, PropOptionNames));
    if (RowCount() != 2) Node.WriteInteger(QStringLiteral("RowCount"), RowCount());
    if (ScrollBars() != TScrollStyle::ssBoth)
        Node.WriteIdent(QStringLiteral("ScrollBars"),
                        ScrollStyleNames[static_cast<int>(ScrollBars())]);
    if (!ShowHint()) Node.WriteBool(QStringLiteral("ShowHint"), false);
    if (FShowItemHintStyle != TGridShowHints::shValueAndHint)
        Node.WriteIdent(QStringLiteral("ShowItemHintStyle"),
                        HintStyleNames[static_cast<int>(FShowItemHintStyle)]);
    if (Sorted()) Node.WriteBool(QStringLiteral("Sorted"), true);
    if (TabOrder() != -1) Node.WriteInteger(QStringLiteral("TabOrder"), TabOrder());
    const QString DefaultCaptions =
        QString::fromUtf8(LxConsts::SPropertyTitle) + QStringLiteral("\r\n") +
        QString::fromUtf8(LxConsts::SValueTitle) + QStringLiteral("\r\n");
    if (FTitleCaptions->Text() != DefaultCaptions)
        Node.WriteStrings(QStringLiteral("TitleCaptions"), *FTitleCaptions);
    WriteFont(Node, QStringLiteral("TitleCaptionFont"), *FTitleCaptionFont);
    WriteFont(Node, QStringLiteral("ValueFont"), *FValueFont);
    if (!Visible()) Node.WriteBool(QStringLiteral("Visible"), false);
}

void TLxCustomItemListEditor::WriteItems(TStoreNode& Node, const TLxItemProps* Collection) const {
    if (Collection->Categories()->Count() > 0)
        Node.WriteStrings(QStringLiteral("Categories"), *Collection->Categories());
    if (Collection->DefaultCategoryName() != QString::fromUtf8(LxConsts::SMiscellaneous))
        Node.WriteString(QStringLiteral("DefaultCategoryName"), Collection->DefaultCategoryName());
    for (int I = 0; I < Collection->Count(); ++I) {
        const TLxItemProp* Item = Collection->Items(I);
        TStoreNode& N = Node.AddObject(QStringLiteral("item"));
        const TLxItemProp* Parent = Item->ParentItem();
        if (!Item->ParentFont() || (Parent && Parent->Category() != Item->Category()))
            WriteFont(N, QStringLiteral("Font"), *Item->Font());
        if (!Item->ParentValueFont()) WriteFont(N, QStringLiteral("ValueFont"), *Item->ValueFont());
        if (!Item->ParentFont()) N.WriteBool(QStringLiteral("ParentFont"), false);
        if (!Item->ParentValueFont()) N.WriteBool(QStringLiteral("ParentValueFont"), false);
        if (Item->Category()) N.WriteBool(QStringLiteral("Category"), true);
        if (Item->DefaultCategory()) N.WriteBool(QStringLiteral("DefaultCategory"), true);
        if (Item->Expanded()) N.WriteBool(QStringLiteral("Expanded"), true);
        if (!Item->Enabled()) N.WriteBool(QStringLiteral("Enabled"), false);
        if (!Item->Name().isEmpty()) N.WriteString(QStringLiteral("Name"), Item->Name());
        if (Item->Values()->Count() > 0)
            N.WriteStrings(QStringLiteral("Values"), Item->Values()->ToStringList());
        if (!Item->Hint().isEmpty()) N.WriteString(QStringLiteral("Hint"), Item->Hint());
        if (Item->ReadOnly()) N.WriteBool(QStringLiteral("ReadOnly"), true);
        if (!Item->Visible()) N.WriteBool(QStringLiteral("Visible"), false);
        if (Item->EditStyle() != TEditStyle::esSimple)
            N.WriteIdent(QStringLiteral("EditStyle"),
                         EditStyleNames[static_cast<int>(Item->EditStyle())]);
        if (!Item->EditMask().isEmpty())
            N.WriteString(QStringLiteral("EditMask"), Item->EditMask());
        if (Item->HasPickList())
            N.WriteStrings(QStringLiteral("PickList"),
                           const_cast<TLxItemProp*>(Item)->PickList()->ToStringList());
        if (Item->ExpressionMask()) N.WriteBool(QStringLiteral("ExpressionMask"), true);
        if (Item->Items()->Count() > 0 || Item->Items()->Categories()->Count() > 0)
            WriteItems(N.AddObject(QStringLiteral("Items")), Item->Items());
        if (Item->Tag() != 0) N.WriteInteger(QStringLiteral("Tag"), Item->Tag());
    }
}

void TLxCustomItemListEditor::ReadSettings(const TStoreNode& Node) {
    FLoading = true;
    TLxFinally Done([this] { FLoading = false; });
    With(Node, "Font", [&](const TStoreNode& N) { ReadFont(N, *Font()); });
    With(Node, "ParentFont", [&](const TStoreNode& N) { SetParentFont(N.AsBool()); });
    With(Node, "BiDiMode", [&](const TStoreNode& N) {
        SetBiDiMode(IdentToOrdinal(N.AsIdent(), BiDiModeNames) == 1 ? Qt::RightToLeft
                                                                    : Qt::LeftToRight);
    });
    With(Node, "BorderStyle", [&](const TStoreNode& N) {
        SetBorderStyle(static_cast<TBorderStyle>(IdentToOrdinal(N.AsIdent(), BorderStyleNames)));
    });
    With(Node, "ShowHint", [&](const TStoreNode& N) { SetShowHint(N.AsBool()); });
    With(Node, "TabOrder", [&](const TStoreNode& N) { SetTabOrder(N.AsInteger()); });
    With(Node, "Visible", [&](const TStoreNode& N) { SetVisible(N.AsBool()); });
    With(Node, "Color", [&](const TStoreNode& N) { SetColor(IdentToColor(N.AsIdent())); });
    With(Node, "FixedColor",
         [&](const TStoreNode& N) { SetFixedColor(IdentToColor(N.AsIdent())); });
    With(Node, "Orientation", [&](const TStoreNode& N) {
        SetOrientation(
            static_cast<TLxGridOrientation>(IdentToOrdinal(N.AsIdent(), OrientationNames)));
    });
    With(Node, "Options", [&](const TStoreNode& N) {
        SetOptions(NamesToSet<TGridOption, TGridOptions>(N.AsSet(), GridOptionNames));
    });
    With(Node, "DisplayOptions", [&](const TStoreNode& N) {
        SetDisplayOptions(
            NamesToSet<TILEDisplayOption, TILEDisplayOptions>(N.AsSet(), DisplayOptionNames));
    });
    With(Node, "ColCount", [&](const TStoreNode& N) { SetColCount(N.AsInteger()); });
    With(Node, "RowCount", [&](const TStoreNode& N) { SetRowCount(N.AsInteger()); });
    With(Node, "FixedCols", [&](const TStoreNode& N) { SetFixedCols(N.AsInteger()); });
    With(Node, "DefaultColWidth", [&](const TStoreNode& N) { SetDefaultColWidth(N.AsInteger()); });
    With(Node, "DefaultRowHeight",
         [&](const TStoreNode& N) { SetDefaultRowHeight(N.AsInteger()); });
    With(Node, "GridLineWidth", [&](const TStoreNode& N) { SetGridLineWidth(N.AsInteger()); });
    With(Node, "DefaultDrawing", [&](const TStoreNode& N) { SetDefaultDrawing(N.AsBool()); });
    With(Node, "ScrollBars", [&](const TStoreNode& N) {
        SetScrollBars(static_cast<TScrollStyle>(IdentToOrdinal(N.AsIdent(), ScrollStyleNames)));
    });
    With(Node, "Enabled", [&](const TStoreNode& N) { setEnabled(N.AsBool()); });
    With(Node, "ValueFont", [&](const TStoreNode& N) { ReadFont(N, *FValueFont); });
    With(Node, "CategoryFont", [&](const TStoreNode& N) { ReadFont(N, *FCategoryFont); });
    With(Node, "TitleCaptionFont", [&](const TStoreNode& N) { ReadFont(N, *FTitleCaptionFont); });
    With(Node, "TitleCaptions", [&](const TStoreNode& N) {
        TStringList Lines;
        Lines.AddStrings(N.AsStrings());
        SetTitleCaptions(&Lines);
    });
    With(Node, "MinusGlyph", [&](const TStoreNode& N) { ReadPicture(N, *FMinusGlyph); });
    With(Node, "PlusGlyph", [&](const TStoreNode& N) { ReadPicture(N, *FPlusGlyph); });
    With(Node, "Indent", [&](const TStoreNode& N) { SetIndent(N.AsInteger()); });
    With(Node, "HideSelection", [&](const TStoreNode& N) { SetHideSelection(N.AsBool()); });
    With(Node, "DeleteBlanks", [&](const TStoreNode& N) { SetDeleteBlanks(N.AsBool()); });
    With(Node, "DropDownRows", [&](const TStoreNode& N) { SetDropDownRows(N.AsInteger()); });
    With(Node, "ShowItemHintStyle", [&](const TStoreNode& N) {
        SetShowItemHintStyle(
            static_cast<TGridShowHints>(IdentToOrdinal(N.AsIdent(), HintStyleNames)));
    });
    With(Node, "HintWindow", [&](const TStoreNode& N) { FHintWindow->ReadSettings(N); });
    With(Node, "PathDelimiter", [&](const TStoreNode& N) { SetPathDelimiter(N.AsString()); });
    With(Node, "CaseSensitive", [&](const TStoreNode& N) { SetCaseSensitive(N.AsBool()); });
    With(Node, "ArrangeByCategory", [&](const TStoreNode& N) { SetArrangeByCategory(N.AsBool()); });
    With(Node, "PropertyOptions", [&](const TStoreNode& N) {
        SetPropertyOptions(NamesToSet<TILEPropOption, TILEPropOptions>(N.AsSet(), PropOptionNames));
    });
    With(Node, "Items", [&](const TStoreNode& N) {
        FItems->BeginUpdate();
        TLxFinally End([&] { FItems->EndUpdate(); });
        FItems->Clear();
        ReadItems(N, FItems.get());
    });
    // After the items, so that stored items keep their stored order.
    With(Node, "Sorted", [&](const TStoreNode& N) { SetSorted(N.AsBool()); });
}

void TLxCustomItemListEditor::ReadItems(const TStoreNode& Node, TLxItemProps* Collection) {
    With(Node, "Categories", [&](const TStoreNode& N) {
        TStringList Lines;
        Lines.AddStrings(N.AsStrings());
        Collection->SetCategories(&Lines);
    });
    With(Node, "DefaultCategoryName",
         [&](const TStoreNode& N) { Collection->SetDefaultCategoryName(N.AsString()); });
    for (const TStoreNode& N : Node.Children) {
        if (!N.IsObject || N.Name != QLatin1String("item")) continue;
        TLxItemProp* Item = Collection->Add();
        With(N, "Category", [&](const TStoreNode& V) { Item->SetCategory(V.AsBool()); });
        With(N, "DefaultCategory",
             [&](const TStoreNode& V) { Item->SetDefaultCategory(V.AsBool()); });
        With(N, "Font", [&](const TStoreNode& V) {
            TFont F;
            F.Assign(Item->Font());
            ReadFont(V, F);
            Item->SetFont(&F);
        });
        With(N, "ValueFont", [&](const TStoreNode& V) {
            TFont F;
            F.Assign(Item->ValueFont());
            ReadFont(V, F);
            Item->SetValueFont(&F);
        });
        const TStoreNode* PF = N.Find(QStringLiteral("ParentFont"));
        const bool ParentFont = PF ? PF->AsBool() : true;
        if (Item->ParentFont() != ParentFont) Item->SetParentFont(ParentFont);
        const TStoreNode* PVF = N.Find(QStringLiteral("ParentValueFont"));
        const bool ParentValueFont = PVF ? PVF->AsBool() : true;
        if (Item->ParentValueFont() != ParentValueFont) Item->SetParentValueFont(ParentValueFont);
        With(N, "Expanded", [&](const TStoreNode& V) { Item->SetExpanded(V.AsBool()); });
        With(N, "Enabled", [&](const TStoreNode& V) { Item->SetEnabled(V.AsBool()); });
        With(N, "Name", [&](const TStoreNode& V) { Item->SetName(V.AsString()); });
        With(N, "Values", [&](const TStoreNode& V) {
            TStringList Lines;
            Lines.AddStrings(V.AsStrings());
            Item->SetValues(&Lines);
        });
        With(N, "Hint", [&](const TStoreNode& V) { Item->SetHint(V.AsString()); });
        With(N, "ReadOnly", [&](const TStoreNode& V) { Item->SetReadOnly(V.AsBool()); });
        With(N, "Visible", [&](const TStoreNode& V) { Item->SetVisible(V.AsBool()); });
        With(N, "EditStyle", [&](const TStoreNode& V) {
            Item->SetEditStyle(
                static_cast<TEditStyle>(IdentToOrdinal(V.AsIdent(), EditStyleNames)));
        });
        With(N, "EditMask", [&](const TStoreNode& V) { Item->SetEditMask(V.AsString()); });
        With(N, "PickList", [&](const TStoreNode& V) {
            TStringList Lines;
            Lines.AddStrings(V.AsStrings());
            Item->SetPickList(&Lines);
        });
        With(N, "ExpressionMask",
             [&](const TStoreNode& V) { Item->SetExpressionMask(V.AsBool()); });
        With(N, "Items", [&](const TStoreNode& V) { ReadItems(V, Item->Items()); });
        With(N, "Tag", [&](const TStoreNode& V) { Item->SetTag(V.AsInteger()); });
    }
}

QString TLxCustomItemListEditor::SettingsText() const {
    TStoreNode Root(ClassName());
    WriteSettings(Root);
    return Root.ToText();
}

void TLxCustomItemListEditor::LoadSettingsText(const QString& Text) {
    ReadSettings(TStoreNode::Parse(Text));
}
