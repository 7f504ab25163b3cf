#pragma once
// The main window of Brindle INI Editor: one item list editor, Load and Save,
// four option check boxes, a help text and a status bar. Around them, what
// daily use asks for: the file on the command line or dropped on the window,
// Ctrl+O and Ctrl+S, the modified mark in the title, a question before
// unsaved changes would be lost, a bar when the file changed on disk, the
// recent files, and the window's place remembered between runs.

#include "app/session/EditSession.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class TObject;
class QFileDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TFileChangedBar;
class TLayoutNoticeBar;
class TLxItemListEditor;
class TLxItemUndo;
class TLxLayoutDocument;
class TFindBar;
class TLayoutRows;

class TfrmEditINI : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmEditINI(QWidget* parent = nullptr);
    ~TfrmEditINI() override;

    // The work of the file commands, given a file name (the dialogs only
    // obtain the name). Errors are raised as exceptions. True when the file
    // was loaded: the questions a load asks (a file larger than 1 GB, a
    // copy aside left by a save that did not finish) may stop it.
    bool LoadFile(const QString& FileName);
    // True when the file was written: the questions a save asks (the file
    // changed on disk, a tail cut at a NUL dropped, an encoding that cannot
    // hold the text) may stop it, or load the file again instead.
    bool SaveFile(const QString& FileName);

    // The commands as the buttons run them: dialog, then the work. Load
    // asks about unsaved changes once a file is chosen. SaveClick returns
    // whether the file was written.
    // Filter: the filter the Load dialog opens on (the first when empty).
    void LoadClick(const QString& Filter = QString());
    bool SaveClick();

    // Loads FileName as the user's command: asks about unsaved changes
    // first, reports an error instead of raising it. True when loaded.
    bool OpenFile(const QString& FileName);
    // OpenFile, or, for a name that is not on disk, a new empty file of
    // that name (saved there by Ctrl+S), as the command line names files.
    bool OpenFileOrNew(const QString& FileName);
    // Ctrl+S: saves to the current file without a dialog, through the save
    // dialog while there is none. Errors are reported; true when saved.
    bool SaveCurrent();
    // The file last loaded or saved (empty before the first).
    QString CurrentFile() const;

    // Check box handlers; each reads the box's state after the click.
    void cbPathDelimiterClick();
    void cbReadOnlyNamesClick();
    void cbAddDeleteRowsClick();
    void cbDisplayTitlesClick();
    // Switches between the line view's format and keeping the file's
    // layout; loads the current file again in the chosen mode.
    void cbKeepLayoutClick();

    // Status bar: the editor's OnSelectCell.
    void LxItemListEditor1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    // The status bar for the cell at Col, Row (the cell panels and the
    // file's panel).
    void ShowStatus(int Col, int Row);

    TLxItemListEditor* LxItemListEditor1 = nullptr;
    QPushButton* Load = nullptr;
    QPushButton* Save = nullptr;
    // The Load and Save dialogs, made when first asked for: a dialog costs
    // time to build and writes its settings when destroyed, so a session
    // that never opens one pays for neither.
    QFileDialog* OpenDialog1();
    QFileDialog* SaveDialog1();
    QCheckBox* cbReadOnlyNames = nullptr;
    QCheckBox* cbAddDeleteRows = nullptr;
    QCheckBox* cbDisplayTitles = nullptr;
    QCheckBox* cbPathDelimiter = nullptr;
    QCheckBox* cbKeepLayout = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};
    // In the status bar while saving would drop the tail of a file cut at
    // a NUL when it was loaded.
    QLabel* CutMark = nullptr;
    // The current item's line, the file's encoding and line ends.
    QLabel* FileStatus = nullptr;
    // Below the grid while it shows (Ctrl+F opens it).
    TFindBar* FindBar1 = nullptr;
    // Keeping the layout: the grid's look, new rows, the comment command.
    TLayoutRows* LayoutRows = nullptr;

    // The file name each dialog proposes next (empty before the first command).
    QString OpenFileName() const;
    QString SaveFileName() const;

    // The document that keeps the loaded file's layout; nullptr while the
    // tree was loaded through the line view.
    TLxLayoutDocument* LayoutDocument() const;
    // The file, its format and its rules, without widgets.
    TEditSession* Session() const { return FSession.get(); }

    // Whether the tree holds changes since it was last loaded or saved
    // (the session's modified state). The title shows it.
    bool IsModified() const;
    void SetModified(bool Modified);

    // Before unsaved changes would be lost (closing, loading another file,
    // loading the file again): asks, and saves when the answer is Save.
    // True when the caller may go on: nothing unsaved, saved, or discarded.
    bool ConfirmUnsavedChanges();
    // The question, with Save, Discard and Cancel; a message box unless
    // replaced.
    std::function<TSaveAnswer(const QString& Question)> AskSaveChanges;
    // The save's and the load's questions; message boxes unless replaced.
    TSaveQuestions SaveQuestions;
    TLoadQuestions LoadQuestions;

    // The file on disk: compared with what it was when loaded or saved
    // whenever the window is activated; a change shows FileChangedBar.
    void CheckFileOnDisk();
    // The bar's buttons: load the file again (asking about unsaved changes
    // first), or keep what the editor holds until the file changes again.
    void ReloadClick();
    void IgnoreClick();
    TFileChangedBar* FileChangedBar = nullptr;
    // Below the grid after a load in the plain format when a save would
    // rewrite lines of the file: offers to keep the file's layout.
    TLayoutNoticeBar* LayoutBar = nullptr;

    // The recent files: the menu of RecentButton beside Load. Choosing a
    // file loads it as OpenFile does; a file that is gone leaves the list.
    QStringList RecentFiles() const;
    void OpenRecentFile(const QString& FileName);
    QToolButton* RecentButton = nullptr;
    QMenu* RecentMenu = nullptr;

    // Ctrl+O (LoadClick) and Ctrl+S (SaveCurrent).
    QAction* OpenAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    // The history of the user's changes.
    TLxItemUndo* Undo() const { return FUndo.get(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls, in the stored layout's order.
    void CreateControls();
    void CreateGrid(QWidget* client);
    void CreateButtonsAndOptions(QWidget* client);
    void CreateHelpAndStatusBar(QWidget* client);
    // Places the controls now, when a bar came or went, instead of at the
    // next turn of the event loop (WindowLayout.h has the layouts).
    void LayoutControls();
    void ShowLayoutBar(bool Show);
    // In the plain format, marks top-level section lines ([Name]) bold.
    void MarkSections();

    void CreateDailyUse();
    void UpdateTitle();
    void FillRecentMenu();

    std::unique_ptr<TEditSession> FSession;
    // The history of the user's changes (Ctrl+Z, Ctrl+Y), on the session's
    // undo stack.
    std::unique_ptr<TLxItemUndo> FUndo;

    // The file name each dialog shows when it next opens: the file last
    // saved or loaded through the other command, or the dialog's own last
    // accepted choice.
    QString OpenProposal;
    QString SaveProposal;
    // Made by OpenDialog1 and SaveDialog1 when first asked for.
    QFileDialog* FOpenDialog = nullptr;
    QFileDialog* FSaveDialog = nullptr;
};
