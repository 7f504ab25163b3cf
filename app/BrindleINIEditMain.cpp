#include "app/BrindleINIEditMain.h"

#include "app/AppConsts.h"
#include "app/FindBar.h"
#include "itemlisteditor/LxHintWindow.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "platform/runtime/RtlConsts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {

// Client area of the stored layout; the controls' places are given in it.
constexpr int LayoutClientWidth = 765;
constexpr int LayoutClientHeight = 638;
constexpr int StatusBarHeight = 30;

QString Tr(const char* text) {
    return QString::fromUtf8(text);
}

// "Desc|*.ext|Desc|*.ext" as the dialogs take it: "Desc (*.ext);;...".
QStringList NameFilters(const char* filter) {
    const QStringList parts = Tr(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i];
    return result;
}

QFileDialog* MakeDialog(QWidget* parent, const char* title, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent, Tr(title));
    dialog->setAcceptMode(mode);
    dialog->setNameFilters(NameFilters(AppConsts::SFilter));
    dialog->setDefaultSuffix(Tr(AppConsts::SDefaultExt));
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    return dialog;
}

// Runs a file dialog. Every opening starts with the first filter selected,
// whichever one the user chose the time before, and with the proposed file
// name (a filter chosen in a save dialog rewrites the name's extension, so
// the name is set after the filter). An accepted dialog's choice is the next
// proposal. The file-name completer's pop-up can outlive a dialog accepted
// while it is open, and would then swallow the next click.
bool RunDialog(QFileDialog* dialog, QString& proposal) {
    if (!dialog->nameFilters().isEmpty()) dialog->selectNameFilter(dialog->nameFilters().first());
    if (!proposal.isEmpty()) dialog->selectFile(proposal);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->popup()) completer->popup()->hide();
    if (accepted && !dialog->selectedFiles().isEmpty()) proposal = dialog->selectedFiles().first();
    return accepted;
}

// A warning titled with the application's name, its text shown as it is.
void ShowWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QSettings AppSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     Tr(AppConsts::SSettingsOrganization), Tr(AppConsts::SSettingsApplication));
}

// Tells whether the tree reported anything since it was last reset.
class TEditWatch : public TLxItemListener {
public:
    bool Touched = false;
    void ItemNotified(TLxItemProp*, TCollectionNotification) override { Touched = true; }
    void ItemUpdated(TLxItemProp*) override { Touched = true; }
};

QFont LayoutFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

} // namespace

TfrmEditINI::TfrmEditINI(QWidget* parent) : QMainWindow(parent) {
    Q_INIT_RESOURCE(app);
    // The application's title: message boxes and error reports carry it.
    QApplication::setApplicationDisplayName(Tr(AppConsts::SCaption));
    setWindowTitle(Tr(AppConsts::SCaption));
    setFont(LayoutFont());
    CreateControls();
    move(203, 126);
    // Wide enough for the layout's grid beside the widest check box caption.
    resize(std::max(LayoutClientWidth, 504 + WidestCheckBox() + 20), LayoutClientHeight);
    LayoutControls();
}

TfrmEditINI::~TfrmEditINI() {
    // The tree goes with the grid, after the listeners.
    LxItemListEditor1->SetItemListener(nullptr);
}

