/*
 * The main window of an editor for Name=Value text files. It builds a grid, Load and Save buttons,
 * option check boxes, a help text and a status bar, and hands loading, saving, the modified state,
 * disk checks and recent files to an edit session (FSession). User actions reach the session
 * through ConfirmUnsavedChanges and question callbacks built once in CreateDailyUse. The session's
 * signals then update the title, the status bar, the notice bars and the recent menu. Construction
 * order matters: the grid must exist before the session, and the session before the undo history
 * and the signal connections.
 */
#include "app/BrindleINIEditMain.h"

#include "app/AppConsts.h"
#include "app/Dialogs.h"
#include "app/FileDrops.h"
#include "app/FindBar.h"
#include "app/LayoutRows.h"
#include "app/MessageBar.h"
#include "app/StatusText.h"
#include "app/WindowLayout.h"
#include "app/WindowPlace.h"
#include "app/session/EditSession.h"
#include "itemlisteditor/LxHintWindow.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/LxItemUndo.h"
#include "itemlisteditor/model/LxDocument.h"
#include "itemlisteditor/model/LxIniSyntax.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "platform/controls/Application.h"
#include "platform/runtime/RtlConsts.h"
#include "platform/runtime/ScopeGuard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>

namespace {

// Fixed height of the status bar, in pixels.
constexpr int StatusBarHeight = 30;

// The same family and size are set again on the grid's own fonts in CreateGrid, so the grid
// matches the rest of the window.
QFont LayoutFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

} // namespace

// CreateControls makes the grid and the session, and CreateDailyUse hooks the undo history, bars
// and shortcuts onto them. LayOutMainWindow then arranges controls made by both, so these three
// calls keep this order.
TfrmEditINI::TfrmEditINI(QWidget* parent) : QMainWindow(parent) {
    // Makes the app resource available before CreateHelpAndStatusBar reads the help text from it.
    Q_INIT_RESOURCE(app);
    // The application's title: message boxes and error reports carry it.
    QApplication::setApplicationDisplayName(Tr(AppConsts::SCaption));
    setWindowTitle(Tr(AppConsts::SCaption));
    setFont(LayoutFont());
    CreateControls();
    CreateDailyUse();
    LayOutMainWindow(*this);
    // The minimum size follows from the layouts.
    layout()->activate();
    // The place the window had when it last closed; the layout's on the
    // first start, as far as the screen has room for it.
    PlaceNewWindow(*this, QPoint(203, 126), DefaultWindowSize(*this));
    // The geometry read here is what closeEvent writes under the same key.
    RestoreWindowPlace(*this, AppSettings().value(Tr(AppConsts::SSettingsGeometry)).toByteArray());
}

TfrmEditINI::~TfrmEditINI() {
    // The tree goes with the grid, after its listeners.
    FUndo.reset();
    // The session is released here, before Qt deletes the child widgets after this body, so it
    // goes before the grid it was given.
    FSession.reset();
}

void TfrmEditINI::CreateControls() {
    auto* client = new QWidget(this);
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    // The grid comes first: CreateButtonsAndOptions hands it to the session and to the layout
    // rows.
    CreateGrid(client);
    CreateButtonsAndOptions(client);
    CreateHelpAndStatusBar(client);
}

void TfrmEditINI::CreateGrid(QWidget* client) {
    LxItemListEditor1 = new TLxItemListEditor(client);
    LxItemListEditor1->setObjectName(QStringLiteral("LxItemListEditor1"));
    LxItemListEditor1->setAccessibleName(Tr(AppConsts::SGridName));
    LxItemListEditor1->setAccessibleDescription(Tr(AppConsts::SGridDescription));
    LxItemListEditor1->SetDeleteBlanks(false);
    TFont layoutFont;
    layoutFont.SetName(QStringLiteral("MS Sans Serif"));
    layoutFont.SetSize(8);
    // Value and title text share one font; the category font copies it and then turns purple and
    // bold.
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
    // "." matches cbPathDelimiter starting checked; cbPathDelimiterClick switches between "." and
    // an empty delimiter.
    LxItemListEditor1->SetPathDelimiter(QStringLiteral("."));
    // One fixed column matches cbReadOnlyNames starting checked; cbReadOnlyNamesClick switches
    // between 1 and 0.
    LxItemListEditor1->SetFixedCols(1);
    LxItemListEditor1->SetColWidths(0, 150);
    LxItemListEditor1->SetColWidths(1, 293);
    // Every cell selection refreshes the status panels; CanSelect is left as it is, so no
    // selection is refused here.
    LxItemListEditor1->OnSelectCell = [this](TObject* Sender, int ACol, int ARow, bool& CanSelect) {
        LxItemListEditor1SelectCell(Sender, ACol, ARow, CanSelect);
    };

    // Find: a bar below the grid, the grid shrinking while it shows.
    FindBar1 = new TFindBar(LxItemListEditor1, client);
    FindBar1->hide();
    // Activating the layout again gives the find bar's room to the grid or takes it back at once.
    connect(FindBar1, &TFindBar::ShownChanged, this, [this] { LayoutControls(); });
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    // A window shortcut, so Ctrl+F works from any control in the window, not only the grid.
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] { FindBar1->Open(); });
    addAction(find);
}

