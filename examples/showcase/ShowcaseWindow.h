#pragma once
// The settings dialog of "Quill", a made-up note-taking program, built on the
// item list editor. It shows how a program uses the component:
//
//   Settings tab   categories (a default one), sorted names, pick lists
//                  (fixed and filled on demand), ellipsis buttons opening a
//                  colour and a folder chooser, edit masks (a date, numbers),
//                  a regular-expression pattern (an e-mail address),
//                  validation with a message, read-only and disabled items,
//                  item hints and fonts per item
//   Overview tab   the same values in a second component, transposed
//                  (horizontal orientation: one column per setting)
//   Keys tab       a reference table with two value columns
//
// Save writes the settings as Name=Value lines through the line view.
// The dialogs are members, so tests replace them.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class TLxCustomItemListEditor;
class TLxItemListEditor;
class TLxItemProp;

class TShowcaseWindow : public QWidget {
public:
    explicit TShowcaseWindow(QWidget* Parent = nullptr);
    ~TShowcaseWindow() override;

    // The dialogs behind the ellipsis buttons and the Save button. Each
    // returns an invalid colour or an empty text when the user cancels.
    std::function<QColor(QWidget* Parent, const QColor& Current)> ChooseColor;
    std::function<QString(QWidget* Parent, const QString& Current)> ChooseFolder;
    std::function<QString(QWidget* Parent)> ChooseSaveFile;

    // The notebooks offered by the "Start page" pick list, asked for each
    // time the list is first opened in a cell.
    QStringList Notebooks;

    // Writes the settings, one line FullName=Value each, to FileName.
    void SaveTo(const QString& FileName);
    // The Save button: asks for a file name, then SaveTo.
    void SaveClick();

    // Brings the Overview tab's values in step with the Settings tab's (or
    // the other way round); runs when the current tab changes.
    void CopyValues(TLxCustomItemListEditor* From, TLxCustomItemListEditor* To);

    // The item of a setting in either settings component, by its name.
    static TLxItemProp* Setting(TLxCustomItemListEditor* Editor, const QString& Name);

    QTabWidget* Tabs = nullptr;
    TLxItemListEditor* Settings = nullptr;
    TLxItemListEditor* Overview = nullptr;
    TLxItemListEditor* Keys = nullptr;
    QPushButton* Save = nullptr;
    QLabel* Status = nullptr;

private:
    // Fills a settings component; both tabs are made by it, so they hold the
    // same items.
    void BuildSettings(TLxItemListEditor* Editor);
    void BuildKeys(TLxItemListEditor* Editor);
    void TabChanged(int Index);
    int FLastTab = 0;
};