void TfrmEditINI::CreateControls() {
    auto* client = new QWidget(this);
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    LxItemListEditor1 = new TLxItemListEditor(client);
    LxItemListEditor1->setObjectName(QStringLiteral("LxItemListEditor1"));
    LxItemListEditor1->SetDeleteBlanks(false);
    TFont layoutFont;
    layoutFont.SetName(QStringLiteral("MS Sans Serif"));
    layoutFont.SetSize(8);
    LxItemListEditor1->ValueFont()->Assign(&layoutFont);
    LxItemListEditor1->TitleCaptionFont()->Assign(&layoutFont);
    TFont categoryFont;
    categoryFont.Assign(&layoutFont);
    categoryFont.SetColor(QColor(128, 0, 128));
    categoryFont.SetStyle(TFontStyles{TFontStyle::fsBold});
    LxItemListEditor1->CategoryFont()->Assign(&categoryFont);
    LxItemListEditor1->HintWindow()->SetColor(TColor::System(QPalette::ToolTipBase));
    LxItemListEditor1->HintWindow()->SetInterval(0);
    LxItemListEditor1->SetIndent(11);
    LxItemListEditor1->SetOptions(TGridOptions{
        TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
        TGridOption::goHorzLine, TGridOption::goColSizing, TGridOption::goEditing,
        TGridOption::goTabs, TGridOption::goAlwaysShowEditor, TGridOption::goThumbTracking});
    LxItemListEditor1->SetPathDelimiter(QStringLiteral("."));
    LxItemListEditor1->SetFixedCols(1);
    LxItemListEditor1->SetColWidths(0, 150);
    LxItemListEditor1->SetColWidths(1, 293);
    LxItemListEditor1->OnSelectCell = [this](TObject* Sender, int ACol, int ARow, bool& CanSelect) {
        LxItemListEditor1SelectCell(Sender, ACol, ARow, CanSelect);
    };

    // Find: a bar below the grid, the grid shrinking while it shows.
    FindBar1 = new TFindBar(LxItemListEditor1, client);
    FindBar1->hide();
    connect(FindBar1, &TFindBar::ShownChanged, this, [this] { LayoutControls(); });
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] { FindBar1->Open(); });
    addAction(find);

    Load = new QPushButton(Tr(AppConsts::SLoad), client);
    connect(Load, &QPushButton::clicked, this, [this] { LoadClick(); });
    Save = new QPushButton(Tr(AppConsts::SSave), client);
    connect(Save, &QPushButton::clicked, this, [this] { SaveClick(); });

    OpenDialog1 = MakeDialog(this, AppConsts::SOpenTitle, QFileDialog::AcceptOpen);
    SaveDialog1 = MakeDialog(this, AppConsts::SSaveTitle, QFileDialog::AcceptSave);
    SaveDialog1->setOption(QFileDialog::ReadOnly, false);

    // Check boxes: their handlers run on every change of state, also one
    // made from code.
    auto makeBox = [client](const char* caption, bool checked) {
        auto* box = new QCheckBox(Tr(caption), client);
        box->setChecked(checked);
        return box;
    };
    cbReadOnlyNames = makeBox(AppConsts::SReadOnlyNames, true);
    cbAddDeleteRows = makeBox(AppConsts::SAddDeleteRows, false);
    cbDisplayTitles = makeBox(AppConsts::SDisplayTitles, true);
    cbPathDelimiter = makeBox(AppConsts::SPathDelimiter, true);
    connect(cbReadOnlyNames, &QCheckBox::toggled, this, [this] { cbReadOnlyNamesClick(); });
    connect(cbAddDeleteRows, &QCheckBox::toggled, this, [this] { cbAddDeleteRowsClick(); });
    connect(cbDisplayTitles, &QCheckBox::toggled, this, [this] { cbDisplayTitlesClick(); });
    connect(cbPathDelimiter, &QCheckBox::toggled, this, [this] { cbPathDelimiterClick(); });
    // Unchecked on the first start; afterwards as the user left it. The
    // tree is empty now: a document of an empty file takes it over.
    cbKeepLayout = makeBox(AppConsts::SKeepLayout,
                           AppSettings().value(Tr(AppConsts::SSettingsKeepLayout), false).toBool());
    FWatch = std::make_unique<TEditWatch>();
    LxItemListEditor1->SetItemListener(FWatch.get());
    if (cbKeepLayout->isChecked()) {
        FDocument = std::make_unique<TLxLayoutDocument>(LxItemListEditor1);
        FDocument->LoadFromBytes(QByteArray());
    }
    connect(cbKeepLayout, &QCheckBox::toggled, this, [this] { cbKeepLayoutClick(); });
    ConfirmReload = [this](const QString& Question) {
        QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), Question,
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok;
    };

    Memo1 = new QPlainTextEdit(client);
    Memo1->setReadOnly(true);
    Memo1->setBackgroundRole(QPalette::Button);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    {
        QFile help(QStringLiteral(":/app/help.txt"));
        if (help.open(QIODevice::ReadOnly)) Memo1->setPlainText(QString::fromUtf8(help.readAll()));
    }
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);

    const int widths[3] = {100, 100, 250};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(StatusPanels[i]);
    }
    statusBar()->setFixedHeight(StatusBarHeight);
    statusBar()->setSizeGripEnabled(true);
    StatusPanels[0]->setText(Tr(AppConsts::SColPanel));
    StatusPanels[1]->setText(Tr(AppConsts::SRowPanel));
}