// Each check box gets its state before its toggled handler is connected, so the starting states
// run no handler.
void TfrmEditINI::CreateButtonsAndOptions(QWidget* client) {
    Load = new QPushButton(Tr(AppConsts::SLoad), client);
    connect(Load, &QPushButton::clicked, this, [this] { LoadClick(); });
    Save = new QPushButton(Tr(AppConsts::SSave), client);
    connect(Save, &QPushButton::clicked, this, [this] { SaveClick(); });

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
                           StoredBool(AppSettings(), Tr(AppConsts::SSettingsKeepLayout), false));
    // The session starts in the keep-layout mode read from settings. It is made here rather than
    // in CreateDailyUse because TLayoutRows needs it right away.
    FSession = std::make_unique<TEditSession>(LxItemListEditor1, LxItemListEditor1->Strings(),
                                              cbKeepLayout->isChecked());
    FSession->SetKeepsRecentFiles(true);
    LayoutRows = new TLayoutRows(LxItemListEditor1, FSession.get(), this);
    // Each load ends in MarkSections, which bolds section rows in the plain mode.
    FSession->OnLoaded = [this] { MarkSections(); };
    // Connected after the box took its stored state, so startup does not run cbKeepLayoutClick.
    connect(cbKeepLayout, &QCheckBox::toggled, this, [this] { cbKeepLayoutClick(); });
}

void TfrmEditINI::CreateHelpAndStatusBar(QWidget* client) {
    Memo1 = new QPlainTextEdit(client);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(Tr(AppConsts::SHelpName));
    Memo1->setBackgroundRole(QPalette::Button);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    {
        // The path goes through Tr, so a catalogue can name a help text in its own language. If
        // the resource cannot be opened, the memo stays empty and nothing is reported.
        QFile help(Tr(AppConsts::SHelpFile));
        if (help.open(QIODevice::ReadOnly)) Memo1->setPlainText(QString::fromUtf8(help.readAll()));
    }
    QPalette memoPalette = Memo1->palette();
    // The text area takes the button colour, so the read-only help looks like part of the window
    // rather than an input field.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);

    // Fills StatusPanels (ShowStatus uses indexes 0 to 2 for column, row and cell text),
    // FileStatus and CutMark.
    MakeStatusPanels(statusBar(), this, StatusPanels, FileStatus, CutMark);
    statusBar()->setFixedHeight(StatusBarHeight);
    statusBar()->setSizeGripEnabled(true);
}

// Called after any bar shows or hides, so the grid is resized at once.
void TfrmEditINI::LayoutControls() {
    centralWidget()->layout()->activate();
}

// Made on first use and kept, so later opens reuse the same dialog.
QFileDialog* TfrmEditINI::OpenDialog1() {
    if (!FOpenDialog)
        FOpenDialog = MakeFileDialog(this, AppConsts::SOpenTitle, QFileDialog::AcceptOpen);
    return FOpenDialog;
}

QFileDialog* TfrmEditINI::SaveDialog1() {
    if (!FSaveDialog)
        FSaveDialog = MakeFileDialog(this, AppConsts::SSaveTitle, QFileDialog::AcceptSave);
    return FSaveDialog;
}

// Each dialog is given its proposal when it opens (RunDialog), and an
// accepted dialog's choice becomes the proposal.
QString TfrmEditINI::OpenFileName() const {
    return OpenProposal;
}

