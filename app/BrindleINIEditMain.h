#pragma once
// The main window of Brindle INI Editor: one item list editor, Load and Save,
// four option check boxes, a help text and a status bar.

#include <QMainWindow>

class QCheckBox;
class TObject;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TLxItemListEditor;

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
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};

    // The file name each dialog proposes next (empty before the first command).
    QString OpenFileName() const;
    QString SaveFileName() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void LayoutControls();
    int WidestCheckBox() const;
    // Marks top-level section lines ([Name]) bold.
    void MarkSections();

    // The file name each dialog shows when it next opens: the file last
    // saved or loaded through the other command, or the dialog's own last
    // accepted choice.
    QString OpenProposal;
    QString SaveProposal;
};