void TfrmEditINI::LayoutControls() {
    // The stored layout's places, with the extra room of a larger window
    // going to the grid and the help text; the buttons and check boxes keep
    // their places beside and below them. The desktop's font may be wider
    // than the layout's, so the right-hand column is as wide as its widest
    // check box caption (the grid gives up the difference).
    QWidget* client = centralWidget();
    const int rightWidth = std::max(241, WidestCheckBox());
    const int right = std::max(504, client->width() - 20 - rightWidth);
    const int dh = std::max(0, client->height() - (LayoutClientHeight - StatusBarHeight));
    int gridHeight = 577 + dh;
    if (!FindBar1->isHidden()) {
        const int barHeight = FindBar1->sizeHint().height();
        gridHeight -= barHeight;
        FindBar1->setGeometry(40, 16 + gridHeight, right - 15 - 40, barHeight);
    }
    LxItemListEditor1->setGeometry(40, 16, right - 15 - 40, gridHeight);
    // The check-box column holds five boxes: the help text, the buttons and
    // the first four boxes stand one box higher than the stored layout's.
    constexpr int up = 24;
    Memo1->setGeometry(right, 16, 241, 393 - up + dh);
    Load->setGeometry(right, 432 - up + dh, 113, 25);
    Save->setGeometry(right, 464 - up + dh, 113, 25);
    auto placeBox = [&](QCheckBox* box, int top) {
        box->setGeometry(right, top + dh, rightWidth, std::max(17, box->sizeHint().height()));
    };
    placeBox(cbPathDelimiter, 504 - up);
    placeBox(cbReadOnlyNames, 528 - up);
    placeBox(cbAddDeleteRows, 552 - up);
    placeBox(cbDisplayTitles, 576 - up);
    placeBox(cbKeepLayout, 576);
}

int TfrmEditINI::WidestCheckBox() const {
    int width = 0;
    for (QCheckBox* box :
         {cbPathDelimiter, cbReadOnlyNames, cbAddDeleteRows, cbDisplayTitles, cbKeepLayout})
        width = std::max(width, box->sizeHint().width());
    return width;
}

void TfrmEditINI::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutControls();
}