QString TfrmEditINI::SaveFileName() const {
    return SaveProposal;
}

// The session asks its questions (large file, copy left aside by an unfinished save) through
// LoadQuestions. Only a cancelled load returns false.
bool TfrmEditINI::LoadFile(const QString& FileName) {
    if (FSession->Load(FileName, LoadQuestions) == TLoadOutcome::Cancelled) return false;
    // The save dialog proposes the file by its whole path, also when it
    // was named relative to the working folder.
    SaveProposal = CurrentFile();
    // Warns when the file was cut at a NUL byte or at an odd last byte.
    WarnIfCut(this, FileName, *FSession->Document());
    return true;
}

// Hiding a bar that is already hidden returns early and skips the layout pass.
void TfrmEditINI::ShowLayoutBar(bool Show) {
    if (Show)
        LayoutBar->ShowMessage(Tr(AppConsts::SLayoutNotice), true,
                               TrFormat(AppConsts::SLayoutNoticeDetail, {FSession->DisplayName()}));
    if (!Show && LayoutBar->isHidden()) return;
    LayoutBar->setVisible(Show);
    LayoutControls();
}

// Adds bold to each row's existing style, rather than replacing the style, for every name
// LxIsSectionName accepts.
void TfrmEditINI::MarkSections() {
    // Keeping the layout, the rows' look marks the sections (LayoutRows).
    if (cbKeepLayout->isChecked()) return;
    TLxItemProps* items = LxItemListEditor1->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TLxItemProp* item = items->Items(i);
        if (LxIsSectionName(item->Name()))
            item->Font()->SetStyle(item->Font()->Style().With(TFontStyle::fsBold));
    }
}

// Saved makes the open dialog propose the file just written. Reloaded means the session loaded the
// file again instead of writing it, so the cut warning follows as after a load, and false reports
// that nothing was saved.
bool TfrmEditINI::SaveFile(const QString& FileName) {
    switch (FSession->Save(FileName, SaveQuestions)) {
    case TSaveOutcome::Saved:
        OpenProposal = CurrentFile();
        return true;
    case TSaveOutcome::Reloaded:
        WarnIfCut(this, CurrentFile(), *FSession->Document());
        return false;
    case TSaveOutcome::Cancelled:
        break;
    }
    return false;
}

// The dialog runs before the unsaved-changes question, so cancelling the dialog asks nothing.
// Filter chooses the dialog's starting name filter.
void TfrmEditINI::LoadClick(const QString& Filter) {
    if (!RunFileDialog(OpenDialog1(), OpenProposal, Filter)) return;
    if (!ConfirmUnsavedChanges()) return;
    LoadFile(OpenFileName());
}

// True only when a file was written; a cancelled dialog gives false.
bool TfrmEditINI::SaveClick() {
    if (!RunFileDialog(SaveDialog1(), SaveProposal)) return false;
    return SaveFile(SaveFileName());
}

void TfrmEditINI::cbPathDelimiterClick() {
    LxItemListEditor1->SetPathDelimiter(cbPathDelimiter->isChecked() ? QStringLiteral(".")
                                                                     : QString());
}

