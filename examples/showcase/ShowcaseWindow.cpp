/*
 * Builds a tabbed settings window from three item list editors, a status label and a Save button.
 * BuildSettings fills the Settings and Overview editors with the same categorised items, so
 * CopyValues can pair them by full name. TabChanged copies values from the settings tab being left
 * into the one being entered. SaveTo first pulls Overview's values into Settings when Overview is
 * current, then writes the Settings lines. Every dialog is reached only through the ChooseColor,
 * ChooseFolder and ChooseSaveFile members, so they can be replaced before a button is used.
 */
#include "ShowcaseWindow.h"

#include "itemlisteditor/LxHintWindow.h"
#include "itemlisteditor/LxItemListEditor.h"

#include <QColorDialog>
#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Where the settings that are not in the General category belong.
const char* const CategoryLines[] = {
    "Accent colour=Appearance", "Theme=Appearance",       "Font size=Appearance",
    "Notes folder=Files",       "Autosave minutes=Files", "Archive before=Files",
    "Proxy host=Network",       "Proxy port=Network",
};

// A plain e-mail address: a local part, "@", and a domain with at least one
// dot. "-" is a meta character of the pattern language, hence "\-".
const char* const EmailPattern = "^[A-Za-z0-9_.+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)+$";

// Appends a new item to Editor's item list, sets its name, value and hint from UTF-8 text (an
// empty hint by default) and returns it, so the caller can add edit styles, masks and handlers.
TLxItemProp* Add(TLxItemListEditor* Editor, const char* Name, const char* Value,
                 const char* Hint = "") {
    TLxItemProp* item = Editor->Items()->Add();
    item->SetName(QString::fromUtf8(Name));
    item->SetValue(QString::fromUtf8(Value));
    item->SetHint(QString::fromUtf8(Hint));
    return item;
}

// A whole number within [Low, High], else an error naming the setting.
void CheckRange(TLxItemProp* Item, int Low, int High, const char* Unit) {
    bool ok = false;
    // The text is trimmed, so spaces around the number pass; empty or non-numeric text makes toInt
    // fail and is reported like a number out of range. For Autosave minutes typed as 0, ok is true
    // but 0 < 1, giving "Autosave minutes must lie between 1 and 120 minutes".
    const int value = Item->Value().trimmed().toInt(&ok);
    if (!ok || value < Low || value > High)
        throw Exception(QStringLiteral("%1 must lie between %2 and %3%4")
                            .arg(Item->Name())
                            .arg(Low)
                            .arg(High)
                            .arg(QString::fromUtf8(Unit)));
}

// Wraps Lines in a TStringList for SetValues; in the Keys editor, with multi-column values, each
// string becomes one value column.
void SetLines(TLxItemProp* Item, const QStringList& Lines) {
    TStringList list;
    list.AddStrings(Lines);
    Item->SetValues(&list);
}

} // namespace

