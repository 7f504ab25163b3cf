// Construction, destruction, the plain settings, and the storage of the
// published settings.
#include "itemlisteditor/LxItemListEditor.h"

#include "itemlisteditor/LxHintWindow.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/model/LxConsts.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/runtime/ComponentStore.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/StoredSettings.h"

#include <QBuffer>

// The glyph bitmaps live in the library's resources; a static library must
// register them itself.
static void InitEditorResources() {
    // Registers the library's resource file so that the LoadFromResourceName calls for MINUSSIGN
    // and PLUSSIGN in the constructor find their bitmaps; it runs from every constructor.
    Q_INIT_RESOURCE(resources);
}

namespace {

// The in-place editor's class is known to the class registry from program
// start, so stored settings that name it can be read.
const bool ClassesRegistered = [] {
    // Registered by name alone, without a factory, unlike the editor below.
    RegisterClass(QStringLiteral("TLxInplaceEditList"));
    // The factory lets stored text that names TLxItemListEditor create a new editor, which the
    // constructor fills with its defaults.
    RegisterClass(QStringLiteral("TLxItemListEditor"),
                  []() -> TObject* { return new TLxItemListEditor(); });
    // The value only exists so that the lambda runs during static initialization, before any
    // editor is constructed.
    return true;
}();

// doMultiColValues, the fifth name in DisplayOptionNames, is the one display option a new editor
// starts without.
const TILEDisplayOptions DefaultDisplayOptions{
    TILEDisplayOption::doColumnTitles, TILEDisplayOption::doAutoColResize,
    TILEDisplayOption::doKeyColFixed, TILEDisplayOption::doShowReadOnly};
// Eight of the fifteen grid options in GridOptionNames; range selection, row selection, tabs, row
// sizing and moving, and focus drawing start off.
constexpr TGridOptions DefaultOptions{
    TGridOption::goFixedVertLine,    TGridOption::goFixedHorzLine, TGridOption::goVertLine,
    TGridOption::goHorzLine,         TGridOption::goColSizing,     TGridOption::goEditing,
    TGridOption::goAlwaysShowEditor, TGridOption::goThumbTracking};
// The ordinal value stored layouts of the component were written with.
static_assert(DefaultOptions.ToInt() == 25743);
// These constants are both what the constructor sets and the defaults the stored-settings table
// compares against, so a value left at its constant is not written; FIndent and FDropDownRows in
// the header start with the same numbers.
constexpr int DefaultIndent = 11;
constexpr int DefaultDropDownRows = 8;
constexpr int DefaultColCount = 2;
constexpr int DefaultRowCount = 2;
constexpr int DefaultFixedCols = 0;
constexpr int InitialColWidth = 150;
constexpr int InitialRowHeight = 18;

// Trees that components left unfreed at their destruction (see
// SetFreeItemsOnDestroy): referenced from here, so that they stay
// reachable memory rather than leaks until the process ends.
void LeaveToSystem(TLxItemProps* Items) {
    // The vector is allocated once and never deleted, so it survives static destruction at exit
    // and the trees it holds stay referenced; each destructor that keeps its tree adds one entry.
    static std::vector<TLxItemProps*>* left = new std::vector<TLxItemProps*>;
    left->push_back(Items);
}

} // namespace

