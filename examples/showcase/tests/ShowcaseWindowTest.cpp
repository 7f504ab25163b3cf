// The showcase dialog driven as a user drives it: keys into the shown
// window, dialogs replaced by fixed answers.
#include "ShowcaseWindow.h"

#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "platform/controls/Application.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Writes S as UTF-8 text between double quotes for failure messages.
inline void PrintTo(const QString& S, std::ostream* Os) {
    *Os << '"' << S.toStdString() << '"';
}

// Each test gets its own window; errors that would reach the user as messages are collected in
// Errors instead, so tests can compare their text.
class ShowcaseTest : public ::testing::Test {
protected:
    std::unique_ptr<TShowcaseWindow> Window = std::make_unique<TShowcaseWindow>();
    std::vector<QString> Errors;

    void SetUp() override {
        // Exceptions that reach TApplication, such as refused values, go to this handler while the
        // fixture lives; each message is kept in order of arrival.
        TApplication::OnException = [this](TObject*, const std::exception& E) {
            Errors.push_back(ExceptionMessage(E));
        };
        Window->show();
        Window->activateWindow();
        (void)QTest::qWaitForWindowActive(Window.get());
        Window->Settings->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while the handler still points at this fixture's Errors; the
        // handler is then cleared for the next test.
        Window.reset();
        TApplication::OnException = {};
    }

    TLxItemListEditor* Grid() const { return Window->Settings; }
    TLxInplaceEditList* Inplace() const { return Grid()->InplaceEdit(); }
    TLxItemProp* Setting(const char* Name) const {
        TLxItemProp* item = TShowcaseWindow::Setting(Grid(), QString::fromUtf8(Name));
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; callers still get nullptr on a miss.
        EXPECT_NE(item, nullptr) << Name;
        return item;
    }
    // Makes the value cell of a setting current, with the in-place editor
    // shown and focused.
    void Goto(const char* Name) {
        TLxItemProp* item = Setting(Name);
        // An ASSERT here returns only from Goto, not from the calling test.
        ASSERT_GE(item->RowIndex(), 0) << Name << " has a row";
        // Column 1 is the value column; RowIndex counts item rows, so FixedRows is added to reach
        // the grid row.
        Grid()->FocusCell(1, item->RowIndex() + Grid()->FixedRows(), true);
        Grid()->ShowEditor();
        ASSERT_NE(Inplace(), nullptr);
        Inplace()->setFocus();
        QCoreApplication::processEvents();
    }
    void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        // Keys go to whatever has focus, usually the in-place editor, else to the grid.
        QTest::keyClick(target ? target : Grid(), Qt::Key(K), M);
    }
    // Replaces the cell's text by typing.
    void Retype(const QString& Text) {
        // Selecting all and then pressing Backspace empties the cell; the new text is typed key by
        // key, so it passes through the edit mask.
        Inplace()->selectAll();
        QTest::keyClick(Inplace(), Qt::Key_Backspace);
        QTest::keyClicks(Inplace(), Text);
    }
    // The most recent message, or an empty string when none was raised.
    QString LastError() const { return Errors.empty() ? QString() : Errors.back(); }
};

TEST_F(ShowcaseTest, SettingsGatherUnderTheirCategoriesInNameOrder) {
    QStringList lines = Grid()->Strings()->ToStringList();
    // Rows come in category order, then in name order within each category; a category row shows
    // as "Name=" and a setting as "Category.Name=Value".
    const QStringList expected{
        "Appearance=",
        "Appearance.Accent colour=#3f7a8c",
        "Appearance.Font size=11",
        "Appearance.Theme=System",
        "Files=",
        "Files.Archive before=2025-01-01",
        "Files.Autosave minutes=5",
        "Files.Notes folder=~/Notes",
        "General=",
        "General.E-mail=ada@example.org",
        "General.Language=English",
        "General.Licence key=QL-4711-0815",
        "General.Start page=Inbox",
        "General.User name=Ada Palmer",
        "General.Version=2.4.1",
        "Network=",
        "Network.Proxy host=",
        "Network.Proxy port=8080",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(Grid()->Items()->DefaultCategoryItem() != nullptr);
    EXPECT_EQ(Grid()->Items()->DefaultCategoryItem()->Name(), "General");
}

TEST_F(ShowcaseTest, ChoosingFromAFixedPickList) {
    Goto("Language");
    EXPECT_EQ(Inplace()->CellEditStyle(), TEditStyle::esPickList);
    // Alt+Down opens the pick list of the current cell.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Inplace()->ListShown());
    Key(Qt::Key_Down); // English -> Español
    Key(Qt::Key_Return);
    EXPECT_FALSE(Inplace()->ListShown());
    EXPECT_EQ(Setting("Language")->Value(), "Español");
    EXPECT_TRUE(Errors.empty()) << LastError().toStdString();
}

TEST_F(ShowcaseTest, ThePickListFilledOnDemandOffersTheNotebooksOfThatMoment) {
    Window->Notebooks = {"Inbox", "Garden", "Travel"};
    Goto("Start page");
    EXPECT_EQ(Inplace()->CellEditStyle(), TEditStyle::esPickList);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Inplace()->ListShown());
    // End moves to the last entry, Travel, of the list filled from Notebooks when it opened.
    Key(Qt::Key_End);
    Key(Qt::Key_Return);
    EXPECT_EQ(Setting("Start page")->Value(), "Travel");
}