TShowcaseWindow::TShowcaseWindow(QWidget* Parent) : QWidget(Parent) {
    setWindowTitle(QStringLiteral("Quill Settings"));
    // Read by the Start page pick-list handler each time it fills the list, so a later change to
    // this member shows in the next list opened.
    Notebooks = {QStringLiteral("Inbox"), QStringLiteral("Journal"), QStringLiteral("Projects"),
                 QStringLiteral("Recipes")};
    // A cancelled colour dialog gives an invalid colour and a cancelled file dialog an empty
    // string; the button handlers and SaveClick check for these before changing anything.
    ChooseColor = [](QWidget* parent, const QColor& current) {
        return QColorDialog::getColor(current, parent, QStringLiteral("Accent colour"));
    };
    ChooseFolder = [](QWidget* parent, const QString& current) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("Notes folder"), current);
    };
    ChooseSaveFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save settings"),
                                            QStringLiteral("quill.ini"),
                                            QStringLiteral("Settings (*.ini);;All files (*)"));
    };

    Tabs = new QTabWidget(this);
    Settings = new TLxItemListEditor;
    BuildSettings(Settings);
    Tabs->addTab(Settings, QStringLiteral("Settings"));

    Overview = new TLxItemListEditor;
    // Filled by the same BuildSettings as Settings, so both editors hold items with equal full
    // names, which CopyValues needs to find each target.
    BuildSettings(Overview);
    // One column per setting: names in the first row, values below.
    // Columns keep their widths and the grid scrolls sideways.
    Overview->SetDisplayOptions(Overview->DisplayOptions()
                                    .Without(TILEDisplayOption::doAutoColResize)
                                    .Without(TILEDisplayOption::doKeyColFixed));
    Overview->SetOrientation(TLxGridOrientation::goHorizontal);
    Overview->SetDefaultColWidth(120);
    // ColCount is read after the switch to horizontal orientation; the first column gets width 70
    // and every other column 120.
    for (int col = 0; col < Overview->ColCount(); ++col)
        Overview->SetColWidths(col, col == 0 ? 70 : 120);
    Tabs->addTab(Overview, QStringLiteral("Overview"));

    Keys = new TLxItemListEditor;
    BuildKeys(Keys);
    Tabs->addTab(Keys, QStringLiteral("Keys"));
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) { TabChanged(index); });

    Status = new QLabel(this);
    Save = new QPushButton(QStringLiteral("&Save..."), this);
    connect(Save, &QPushButton::clicked, this, [this] { SaveClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Status, 1);
    buttons->addWidget(Save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs, 1);
    layout->addLayout(buttons);
    resize(560, 480);
}

TShowcaseWindow::~TShowcaseWindow() = default;

