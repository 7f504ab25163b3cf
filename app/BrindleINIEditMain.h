#pragma once
// The main window of Brindle INI Editor: one item list editor, Load and Save,
// four option check boxes, a help text and a status bar.

#include <QMainWindow>

#include <functional>
#include <memory>

class QCheckBox;
class TObject;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TLxItemListEditor;
class TLxLayoutDocument;
class TLxItemListener;
class TFindBar;

class TfrmEditINI : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmEditINI(QWidget* parent = nullptr);
    ~TfrmEditINI() override;

    // The work of the file commands, given a file name (the dialogs only
    // obtain the name). Errors are raised as exceptions.
    void LoadFile(const QString& FileName);
    void SaveFile(const QString& FileName);

    // The commands as the buttons run them: dialog, then the work.
    void LoadClick();
    void SaveClick();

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

    TLxItemListEditor* LxItemListEditor1 = nullptr;
    QPushButton* Load = nullptr;
    QPushButton* Save = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QCheckBox* cbReadOnlyNames = nullptr;
    QCheckBox* cbAddDeleteRows = nullptr;
    QCheckBox* cbDisplayTitles = nullptr;
    QCheckBox* cbPathDelimiter = nullptr;
    QCheckBox* cbKeepLayout = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};
    // Below the grid while it shows (Ctrl+F opens it).
    TFindBar* FindBar1 = nullptr;

    // The file name each dialog proposes next (empty before the first command).
    QString OpenFileName() const;
    QString SaveFileName() const;

    // The document that keeps the loaded file's layout; nullptr while the
    // tree was loaded through the line view.
    TLxLayoutDocument* LayoutDocument() const { return FDocument.get(); }
    // Whether the tree may have been changed since the last load.
    bool MayBeEdited() const;
    // Asked before the current file is loaded again while the tree may
    // have been edited; True goes on. A question box unless replaced.
    std::function<bool(const QString& Question)> ConfirmReload;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void LayoutControls();
    int WidestCheckBox() const;
    // Marks top-level section lines ([Name]) bold.
    void MarkSections();
    // The load in each mode; a file that cannot be read changes nothing.
    void LoadKeepingLayout(const QString& FileName);
    void LoadThroughLineView(const QString& FileName);

    // The file last loaded (empty before the first load).
    QString FLoadedFile;
    std::unique_ptr<TLxLayoutDocument> FDocument;
    // Hears the tree while no document does.
    std::unique_ptr<TLxItemListener> FWatch;

    // The file name each dialog shows when it next opens: the file last
    // saved or loaded through the other command, or the dialog's own last
    // accepted choice.
    QString OpenProposal;
    QString SaveProposal;
};