TEST_F(ShowcaseTest, TheColourChosenInTheDialogArrivesInTheCell) {
    QColor offered;
    // The stub records the colour the dialog was started with and answers 0x33, 0x66, 0x99, whose
    // name is #336699.
    Window->ChooseColor = [&](QWidget*, const QColor& Current) {
        offered = Current;
        return QColor(0x33, 0x66, 0x99);
    };
    Goto("Accent colour");
    EXPECT_EQ(Inplace()->CellEditStyle(), TEditStyle::esEllipsis);
    Inplace()->ClickButton();
    QCoreApplication::processEvents();
    EXPECT_EQ(offered, QColor("#3f7a8c")) << "the dialog starts at the current colour";
    EXPECT_EQ(Setting("Accent colour")->Value(), "#336699");
    EXPECT_EQ(Inplace()->Text(), "#336699");
    EXPECT_EQ(Setting("Accent colour")->ValueFont()->Color().ToQColor(), QColor("#336699"));
}

TEST_F(ShowcaseTest, ACancelledFolderDialogChangesNothing) {
    // First a dialog that cancels, then one that answers; only the answer changes the value and
    // the editor's text.
    Window->ChooseFolder = [](QWidget*, const QString&) { return QString(); };
    Goto("Notes folder");
    Inplace()->ClickButton();
    EXPECT_EQ(Setting("Notes folder")->Value(), "~/Notes");
    Window->ChooseFolder = [](QWidget*, const QString&) { return QString("/srv/notes"); };
    Inplace()->ClickButton();
    EXPECT_EQ(Setting("Notes folder")->Value(), "/srv/notes");
    EXPECT_EQ(Inplace()->Text(), "/srv/notes");
}