// Construction order matters: the tree and its row map come first, then the captions, fonts,
// glyphs and strings, and only then the grid's counts and sizes, whose setters may reach those
// members.
TLxCustomItemListEditor::TLxCustomItemListEditor(QWidget* Parent) : TCustomDrawGrid(Parent) {
    (void)ClassesRegistered;
    InitEditorResources();

    FHintWindow = std::make_unique<TLxHintWindow>(this);
    FHintWindow->SetInterval(0);
    FShowItemHintStyle = TGridShowHints::shValueAndHint;

    // CreateItems and ItemsCreated are virtual but called during construction, so they run this
    // class's versions; a derived editor's overrides are not reached from here.
    FItems.reset(CreateItems(this));
    // The row map needs its root before the tree reports any item.
    FRowMap.SetRoot(FItems.get());
    ItemsCreated();

    FTitleCaptions = std::make_unique<TStringList>();
    FTitleCaptions->Add(LxConsts::Tr(LxConsts::SPropertyTitle));
    FTitleCaptions->Add(LxConsts::Tr(LxConsts::SValueTitle));
    // The change handler is attached after the two default lines are added, so filling them does
    // not run TitleCaptionsChanged on a half-built editor.
    FTitleCaptions->OnChange = [this](TObject*) { TitleCaptionsChanged(); };

    // The delimiter joins an item's name to its ancestors' names in the full names that Strings
    // uses.
    FPathDelimiter = QStringLiteral(".");
    FIndent = DefaultIndent;
    FDropDownRows = DefaultDropDownRows;

    // Each delta font starts as a copy of the grid's font, but asks for its base through
    // GetBaseFont when it needs one; by then construction is over and a derived editor's override
    // of GetBaseFont applies.
    auto makeDeltaFont = [this] {
        auto f = std::make_unique<TLxCustomDeltaFont>();
        f->OnGetBaseFont = [this](TObject*, TFont*& Base) { Base = GetBaseFont(); };
        f->Assign(Font());
        return f;
    };
    FValueFont = makeDeltaFont();
    // OnChange is set only after the font is built, so the initial Assign does not call
    // ValueFontChanged.
    FValueFont->OnChange = [this](TObject*) { ValueFontChanged(); };
    FCategoryFont = makeDeltaFont();
    // Bold style and colour are applied before the category font's OnChange is attached, so these
    // changes do not run CategoryFontChanged.
    FCategoryFont->SetStyle(FCategoryFont->Style().With(TFontStyle::fsBold));
    FCategoryFont->SetColor(TColor(QColor(128, 0, 128)));
    FCategoryFont->OnChange = [this](TObject*) { CategoryFontChanged(); };
    FTitleCaptionFont = makeDeltaFont();
    FTitleCaptionFont->OnChange = [this](TObject*) { TitleCaptionFontChanged(); };

    // A new glyph picture, including one read from stored settings, repaints the whole grid
    // through OnChange.
    FMinusGlyph = std::make_unique<TPicture>();
    FMinusGlyph->LoadFromResourceName(QStringLiteral("MINUSSIGN"));
    FMinusGlyph->OnChange = [this](TObject*) { Invalidate(); };
    FPlusGlyph = std::make_unique<TPicture>();
    FPlusGlyph->LoadFromResourceName(QStringLiteral("PLUSSIGN"));
    FPlusGlyph->OnChange = [this](TObject*) { Invalidate(); };

    // Created after FItems, since it presents the tree as lines; the destructor frees it before
    // the tree.
    FStrings = std::make_unique<TLxItemStrings>(this);

    FHideSelection = true;
    FDeleteBlanks = true;

    // Counts first, then FixedCols, then sizes, the same order in which stored settings are read.
    SetColCount(DefaultColCount);
    SetRowCount(DefaultRowCount);
    SetFixedCols(DefaultFixedCols);
    SetDefaultColWidth(InitialColWidth);
    SetDefaultRowHeight(InitialRowHeight);
    resize(306, 300);
    SetOptions(DefaultOptions);

    // Assigned to the field rather than through the virtual SetDisplayOptions, so no setter work
    // runs during construction.
    FDisplayOptions = DefaultDisplayOptions;

    // Starts the cursor in column 1, the first value column when the grid is not transposed.
    SetCol(1);
}