// Read-only names keep the names column fixed and drop propEdit. Editable names add propEdit and
// remove the fixed column so names can take focus.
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
        // Adding rows needs editable names. setChecked runs cbReadOnlyNamesClick through toggled
        // only when the state changes, so the direct call also covers a box that was already
        // unchecked.
        cbReadOnlyNames->setChecked(false);
        cbReadOnlyNamesClick();
        // Read again because cbReadOnlyNamesClick just changed the options; the copy taken above
        // would put the old propEdit state back.
        options = LxItemListEditor1->PropertyOptions();
        LxItemListEditor1->SetPropertyOptions(
            options.With(TILEPropOption::propAdd).With(TILEPropOption::propDelete));
    } else {
        // Unchecking removes adding and deleting but leaves names editable.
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

// Example: the user unchecks the box with unsaved changes and then cancels the question. switched
// stays false, and the guard checks the box again. The setting is stored only after a real switch.
void TfrmEditINI::cbKeepLayoutClick() {
    const bool keep = cbKeepLayout->isChecked();
    // With a file, the file is loaded again in the chosen mode: unsaved
    // changes are saved first (in the mode they were made in) or given up.
    // When that does not happen the box goes back.
    bool switched = false;
    const TScopeGuard back([&] {
        if (switched) return;
        // Blocked so that resetting the box does not run this handler again.
        const QSignalBlocker blocker(cbKeepLayout);
        cbKeepLayout->setChecked(!keep);
    });
    // Without a file there is nothing to reload, so no question is asked.
    if (!CurrentFile().isEmpty() && !ConfirmUnsavedChanges()) return;
    FSession->SetKeepLayout(keep);
    switched = true;
    if (!CurrentFile().isEmpty()) WarnIfCut(this, CurrentFile(), *FSession->Document());
    AppSettings().setValue(Tr(AppConsts::SSettingsKeepLayout), keep);
}

void TfrmEditINI::LxItemListEditor1SelectCell(TObject*, int ACol, int ARow, bool&) {
    ShowStatus(ACol, ARow);
}

// Shows the column, the row and the cell's text, and in the file panel the session's state
// together with the item at the cell.
void TfrmEditINI::ShowStatus(int Col, int Row) {
    StatusPanels[0]->setText(Tr(AppConsts::SColPanel) + QString::number(Col));
    StatusPanels[1]->setText(Tr(AppConsts::SRowPanel) + QString::number(Row));
    StatusPanels[2]->setText(CellStatusText(LxItemListEditor1->GetCellText(Col, Row)));
    FileStatus->setText(FileStatusText(*FSession, LxItemListEditor1->ItemAtCell(Col, Row, true)));
}

// ---------------------------------------------------------------------------
// Daily use: command keys, modified state, unsaved changes, the file on
// disk, recent files, drops and the window's place.

void TfrmEditINI::CreateDailyUse() {
    QWidget* client = centralWidget();
    // A file dropped on the window or any of its controls loads.
    qApp->installEventFilter(new TFileDrops(this, [this](const QString& File) { OpenFile(File); }));
    Memo1->setAcceptDrops(false);

    OpenAction = new QAction(this);
    OpenAction->setShortcut(QKeySequence::Open);
    // Ctrl+O opens on the filter of the current file's kind.
    connect(OpenAction, &QAction::triggered, this, [this] {
        // NameFilterFor picks the dialog filter that matches the kind of the current file, so
        // Ctrl+O opens on files like it.
        TApplication::Guard(nullptr,
                            [this] { LoadClick(NameFilterFor(OpenDialog1(), CurrentFile())); });
    });
    SaveAction = new QAction(this);
    SaveAction->setShortcut(QKeySequence::Save);
    // Ctrl+S saves under the current name when it can; see SaveCurrent.
    connect(SaveAction, &QAction::triggered, this, [this] { SaveCurrent(); });
    addActions({OpenAction, SaveAction});

    // Undo and redo of the user's changes. The document is modified while
    // the history stands elsewhere than where it was last saved or loaded;
    // a history cleared by the program (a load) leaves the mark to the load.
    FUndo = std::make_unique<TLxItemUndo>(LxItemListEditor1, FSession->UndoStack());
    QUndoStack* stack = FUndo->Stack();
    UndoAction = stack->createUndoAction(this);
    UndoAction->setShortcuts(QKeySequence::Undo);
    RedoAction = stack->createRedoAction(this);
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* action : {UndoAction, RedoAction})
        action->setShortcutContext(Qt::WindowShortcut);
    addActions({UndoAction, RedoAction});
    // The title carries the modified mark, so it follows every change of that state.
    connect(FSession.get(), &TEditSession::ModifiedChanged, this, [this] { UpdateTitle(); });
    // The status bar after every load, save and edit.
    auto showStatus = [this] { ShowStatus(LxItemListEditor1->Col(), LxItemListEditor1->Row()); };
    // indexChanged fires on each push, undo and redo, so every edit refreshes the status bar.
    connect(stack, &QUndoStack::indexChanged, this, showStatus);
    // Runs after each load, save or new file. The file now matches the disk, so a showing
    // file-changed bar is hidden.
    connect(FSession.get(), &TEditSession::FileMadeCurrent, this, [this, showStatus] {
        UpdateTitle();
        showStatus();
        const qint64 dropped = FSession->DroppedOnSave();
        // Example: a file cut at a NUL byte with 120 bytes after it reads "Cut at a NUL byte: 120
        // bytes not loaded"; an odd last byte has its own text. The mark shows only while bytes
        // would be dropped on save.
        CutMark->setText(FSession->Document()->CutAtOddByte()
                             ? Tr(AppConsts::SOddByteMark)
                             : TrFormat(AppConsts::SCutMark, {QString::number(dropped)}));
        CutMark->setVisible(dropped > 0);
        // The layout notice shows only when the session says a save would rewrite the file's
        // layout.
        ShowLayoutBar(FSession->SaveRewritesFile());
        if (!FileChangedBar->isHidden()) {
            FileChangedBar->hide();
            LayoutControls();
        }
    });

    // Built once and handed to the session on each confirm, load and save.
    AskSaveChanges = [this](const QString& Question) { return AskSaveChangesBox(this, Question); };
    SaveQuestions = SaveQuestionBoxes(this, *FSession);
    LoadQuestions = LoadQuestionBoxes(this);

    LayoutBar = new TLayoutNoticeBar(client);
    // Checking the box runs cbKeepLayoutClick through toggled, which reloads the file in the
    // keep-layout mode.
    connect(LayoutBar->Action, &QPushButton::clicked, this,
            [this] { cbKeepLayout->setChecked(true); });
    connect(LayoutBar->Dismiss, &QPushButton::clicked, this, [this] { ShowLayoutBar(false); });
    FileChangedBar = new TFileChangedBar(client);
    connect(FileChangedBar->Reload, &QPushButton::clicked, this, [this] { ReloadClick(); });
    connect(FileChangedBar->Ignore, &QPushButton::clicked, this, [this] { IgnoreClick(); });

    // The menu pops up from the tool button on a click and is refilled whenever the session's list
    // changes.
    RecentMenu = new QMenu(this);
    RecentButton = new QToolButton(client);
    RecentButton->setText(Tr(AppConsts::SRecentFiles));
    RecentButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    RecentButton->setPopupMode(QToolButton::InstantPopup);
    RecentButton->setMenu(RecentMenu);
    FillRecentMenu();
    connect(FSession.get(), &TEditSession::RecentFilesChanged, this, [this] { FillRecentMenu(); });
}