QString TfrmEditINI::OpenFileName() const {
    const QStringList files = OpenDialog1->selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString TfrmEditINI::SaveFileName() const {
    const QStringList files = SaveDialog1->selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void TfrmEditINI::LoadFile(const QString& FileName) {
    if (cbKeepLayout->isChecked())
        LoadKeepingLayout(FileName);
    else
        LoadThroughLineView(FileName);
    FLoadedFile = FileName;
    SaveProposal = FileName;
    SaveDialog1->selectFile(FileName);
    const qint64 cutAt = FDocument ? FDocument->CutAt() : LxItemListEditor1->Strings()->LoadCutAt();
    if (cutAt >= 0)
        ShowWarning(this, Format(FDocument ? AppConsts::STextCutKept : AppConsts::STextCut,
                                 {FileName, QString::number(cutAt)}));
}

void TfrmEditINI::LoadKeepingLayout(const QString& FileName) {
    // A new document becomes the tree's listener; it goes again, and the
    // watch comes back, when the file cannot be read.
    const bool made = !FDocument;
    if (made) FDocument = std::make_unique<TLxLayoutDocument>(LxItemListEditor1);
    try {
        FDocument->LoadFromFile(FileName);
    } catch (...) {
        if (made) {
            FDocument.reset();
            LxItemListEditor1->SetItemListener(FWatch.get());
        }
        throw;
    }
    MarkSections();
    FDocument->ClearTouched();
}

void TfrmEditINI::LoadThroughLineView(const QString& FileName) {
    // The document keeps listening until the line view has the file.
    auto* watch = static_cast<TEditWatch*>(FWatch.get());
    LxItemListEditor1->SetItemListener(watch);
    try {
        LxItemListEditor1->Strings()->LoadFromFile(FileName);
    } catch (...) {
        if (FDocument) LxItemListEditor1->SetItemListener(FDocument.get());
        throw;
    }
    FDocument.reset();
    MarkSections();
    watch->Touched = false;
}

bool TfrmEditINI::MayBeEdited() const {
    return FDocument ? FDocument->Touched() : static_cast<TEditWatch*>(FWatch.get())->Touched;
}

void TfrmEditINI::MarkSections() {
    TLxItemProps* items = LxItemListEditor1->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TLxItemProp* item = items->Items(i);
        const QString& name = item->Name();
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            item->Font()->SetStyle(item->Font()->Style().With(TFontStyle::fsBold));
    }
}

void TfrmEditINI::SaveFile(const QString& FileName) {
    if (FDocument)
        FDocument->SaveToFile(FileName);
    else
        LxItemListEditor1->Strings()->SaveToFile(FileName);
    OpenProposal = FileName;
    OpenDialog1->selectFile(FileName);
}

void TfrmEditINI::LoadClick() {
    if (!RunDialog(OpenDialog1, OpenProposal)) return;
    LoadFile(OpenFileName());
}

void TfrmEditINI::SaveClick() {
    if (!RunDialog(SaveDialog1, SaveProposal)) return;
    SaveFile(SaveFileName());
}

void TfrmEditINI::cbPathDelimiterClick() {
    LxItemListEditor1->SetPathDelimiter(cbPathDelimiter->isChecked() ? QStringLiteral(".")
                                                                     : QString());
}

void TfrmEditINI::cbReadOnlyNamesClick() {
    TILEPropOptions options = LxItemListEditor1->PropertyOptions();
    if (cbReadOnlyNames->isChecked()) {
        LxItemListEditor1->SetPropertyOptions(options.Without(TILEPropOption::propEdit));
        LxItemListEditor1->SetFixedCols(1);
    } else {
        LxItemListEditor1->SetPropertyOptions(options.With(TILEPropOption::propEdit));
        LxItemListEditor1->SetFixedCols(0);
    }
}

void TfrmEditINI::cbAddDeleteRowsClick() {
    TILEPropOptions options = LxItemListEditor1->PropertyOptions();
    if (cbAddDeleteRows->isChecked()) {
        cbReadOnlyNames->setChecked(false);
        cbReadOnlyNamesClick();
        options = LxItemListEditor1->PropertyOptions();
        LxItemListEditor1->SetPropertyOptions(
            options.With(TILEPropOption::propAdd).With(TILEPropOption::propDelete));
    } else {
        LxItemListEditor1->SetPropertyOptions(
            options.Without(TILEPropOption::propAdd).Without(TILEPropOption::propDelete));
    }
}

void TfrmEditINI::cbDisplayTitlesClick() {
    const TILEDisplayOptions options = LxItemListEditor1->DisplayOptions();
    LxItemListEditor1->SetDisplayOptions(cbDisplayTitles->isChecked()
                                             ? options.With(TILEDisplayOption::doColumnTitles)
                                             : options.Without(TILEDisplayOption::doColumnTitles));
}

void TfrmEditINI::cbKeepLayoutClick() {
    const bool keep = cbKeepLayout->isChecked();
    auto undo = [&] {
        const QSignalBlocker blocker(cbKeepLayout);
        cbKeepLayout->setChecked(!keep);
    };
    if (FLoadedFile.isEmpty()) {
        // No file: an empty tree is taken over as an empty file.
        if (!keep)
            FDocument.reset();
        else if (!FDocument && LxItemListEditor1->Items()->Count() == 0) {
            FDocument = std::make_unique<TLxLayoutDocument>(LxItemListEditor1);
            FDocument->LoadFromBytes(QByteArray());
        }
        if (!FDocument) LxItemListEditor1->SetItemListener(FWatch.get());
    } else {
        if (MayBeEdited() && !ConfirmReload(Format(AppConsts::SReloadQuestion, {FLoadedFile}))) {
            undo();
            return;
        }
        try {
            LoadFile(FLoadedFile);
        } catch (...) {
            undo();
            throw;
        }
    }
    AppSettings().setValue(Tr(AppConsts::SSettingsKeepLayout), keep);
}

void TfrmEditINI::LxItemListEditor1SelectCell(TObject*, int ACol, int ARow, bool&) {
    StatusPanels[0]->setText(Tr(AppConsts::SColPanel) + QString::number(ACol));
    StatusPanels[1]->setText(Tr(AppConsts::SRowPanel) + QString::number(ARow));
    StatusPanels[2]->setText(LxItemListEditor1->GetCellText(ACol, ARow));
}