// BeforeDestruction runs first, so every step after it sees IsDestroying true and the rows locked.
TLxCustomItemListEditor::~TLxCustomItemListEditor() {
    BeforeDestruction();
    // The in-place editor outlives this part of the object; let it lose the
    // focus now, while its reactions can still reach a whole editor.
    if (TInplaceEdit* edit = InplaceEditor()) edit->clearFocus();
    // The hint window and the strings view go before the tree; the fonts, glyphs and captions are
    // freed only after it, so they still exist while the items are destroyed.
    FHintWindow.reset();
    FStrings.reset();
    // With FreeItemsOnDestroy false, release empties FItems without deleting, and LeaveToSystem
    // keeps the pointer; the tree is never touched again.
    if (FFreeItemsOnDestroy)
        FItems.reset();
    else
        LeaveToSystem(FItems.release());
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
    // Copies Value's items into the editor's own collection; FItems itself stays the same object.
    FItems->Assign(Value);
}

void TLxCustomItemListEditor::SetStrings(const TStrings* Value) {
    FStrings->Assign(Value);
}

void TLxCustomItemListEditor::SetArrangeByCategory(bool Value) {
    // Only stores the flag; nothing is regrouped here.
    FArrangeByCategory = Value;
}

// Keeps propAdd from outliving propEdit. With {propEdit, propAdd} stored, Value {propAdd} loses
// propEdit, which drops propAdd too, leaving {}. With {} stored, Value {propAdd} gains propEdit,
// giving {propEdit, propAdd}.
void TLxCustomItemListEditor::SetPropertyOptions(TILEPropOptions Value) {
    using enum TILEPropOption;
    if (!Value.Contains(propEdit) && FPropertyOptions.Contains(propEdit)) Value.Exclude(propAdd);
    if (Value.Contains(propAdd) && !FPropertyOptions.Contains(propAdd)) Value.Include(propEdit);
    // Without propEdit the name column is not editable, so a cursor on logical column 0 moves to
    // the first value column when there is one.
    if (!Value.Contains(propEdit) && GetLogical(TLxLogicalValue::lvCol) == 0 &&
        GetLogical(TLxLogicalValue::lvColCount) > 1)
        SetLogical(TLxLogicalValue::lvCol, 1);
    FPropertyOptions = Value;
    // While stored settings are read, turning on propEdit puts the cursor in the name column;
    // PropertyOptions is read after the column counts, so that column exists.
    if (Value.Contains(propEdit) && FLoading) SetLogical(TLxLogicalValue::lvCol, 0);
}

void TLxCustomItemListEditor::SetDropDownRows(int Value) {
    // Equal values and values below 1 are ignored; the in-place editor is updated only if it
    // already exists.
    if (Value == FDropDownRows || Value < 1) return;
    FDropDownRows = Value;
    if (FInplaceEdit) FInplaceEdit->SetDropDownRows(Value);
}

// ---------------------------------------------------------------- stored settings