QString TfrmEditINI::CurrentFile() const {
    return FSession->CurrentFile();
}

TLxLayoutDocument* TfrmEditINI::LayoutDocument() const {
    return FSession->LayoutDocument();
}

bool TfrmEditINI::IsModified() const {
    return FSession->IsModified();
}

void TfrmEditINI::SetModified(bool Modified) {
    FSession->SetModified(Modified);
}

// Example: a modified, writable "app.ini" reads "app.ini* - Brindle INI Editor". With no file and
// no changes, only the program's name is shown.
void TfrmEditINI::UpdateTitle() {
    if (CurrentFile().isEmpty() && !IsModified()) {
        setWindowTitle(Tr(AppConsts::SCaption));
        return;
    }
    QString name = FSession->DisplayName();
    if (IsModified()) name += Tr(AppConsts::SModifiedMark);
    if (FSession->IsReadOnly()) name += Tr(AppConsts::SReadOnlyMark);
    setWindowTitle(TrFormat(AppConsts::STitle, {name, Tr(AppConsts::SCaption)}));
}

bool TfrmEditINI::ConfirmUnsavedChanges() {
    // Unsaved changes go through AskSaveChanges, and choosing to save goes through SaveCurrent.
    // Callers go on only when this returns true.
    return FSession->ConfirmDiscard(AskSaveChanges, [this] { return SaveCurrent(); });
}

bool TfrmEditINI::OpenFile(const QString& FileName) {
    if (!ConfirmUnsavedChanges()) return false;
    bool loaded = false;
    // True only when the guarded call completed and LoadFile was not cancelled.
    return TApplication::Guard(nullptr, [&] { loaded = LoadFile(FileName); }) && loaded;
}

bool TfrmEditINI::OpenFileOrNew(const QString& FileName) {
    const QFileInfo info(FileName);
    // A dangling symbolic link still counts as existing here, so it is opened and not replaced by
    // a new file.
    if (info.exists() || info.isSymLink()) return OpenFile(FileName);
    if (!ConfirmUnsavedChanges()) return false;
    return TApplication::Guard(nullptr, [&] {
        // No file exists yet: an empty document takes the name, and the save dialog proposes it.
        FSession->StartNew(FileName);
        SaveProposal = CurrentFile();
    });
}