void TShowcaseWindow::BuildSettings(TLxItemListEditor* Editor) {
    Editor->SetColWidths(0, 150);
    TStringList captions;
    captions.AddStrings(QStringList{QStringLiteral("Setting"), QStringLiteral("Value")});
    Editor->SetTitleCaptions(&captions);
    Editor->HintWindow()->SetColor(TColor::System(QPalette::ToolTipBase));
    Editor->SetShowItemHintStyle(TGridShowHints::shValueAndHint);

    // Categories: items gather under the category named for them in the
    // Categories lines, all others under the default category, General.
    TLxItemProps* items = Editor->Items();
    // Each line pairs a setting name with its category; settings not listed, such as User name or
    // Language, fall under General, the default category name set below.
    for (const char* line : CategoryLines)
        items->Categories()->Add(QString::fromUtf8(line));
    Editor->SetArrangeByCategory(true);
    items->SetDefaultCategoryName(QStringLiteral("General"));

    // --- General ---------------------------------------------------------------
    TLxItemProp* user = Add(Editor, "User name", "Ada Palmer", "Shown as the author of new notes");
    user->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});

    TLxItemProp* email = Add(Editor, "E-mail", "ada@example.org", "Shared notes are sent from it");
    email->SetEditMask(QString::fromUtf8(EmailPattern));
    // SetExpressionMask makes the edit mask a regular expression instead of a character mask;
    // "ada@example" is refused because the domain needs a dot.
    email->SetExpressionMask(true);

    TLxItemProp* language = Add(Editor, "Language", "English");
    TStringList languages;
    languages.AddStrings(QStringList{QStringLiteral("Deutsch"), QStringLiteral("English"),
                                     QStringLiteral("Español"), QStringLiteral("Français"),
                                     QStringLiteral("Italiano")});
    language->SetPickList(&languages); // makes it a pick-list item

    // The notebooks are known only when the list opens.
    TLxItemProp* start = Add(Editor, "Start page", "Inbox", "The notebook shown at start");
    start->SetEditStyle(TEditStyle::esPickList);
    // The handler appends Notebooks as they stand at that call; with Inbox, Garden and Travel set,
    // the list offers those three.
    start->SetOnGetPickList(
        [this](TObject*, const QString&, TStrings* Values) { Values->AddStrings(Notebooks); });

    TLxItemProp* version = Add(Editor, "Version", "2.4.1", "Read only: the installed version");
    version->SetReadOnly(true);
    version->ValueFont()->SetColor(QColor(Qt::darkGray));

    TLxItemProp* licence =
        Add(Editor, "Licence key", "QL-4711-0815", "Managed by your organisation");
    // Disabled rather than read only: the item still has a row, but typing into it leaves its
    // value unchanged.
    licence->SetEnabled(false);
    licence->ValueFont()->SetStyle(TFontStyles{TFontStyle::fsItalic});

    // --- Appearance --------------------------------------------------------------
    TLxItemProp* accent = Add(Editor, "Accent colour", "#3f7a8c", "Click ... to choose a colour");
    accent->SetEditStyle(TEditStyle::esEllipsis);
    // The value text is drawn in the accent colour itself, parsed from the initial value.
    accent->ValueFont()->SetColor(QColor(accent->Value()));
    // The dialog starts at the trimmed current value. An invalid colour (cancel) leaves value and
    // font as they were; otherwise the value becomes the colour's #rrggbb name and the font takes
    // the colour.
    accent->SetOnEditButtonClick([this, accent](TObject*) {
        const QColor colour = ChooseColor(this, QColor(accent->Value().trimmed()));
        if (!colour.isValid()) return;
        accent->SetValue(colour.name());
        accent->ValueFont()->SetColor(colour);
    });
    accent->SetOnValidate([](TObject*, TLxItemProp* Item, int) {
        const QString text = Item->Value().trimmed();
        // Runs when a value is committed. Text QColor cannot read, such as "#12345" with five hex
        // digits, raises an Exception that reaches the user as a message; "#336699" or a colour
        // name passes.
        if (!QColor::isValidColorName(text))
            throw Exception(
                QStringLiteral("%1 is not a colour (#rrggbb or a colour name)").arg(text));
        Item->ValueFont()->SetColor(QColor(text));
    });

    TLxItemProp* theme = Add(Editor, "Theme", "System");
    TStringList themes;
    themes.AddStrings(
        QStringList{QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("System")});
    theme->SetPickList(&themes);

    TLxItemProp* fontSize = Add(Editor, "Font size", "11", "Points, 6 to 72");
    // The mask limits what can be typed; the range 6 to 72 is left to CheckRange when the value is
    // committed.
    fontSize->SetEditMask(QStringLiteral("99"));
    fontSize->SetOnValidate(
        [](TObject*, TLxItemProp* Item, int) { CheckRange(Item, 6, 72, " points"); });

    // --- Files -----------------------------------------------------------------
    TLxItemProp* folder = Add(Editor, "Notes folder", "~/Notes", "Click ... to choose a folder");
    folder->SetEditStyle(TEditStyle::esEllipsis);
    folder->SetOnEditButtonClick([this, folder](TObject*) {
        const QString chosen = ChooseFolder(this, folder->Value());
        if (!chosen.isEmpty()) folder->SetValue(chosen);
    });

    TLxItemProp* autosave = Add(Editor, "Autosave minutes", "5", "1 to 120");
    autosave->SetEditMask(QStringLiteral("999"));
    autosave->SetOnValidate(
        [](TObject*, TLxItemProp* Item, int) { CheckRange(Item, 1, 120, " minutes"); });

    // The mask takes digits only; the day itself is checked on Enter.
    TLxItemProp* archive =
        Add(Editor, "Archive before", "2025-01-01", "Notes older than this date are archived");
    archive->SetEditMask(QStringLiteral("0000-00-00;_"));
    archive->SetOnValidate([](TObject*, TLxItemProp* Item, int) {
        const QString text = Item->Value().trimmed();
        // ISO parsing refuses days that do not exist: "2025-02-30" and "2025-13-01" fail, while
        // "2024-02-29" passes as a leap day.
        if (!QDate::fromString(text, Qt::ISODate).isValid())
            throw Exception(QStringLiteral("%1 is not a date (year-month-day)").arg(text));
    });

    // --- Network ---------------------------------------------------------------
    Add(Editor, "Proxy host", "", "Leave empty to connect directly");
    TLxItemProp* port = Add(Editor, "Proxy port", "8080", "1 to 65535");
    port->SetEditMask(QStringLiteral("99999"));
    // The empty unit gives "Proxy port must lie between 1 and 65535", with nothing after the
    // number.
    port->SetOnValidate([](TObject*, TLxItemProp* Item, int) { CheckRange(Item, 1, 65535, ""); });

    // Names in order, categories and the settings within each. Sorting once
    // the tree is built sorts every level; from then on an item takes its
    // place when it is named.
    Editor->SetSorted(true);
    // Expanding every category gives each setting a row, which navigation by RowIndex relies on.
    Editor->FullExpand();
}