// Values refused on Enter, each with the message the user sees; the cursor
// stays on the cell.
TEST_F(ShowcaseTest, RefusedValuesReportTheirReason) {
    // Text is typed through the edit masks: the date mask turns "20250230" into "2025-02-30",
    // which the message shows. E-mail refusals come from the expression mask in its own wording,
    // the others from the validators.
    const struct {
        const char* Setting;
        const char* Typed;
        const char* Message;
    } cases[] = {
        {"Archive before", "20250230", "2025-02-30 is not a date (year-month-day)"},
        {"Archive before", "20251301", "2025-13-01 is not a date (year-month-day)"},
        {"E-mail", "ada@example", "\"ada@example\" is not a valid property value"},
        {"E-mail", "ada.example.org", "\"ada.example.org\" is not a valid property value"},
        {"Proxy port", "70000", "Proxy port must lie between 1 and 65535"},
        {"Autosave minutes", "0", "Autosave minutes must lie between 1 and 120 minutes"},
        {"Accent colour", "#12345", "#12345 is not a colour (#rrggbb or a colour name)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Setting) + " = " + c.Typed);
        Errors.clear();
        Goto(c.Setting);
        // The grid row before the refused commit, compared after pressing Down.
        const int row = Grid()->Row();
        Retype(QString::fromUtf8(c.Typed));
        Key(Qt::Key_Return);
        EXPECT_EQ(LastError(), QString::fromUtf8(c.Message));
        Errors.clear();
        // A refused value keeps the editor on its cell, so Down must not move the cursor.
        Key(Qt::Key_Down);
        EXPECT_EQ(Grid()->Row(), row) << "the refused value keeps the cursor";
        Key(Qt::Key_Escape); // back to the value the cell had
        Errors.clear();
    }
}

TEST_F(ShowcaseTest, GoodValuesPass) {
    const struct {
        const char* Setting;
        const char* Typed;
        const char* Stored;
    } cases[] = {
        {"Archive before", "20240229", "2024-02-29"},
        {"E-mail", "bob.smith@mail.example.com", "bob.smith@mail.example.com"},
        {"Proxy port", "3128", "3128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Setting);
        Goto(c.Setting);
        Retype(QString::fromUtf8(c.Typed));
        Key(Qt::Key_Return);
        EXPECT_TRUE(Errors.empty()) << LastError().toStdString();
        // Compared after trimming, so spaces around the stored value do not count.
        EXPECT_EQ(Setting(c.Setting)->Value().trimmed(), QString::fromUtf8(c.Stored));
    }
}

TEST_F(ShowcaseTest, ReadOnlyAndDisabledSettingsRefuseTyping) {
    for (const char* name : {"Version", "Licence key"}) {
        SCOPED_TRACE(name);
        const QString before = Setting(name)->Value();
        Goto(name);
        // Typing a digit into a read-only or disabled cell must leave the value as it was.
        QTest::keyClicks(Inplace(), "9");
        EXPECT_EQ(Setting(name)->Value(), before);
    }
}

TEST_F(ShowcaseTest, TheOverviewTabShowsTheSameValuesTransposed) {
    Goto("Proxy port");
    Retype("3128");
    Key(Qt::Key_Return);
    // The tab switch runs TabChanged, which copies the Settings values, including the committed
    // port, into Overview.
    Window->Tabs->setCurrentWidget(Window->Overview);
    QCoreApplication::processEvents();
    TLxItemListEditor* overview = Window->Overview;
    EXPECT_EQ(overview->Orientation(), TLxGridOrientation::goHorizontal);
    EXPECT_EQ(overview->Strings()->ToStringList(), Grid()->Strings()->ToStringList());
    // Transposed: the setting is a column, its name in row 0, its value in row 1.
    TLxItemProp* port = TShowcaseWindow::Setting(overview, "Proxy port");
    ASSERT_NE(port, nullptr);
    // In horizontal orientation RowIndex counts setting columns, so FixedCols is added to reach
    // the grid column.
    const int col = port->RowIndex() + overview->FixedCols();
    EXPECT_EQ(overview->GetCellText(col, 0), "Proxy port");
    EXPECT_EQ(overview->GetCellText(col, 1), "3128");

    // And back: a value changed on the Overview tab reaches the Settings tab.
    port->SetValue("8118");
    // Leaving Overview for Settings copies back the value set directly on the Overview item.
    Window->Tabs->setCurrentWidget(Window->Settings);
    EXPECT_EQ(Setting("Proxy port")->Value(), "8118");
}

TEST_F(ShowcaseTest, SaveWritesTheLinesOfTheSettings) {
    QTemporaryDir dir;
    // The directory and its file are removed when dir goes out of scope.
    const QString file = dir.filePath("quill.ini");
    Window->ChooseSaveFile = [&](QWidget*) { return file; };
    Setting("User name")->SetValue("Grace");
    // Clicking runs SaveClick, whose save dialog is the stub returning file.
    Window->Save->click();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // Lines end in CR LF, and the first row is the Appearance category.
    EXPECT_TRUE(text.startsWith("Appearance=\r\nAppearance.Accent colour=#3f7a8c\r\n"))
        << text.left(80).toStdString();
    EXPECT_TRUE(text.contains("\r\nGeneral.User name=Grace\r\n"));
    EXPECT_TRUE(text.endsWith("Network.Proxy port=8080\r\n"));
    EXPECT_EQ(Window->Status->text(), "Saved to " + file);
}

TEST_F(ShowcaseTest, TheKeysTabHoldsTwoValueColumns) {
    TLxItemListEditor* keys = Window->Keys;
    EXPECT_EQ(keys->ColCount(), 3);
    TLxItemProp* save = TShowcaseWindow::Setting(keys, "Save");
    ASSERT_NE(save, nullptr);
    // FixedRows is added to RowIndex to reach the grid row; columns 1 and 2 hold the two value
    // strings.
    const int row = save->RowIndex() + keys->FixedRows();
    EXPECT_EQ(keys->GetCellText(1, row), "Ctrl+S");
    EXPECT_EQ(keys->GetCellText(2, row), "F2");
    EXPECT_TRUE(save->ReadOnly());
}

TEST_F(ShowcaseTest, TheRowsShowTheCategoriesInNameOrder) {
    QStringList rows;
    // Only category rows are collected from the visible rows.
    for (int i = 0; i < Grid()->VisibleItemCount(); ++i)
        if (Grid()->VisibleItems(i)->Category()) rows << Grid()->VisibleItems(i)->Name();
    EXPECT_EQ(rows.join(' ').toStdString(), "Appearance Files General Network");
}

TEST_F(ShowcaseTest, TheEditorOfTheOverviewShowsTheTextOfItsCell) {
    Window->Tabs->setCurrentWidget(Window->Overview);
    QCoreApplication::processEvents();
    TLxItemListEditor* overview = Window->Overview;
    ASSERT_NE(overview->InplaceEdit(), nullptr);
    // The editor opened on the Overview tab must show the text of the current cell, not that of
    // another item.
    EXPECT_EQ(overview->InplaceEdit()->Text(),
              overview->GetCellText(overview->Col(), overview->Row()))
        << overview->Col() << "," << overview->Row();
    EXPECT_EQ(overview->InplaceEdit()->geometry().left(),
              overview->CellRect(overview->Col(), overview->Row()).left())
        << "the editor sits on the current cell";
}

} // namespace