namespace {

// Names under which the members of each option set and enumeration appear in stored text.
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
const std::vector<QString> EditStyleNames{QStringLiteral("esSimple"), QStringLiteral("esEllipsis"),
                                          QStringLiteral("esPickList")};

// An empty picture is stored as empty text, which ReadPicture turns back into a cleared picture;
// otherwise the bitmap is saved as PNG and Base64-encoded, which is plain ASCII and fits Latin-1.
QString PictureText(const TPicture& P) {
    if (P.Empty()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    P.Bitmap().save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// Text is the stored picture of the setting Name.
void ReadPicture(const QString& Text, const QString& Name, TPicture& P) {
    if (Text.isEmpty()) {
        P.Clear();
        return;
    }
    QImage image;
    // Text that is not Base64 of a PNG throws EReadError naming the setting, e.g. "Invalid picture
    // data for PlusGlyph".
    if (!image.loadFromData(QByteArray::fromBase64(Text.toLatin1()), "PNG"))
        throw EReadError(QStringLiteral("Invalid picture data for %1").arg(Name));
    P.SetBitmap(image);
}

// Reads an entry when present: Apply runs with the node.
template <typename F> void With(const TStoreNode& Node, const char* Name, F Apply) {
    if (const TStoreNode* n = Node.Find(QString::fromLatin1(Name))) Apply(*n);
}

// The title captions a new component shows, as TStrings::Text gives them.
QString DefaultTitleCaptionsText() {
    // Each line ends in CRLF, so the result can be compared exactly with TStrings::Text of an
    // unchanged caption list.
    return LxConsts::Tr(LxConsts::SPropertyTitle) + QStringLiteral("\r\n") +
           LxConsts::Tr(LxConsts::SValueTitle) + QStringLiteral("\r\n");
}

} // namespace

// The table is built once, on the first call. Entries are listed alphabetically, and the number
// after each name is its read order: e.g. Font is read first (1), ParentFont next (2), ColCount
// (13) and RowCount (14) before FixedCols (15) and DefaultColWidth (16), Items at 38 and Sorted
// last at 39.
const TStoredSettings<TLxCustomItemListEditor>& TLxCustomItemListEditor::StoredSettings() {
    using E = TLxCustomItemListEditor;
    using TEntry = TStoredSetting<E>;
    // Read order: the control's font and its ParentFont first (the delta
    // fonts and the items derive from them), the look, the grid options
    // and counts before FixedCols and the sizes, then the component's own
    // settings; PropertyOptions after the counts (it moves the current
    // column), and Sorted last, after the items, so that stored items keep
    // their stored order.
    static const TStoredSettings<E> table({
        StoredValue<E, TStoredBool>("ArrangeByCategory", 36, false, &E::ArrangeByCategory,
                                    &E::SetArrangeByCategory),
        StoredValue<E, TStoredBiDiMode>("BiDiMode", 3, Qt::LeftToRight, &E::BiDiMode,
                                        &E::SetBiDiMode),
        StoredValue<E, TStoredEnum<TBorderStyle>>("BorderStyle", 4, TBorderStyle::bsSingle,
                                                  &E::BorderStyle, &E::SetBorderStyle,
                                                  {&BorderStyleNames}),
        StoredValue<E, TStoredBool>("CaseSensitive", 35, false, &E::CaseSensitive,
                                    &E::SetCaseSensitive),
        StoredFont<E>("CategoryFont", 23, [](const E& X) { return X.FCategoryFont.get(); }),
        StoredValue<E, TStoredColor>("Color", 8, TColor::System(QPalette::Base), &E::Color,
                                     &E::SetColor),
        StoredValue<E, TStoredInteger>("ColCount", 13, DefaultColCount, &E::ColCount,
                                       &E::SetColCount),
        StoredValue<E, TStoredBool>("DefaultDrawing", 19, true, &E::DefaultDrawing,
                                    &E::SetDefaultDrawing),
        StoredValue<E, TStoredInteger>("DefaultColWidth", 16, InitialColWidth, &E::DefaultColWidth,
                                       &E::SetDefaultColWidth),
        StoredValue<E, TStoredInteger>("DefaultRowHeight", 17, InitialRowHeight,
                                       &E::DefaultRowHeight, &E::SetDefaultRowHeight),
        StoredValue<E, TStoredBool>("DeleteBlanks", 30, true, &E::DeleteBlanks,
                                    &E::SetDeleteBlanks),
        StoredValue<E, TStoredSet<TILEDisplayOption, TILEDisplayOptions>>(
            "DisplayOptions", 12, DefaultDisplayOptions, &E::DisplayOptions, &E::SetDisplayOptions,
            {&DisplayOptionNames}),
        StoredValue<E, TStoredInteger>("DropDownRows", 31, DefaultDropDownRows, &E::DropDownRows,
                                       &E::SetDropDownRows),
        StoredValue<E, TStoredBool>(
            "Enabled", 21, true, [](const E& X) { return X.isEnabled(); },
            [](E& X, bool V) { X.setEnabled(V); }),
        StoredValue<E, TStoredColor>("FixedColor", 9, TColor::System(QPalette::Button),
                                     &E::FixedColor, &E::SetFixedColor),
        StoredValue<E, TStoredInteger>("FixedCols", 15, DefaultFixedCols, &E::FixedCols,
                                       &E::SetFixedCols),
        // A font that follows the parent is not the control's own to store.
        TEntry{QStringLiteral("Font"), 1,
               [](const E& X, TStoreNode& Node, const QString& Name) {
                   // A font that follows the parent is skipped when written, but an entry found on
                   // reading is always applied to the grid's font.
                   if (!X.ParentFont()) WriteFont(Node, Name, *X.Font());
               },
               [](E& X, const TStoreNode& Entry) { ReadFont(Entry, *X.Font()); }},
        StoredValue<E, TStoredInteger>("GridLineWidth", 18, 1, &E::GridLineWidth,
                                       &E::SetGridLineWidth),
        StoredValue<E, TStoredBool>("HideSelection", 29, true, &E::HideSelection,
                                    &E::SetHideSelection),
        TEntry{QStringLiteral("HintWindow"), 33,
               [](const E& X, TStoreNode& Node, const QString& Name) {
                   // The hint window writes its settings as a child object under this name and
                   // reads them back from that node.
                   X.FHintWindow->WriteSettings(Node.AddObject(Name));
               },
               [](E& X, const TStoreNode& Entry) { X.FHintWindow->ReadSettings(Entry); }},
        StoredValue<E, TStoredInteger>("Indent", 28, DefaultIndent, &E::Indent, &E::SetIndent),
        TEntry{QStringLiteral("Items"), 38,
               [](const E& X, TStoreNode& Node, const QString& Name) {
                   X.WriteItems(Node.AddObject(Name), X.FItems.get());
               },
               [](E& X, const TStoreNode& Entry) {
                   // Clearing first makes the stored items replace the tree instead of adding to
                   // it; the update scope brackets the clear and the whole read.
                   TUpdateScope<TLxItemProps> update(*X.FItems);
                   X.FItems->Clear();
                   X.ReadItems(Entry, X.FItems.get());
               }},
        StoredAlways<E, TStoredString>(
            "MinusGlyph", 26, [](const E& X) { return PictureText(*X.FMinusGlyph); },
            [](E& X, const QString& V) {
                // An empty stored text clears the glyph.
                ReadPicture(V, QStringLiteral("MinusGlyph"), *X.FMinusGlyph);
            }),
        StoredValue<E, TStoredBool>("ParentFont", 2, true, &E::ParentFont, &E::SetParentFont),
        StoredValue<E, TStoredSet<TGridOption, TGridOptions>>(
            "Options", 11, DefaultOptions, &E::Options, &E::SetOptions, {&GridOptionNames}),
        StoredValue<E, TStoredEnum<TLxGridOrientation>>(
            "Orientation", 10, TLxGridOrientation::goVertical, &E::Orientation, &E::SetOrientation,
            {&OrientationNames}),
        StoredAlways<E, TStoredString>("PathDelimiter", 34, &E::PathDelimiter,
                                       &E::SetPathDelimiter),
        StoredAlways<E, TStoredString>(
            "PlusGlyph", 27, [](const E& X) { return PictureText(*X.FPlusGlyph); },
            [](E& X, const QString& V) {
                ReadPicture(V, QStringLiteral("PlusGlyph"), *X.FPlusGlyph);
            }),
        StoredValue<E, TStoredSet<TILEPropOption, TILEPropOptions>>(
            "PropertyOptions", 37, TILEPropOptions{}, &E::PropertyOptions, &E::SetPropertyOptions,
            {&PropOptionNames}),
        StoredValue<E, TStoredInteger>("RowCount", 14, DefaultRowCount, &E::RowCount,
                                       &E::SetRowCount),
        StoredValue<E, TStoredEnum<TScrollStyle>>("ScrollBars", 20, TScrollStyle::ssBoth,
                                                  &E::ScrollBars, &E::SetScrollBars,
                                                  {&ScrollStyleNames}),
        StoredValue<E, TStoredBool>("ShowHint", 5, true, &E::ShowHint, &E::SetShowHint),
        StoredValue<E, TStoredEnum<TGridShowHints>>(
            "ShowItemHintStyle", 32, TGridShowHints::shValueAndHint, &E::ShowItemHintStyle,
            &E::SetShowItemHintStyle, {&HintStyleNames}),
        StoredValue<E, TStoredBool>("Sorted", 39, false, &E::Sorted, &E::SetSorted),
        StoredValue<E, TStoredInteger>("TabOrder", 6, -1, &E::TabOrder, &E::SetTabOrder),
        TEntry{QStringLiteral("TitleCaptions"), 25,
               [](const E& X, TStoreNode& Node, const QString& Name) {
                   // Captions are written only when their text differs from what a new editor
                   // shows.
                   if (X.FTitleCaptions->Text() != DefaultTitleCaptionsText())
                       Node.WriteStrings(Name, *X.FTitleCaptions);
               },
               [](E& X, const TStoreNode& Entry) {
                   // The stored lines are copied into a local list and passed through
                   // SetTitleCaptions instead of being put into FTitleCaptions directly.
                   TStringList lines;
                   lines.AddStrings(Entry.AsStrings());
                   X.SetTitleCaptions(&lines);
               }},
        StoredFont<E>("TitleCaptionFont", 24, [](const E& X) { return X.FTitleCaptionFont.get(); }),
        StoredFont<E>("ValueFont", 22, [](const E& X) { return X.FValueFont.get(); }),
        StoredValue<E, TStoredBool>("Visible", 7, true, &E::Visible, &E::SetVisible),
    });
    return table;
}

void TLxCustomItemListEditor::WriteSettings(TStoreNode& Node) const {
    StoredSettings().Write(*this, Node);
}

void TLxCustomItemListEditor::ReadSettings(const TStoreNode& Node) {
    // FLoading is set for the duration of the read; SetPropertyOptions checks it to place the
    // cursor.
    TFlagScope<bool> loading(FLoading, true);
    StoredSettings().Read(*this, Node);
}

namespace {

// Declared ahead because the two are mutually recursive with ItemSettings: an item's Items entry
// writes and reads its sub-collection through these functions.
void WriteCollection(TStoreNode& Node, const TLxItemProps* Collection);
void ReadCollection(const TStoreNode& Node, TLxItemProps* Collection);

// The stored settings of an item collection, before its items.
const TStoredSettings<TLxItemProps>& CollectionSettings() {
    using C = TLxItemProps;
    // Both entries have read order 0, so they come before anything else of the collection.
    static const TStoredSettings<C> table({
        TStoredSetting<C>{QStringLiteral("Categories"), 0,
                          [](const C& X, TStoreNode& Node, const QString& Name) {
                              // A collection without categories writes no Categories entry.
                              if (X.Categories()->Count() > 0)
                                  Node.WriteStrings(Name, *X.Categories());
                          },
                          [](C& X, const TStoreNode& Entry) {
                              TStringList lines;
                              lines.AddStrings(Entry.AsStrings());
                              X.SetCategories(&lines);
                          }},
        StoredValue<C, TStoredString>("DefaultCategoryName", 0,
                                      LxConsts::Tr(LxConsts::SMiscellaneous),
                                      &C::DefaultCategoryName, &C::SetDefaultCategoryName),
    });
    return table;
}

// A string list setting of an item, written when it has lines.
TStoredSetting<TLxItemProp>
StoredItemLines(const char* Name, int ReadOrder, std::function<bool(const TLxItemProp&)> Has,
                std::function<QStringList(const TLxItemProp&)> Get,
                std::function<void(TLxItemProp&, const TStrings*)> Set) {
    // The three functions are captured by value, so the entry keeps them after this call returns.
    return {QString::fromLatin1(Name), ReadOrder,
            [=](const TLxItemProp& X, TStoreNode& Node, const QString& AName) {
                if (Has(X)) Node.WriteStrings(AName, Get(X));
            },
            [=](TLxItemProp& X, const TStoreNode& Entry) {
                TStringList lines;
                lines.AddStrings(Entry.AsStrings());
                Set(X, &lines);
            }};
}

// The stored settings of one item. Read order: the category flags before
// the fonts (a category item's font differs from its parent's), the fonts
// before their Parent... flags, which apply even when absent (absent means
// true); the sub-items and the tag last.
const TStoredSettings<TLxItemProp>& ItemSettings() {
    using I = TLxItemProp;
    using TEntry = TStoredSetting<I>;
    // Read orders run from Category (1) through Tag (19); the numbers, not the listing order,
    // decide the read sequence.
    static const TStoredSettings<I> table({
        // An item's font is stored when it is its own, or when it differs
        // from its parent's by being (or not being) a category.
        TEntry{QStringLiteral("Font"), 3,
               [](const I& X, TStoreNode& Node, const QString& Name) {
                   const TLxItemProp* parent = X.ParentItem();
                   // A font is also written when the item's ParentFont is true, if the parent is a
                   // category and the item is not, or the reverse; a top-level item has no parent
                   // and is written only for its own font.
                   if (!X.ParentFont() || (parent && parent->Category() != X.Category()))
                       WriteFont(Node, Name, *X.Font());
               },
               [](I& X, const TStoreNode& Entry) {
                   // ReadFont works on a copy of the item's current font, which SetFont then
                   // applies.
                   TFont f;
                   f.Assign(X.Font());
                   ReadFont(Entry, f);
                   X.SetFont(&f);
               }},
        TEntry{QStringLiteral("ValueFont"), 4,
               [](const I& X, TStoreNode& Node, const QString& Name) {
                   if (!X.ParentValueFont()) WriteFont(Node, Name, *X.ValueFont());
               },
               [](I& X, const TStoreNode& Entry) {
                   TFont f;
                   f.Assign(X.ValueFont());
                   ReadFont(Entry, f);
                   X.SetValueFont(&f);
               }},
        TEntry{QStringLiteral("ParentFont"), 5,
               [](const I& X, TStoreNode& Node, const QString& Name) {
                   // Only false is ever written; true is the absent case.
                   if (!X.ParentFont()) Node.WriteBool(Name, false);
               },
               [](I& X, const TStoreNode& Entry) {
                   // The setter runs only when the stored value differs from the item's current
                   // one.
                   if (X.ParentFont() != Entry.AsBool()) X.SetParentFont(Entry.AsBool());
               },
               [](I& X) {
                   // This step runs when the entry is absent.
                   if (!X.ParentFont()) X.SetParentFont(true);
               }},
        TEntry{QStringLiteral("ParentValueFont"), 6,
               [](const I& X, TStoreNode& Node, const QString& Name) {
                   if (!X.ParentValueFont()) Node.WriteBool(Name, false);
               },
               [](I& X, const TStoreNode& Entry) {
                   if (X.ParentValueFont() != Entry.AsBool()) X.SetParentValueFont(Entry.AsBool());
               },
               [](I& X) {
                   if (!X.ParentValueFont()) X.SetParentValueFont(true);
               }},
        StoredValue<I, TStoredBool>("Category", 1, false, &I::Category, &I::SetCategory),
        StoredValue<I, TStoredBool>("DefaultCategory", 2, false, &I::DefaultCategory,
                                    &I::SetDefaultCategory),
        StoredValue<I, TStoredBool>("Expanded", 7, false, &I::Expanded, &I::SetExpanded),
        StoredValue<I, TStoredBool>("Enabled", 8, true, &I::Enabled, &I::SetEnabled),
        StoredValue<I, TStoredString>(
            "Name", 9, QString(), [](const I& X) { return X.Name(); },
            [](I& X, const QString& V) { X.SetName(V); }),
        StoredItemLines(
            "Values", 10, [](const I& X) { return X.Values()->Count() > 0; },
            [](const I& X) { return X.Values()->ToStringList(); },
            [](I& X, const TStrings* Lines) { X.SetValues(Lines); }),
        StoredValue<I, TStoredString>(
            "Hint", 11, QString(), [](const I& X) { return X.Hint(); },
            [](I& X, const QString& V) { X.SetHint(V); }),
        StoredValue<I, TStoredBool>("ReadOnly", 12, false, &I::ReadOnly, &I::SetReadOnly),
        StoredValue<I, TStoredBool>("Visible", 13, true, &I::Visible, &I::SetVisible),
        StoredValue<I, TStoredEnum<TEditStyle>>("EditStyle", 14, TEditStyle::esSimple,
                                                &I::EditStyle, &I::SetEditStyle, {&EditStyleNames}),
        StoredValue<I, TStoredString>(
            "EditMask", 15, QString(), [](const I& X) { return X.EditMask(); },
            [](I& X, const QString& V) { X.SetEditMask(V); }),
        StoredItemLines(
            "PickList", 16, [](const I& X) { return X.HasPickList(); },
            [](const I& X) { return const_cast<I&>(X).PickList()->ToStringList(); },
            [](I& X, const TStrings* Lines) { X.SetPickList(Lines); }),
        StoredValue<I, TStoredBool>("ExpressionMask", 17, false, &I::ExpressionMask,
                                    &I::SetExpressionMask),
        TEntry{QStringLiteral("Items"), 18,
               [](const I& X, TStoreNode& Node, const QString& Name) {
                   // Sub-items are written when there are items or categories, so a collection
                   // that holds only categories is still stored.
                   if (X.Items()->Count() > 0 || X.Items()->Categories()->Count() > 0)
                       WriteCollection(Node.AddObject(Name), X.Items());
               },
               [](I& X, const TStoreNode& Entry) { ReadCollection(Entry, X.Items()); }},
        StoredValue<I, TStoredInteger>("Tag", 19, 0, &I::Tag, &I::SetTag),
    });
    return table;
}

// The collection's own settings come first, then one child object named item per item, in index
// order.
void WriteCollection(TStoreNode& Node, const TLxItemProps* Collection) {
    CollectionSettings().Write(*Collection, Node);
    for (int index = 0; index < Collection->Count(); ++index)
        ItemSettings().Write(*Collection->Items(index), Node.AddObject(QStringLiteral("item")));
}

// Items are appended through Add in the order the item nodes appear; children that are not item
// objects are skipped here. Only the top-level read clears the collection first, so nested reads
// add to whatever sub-items already exist.
void ReadCollection(const TStoreNode& Node, TLxItemProps* Collection) {
    CollectionSettings().Read(*Collection, Node);
    for (const TStoreNode& n : Node.Children)
        if (n.IsObject && n.Name == QLatin1String("item"))
            ItemSettings().Read(*Collection->Add(), n);
}

} // namespace

void TLxCustomItemListEditor::WriteItems(TStoreNode& Node, const TLxItemProps* Collection) const {
    WriteCollection(Node, Collection);
}

void TLxCustomItemListEditor::ReadItems(const TStoreNode& Node, TLxItemProps* Collection) {
    ReadCollection(Node, Collection);
}

QString TLxCustomItemListEditor::SettingsText() const {
    // The root node is named after ClassName, so a TLxItemListEditor writes its own class name
    // rather than the base class's.
    TStoreNode root(ClassName());
    WriteSettings(root);
    return root.ToText();
}

void TLxCustomItemListEditor::LoadSettingsText(const QString& Text) {
    // The text is parsed into a node tree and read like any stored settings, in the loading state.
    ReadSettings(TStoreNode::Parse(Text));
}