// Untitled or read-only files go through the save dialog. An unmodified file still on disk is not
// written, and a message shows for 5 seconds. Anything else is saved under its own name; for
// example, an unmodified file deleted from disk is written again.
bool TfrmEditINI::SaveCurrent() {
    bool saved = false;
    TApplication::Guard(nullptr, [&] {
        // A file that may not be written is saved under another name.
        if (CurrentFile().isEmpty() || FSession->IsReadOnly()) {
            saved = SaveClick();
        } else if (!IsModified() && FSession->IsOnDisk()) {
            // Nothing to write: the file stays exactly as it is.
            statusBar()->showMessage(Tr(AppConsts::SNothingToSave), 5000);
            saved = true;
        } else {
            saved = SaveFile(CurrentFile());
        }
    });
    return saved;
}

void TfrmEditINI::CheckFileOnDisk() {
    // Runs on each window activation. Any change other than Changed is shown as removed from disk,
    // and exists is passed on to the bar.
    const TDiskChange change = FSession->CheckDisk();
    if (change == TDiskChange::None) {
        // Back as it was (another program undid its change): nothing to say.
        if (!FileChangedBar->isHidden()) {
            FileChangedBar->hide();
            LayoutControls();
        }
        return;
    }
    const bool exists = change == TDiskChange::Changed;
    FileChangedBar->ShowMessage(
        TrFormat(exists ? AppConsts::SChangedOnDisk : AppConsts::SRemovedFromDisk,
                 {FSession->DisplayName()}),
        exists);
    LayoutControls();
}

void TfrmEditINI::ReloadClick() {
    // Reloads only with a file open and after unsaved changes were saved or given up.
    if (CurrentFile().isEmpty() || !ConfirmUnsavedChanges()) return;
    TApplication::Guard(nullptr, [this] { LoadFile(CurrentFile()); });
}

void TfrmEditINI::IgnoreClick() {
    // The session sets this change aside; the bar is hidden and its room given back.
    FSession->IgnoreDiskChange();
    FileChangedBar->hide();
    LayoutControls();
}

QStringList TfrmEditINI::RecentFiles() const {
    return FSession->RecentFiles();
}

void TfrmEditINI::OpenRecentFile(const QString& FileName) {
    // A missing file is dropped from the list; RecentFilesChanged then rebuilds the menu.
    if (!QFileInfo::exists(FileName)) {
        FSession->ForgetRecentFile(FileName);
        ShowWarning(this,
                    TrFormat(AppConsts::SRecentFileMissing, {QDir::toNativeSeparators(FileName)}));
        return;
    }
    OpenFile(FileName);
}

void TfrmEditINI::FillRecentMenu() {
    // Entries are numbered from 1, and "&" makes the number the entry's mnemonic. Any "&" in a
    // path is doubled so it shows as written.
    RecentMenu->clear();
    const QStringList files = FSession->RecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString shown = QDir::toNativeSeparators(files[i]);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = RecentMenu->addAction(
            TrFormat(AppConsts::SRecentEntry, {QString::number(i + 1), shown}));
        // Copied so each action opens its own file after the list is gone.
        const QString file = files[i];
        connect(action, &QAction::triggered, this, [this, file] { OpenRecentFile(file); });
    }
    // The clear entry exists only with files listed; the button is disabled on an empty list.
    if (!files.isEmpty()) {
        RecentMenu->addSeparator();
        connect(RecentMenu->addAction(Tr(AppConsts::SClearRecentFiles)), &QAction::triggered,
                FSession.get(), &TEditSession::ClearRecentFiles);
    }
    RecentButton->setEnabled(!files.isEmpty());
}

bool TfrmEditINI::event(QEvent* event) {
    // The base handling runs first. On activation, the disk check shows or hides the file-changed
    // bar, for example after another program edited the file.
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) CheckFileOnDisk();
    return result;
}

void TfrmEditINI::closeEvent(QCloseEvent* event) {
    // Cancelling the unsaved-changes question keeps the window open, and the geometry is stored
    // only when closing goes on.
    if (!ConfirmUnsavedChanges()) {
        event->ignore();
        return;
    }
    AppSettings().setValue(Tr(AppConsts::SSettingsGeometry), saveGeometry());
    QMainWindow::closeEvent(event);
}