void TShowcaseWindow::BuildKeys(TLxItemListEditor* Editor) {
    // Two value columns: each item's Values hold one string per column.
    Editor->SetDisplayOptions(Editor->DisplayOptions().With(TILEDisplayOption::doMultiColValues));
    Editor->SetColCount(3);
    TStringList captions;
    captions.AddStrings(QStringList{QStringLiteral("Action"), QStringLiteral("Key"),
                                    QStringLiteral("Alternative")});
    Editor->SetTitleCaptions(&captions);
    const struct {
        const char* Action;
        const char* Key;
        const char* Alternative;
    } keys[] = {
        {"New note", "Ctrl+N", "Insert"}, {"Save", "Ctrl+S", "F2"},
        {"Find", "Ctrl+F", "F3"},         {"Next notebook", "Ctrl+Tab", "Ctrl+PgDown"},
        {"Quit", "Ctrl+Q", "Alt+F4"},
    };
    for (const auto& key : keys) {
        // The value is left empty and both columns come from SetLines; the rows are read only.
        TLxItemProp* item = Add(Editor, key.Action, "");
        SetLines(item, {QString::fromUtf8(key.Key), QString::fromUtf8(key.Alternative)});
        item->SetReadOnly(true);
    }
}

TLxItemProp* TShowcaseWindow::Setting(TLxCustomItemListEditor* Editor, const QString& Name) {
    for (int i = 0; i < Editor->AllItemCount(); ++i) {
        TLxItemProp* item = Editor->AllItems(i);
        // Category rows are skipped, so only a setting can match; the first match is returned, or
        // nullptr when there is none.
        if (!item->Category() && item->Name() == Name) return item;
    }
    return nullptr;
}

void TShowcaseWindow::CopyValues(TLxCustomItemListEditor* From, TLxCustomItemListEditor* To) {
    for (int i = 0; i < From->AllItemCount(); ++i) {
        TLxItemProp* source = From->AllItems(i);
        // Items are paired by full name, such as "Network.Proxy port", through FindByPath, and a
        // source with no target is skipped. All value strings and the value font are copied, so
        // the accent tint moves too.
        if (TLxItemProp* target = To->Items()->FindByPath(source->FullName())) {
            target->SetValues(source->Values());
            target->ValueFont()->Assign(source->ValueFont());
        }
    }
}

void TShowcaseWindow::TabChanged(int Index) {
    QWidget* page = Tabs->widget(Index);
    // FLastTab still names the tab being left; it is updated before any copy so it is right for
    // the next change. Only moves between Settings and Overview copy values.
    QWidget* last = Tabs->widget(FLastTab);
    FLastTab = Index;
    if (page == Overview && last == Settings) CopyValues(Settings, Overview);
    if (page == Settings && last == Overview) CopyValues(Overview, Settings);
}

void TShowcaseWindow::SaveTo(const QString& FileName) {
    // Values edited on the Overview tab count too.
    if (Tabs->currentWidget() == Overview) CopyValues(Overview, Settings);
    // Only the Settings editor is written, one FullName=Value line per row, with category rows
    // holding an empty value.
    Settings->Strings()->SaveToFile(FileName);
    Status->setText(QStringLiteral("Saved to %1").arg(FileName));
}

void TShowcaseWindow::SaveClick() {
    const QString fileName = ChooseSaveFile(this);
    if (!fileName.isEmpty()) SaveTo(fileName);
}
