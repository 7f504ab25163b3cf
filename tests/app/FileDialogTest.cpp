// The Load and Save dialogs: made on first use, each opening starts with the
// first filter, and the proposed file name keeps its own extension.
#include "app/BrindleINIEditMain.h"
#include "app/Dialogs.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FileDialogTest : public ::testing::Test, protected TTempFiles {
protected:
    windowtest::TCleanSettings clean;
    TfrmEditINI window;

    struct TSeen {
        QString Filter;
        QStringList Files;
    };

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Runs a command whose dialog, Dialog, shows; the dialog is read,
    // switched to its last filter (as a user would choose it) and cancelled.
    TSeen Open(QFileDialog* Dialog, const std::function<void()>& Command) {
        // A widget, so that the test can read and answer it.
        Dialog->setOption(QFileDialog::DontUseNativeDialog);
        TSeen seen;
        windowtest::TModalAnswerer answerer;
        answerer.OnFileDialog = [&](QFileDialog* d) {
            seen.Filter = d->selectedNameFilter();
            seen.Files = d->selectedFiles();
            d->selectNameFilter(d->nameFilters().last());
            d->reject();
        };
        Command();
        return seen;
    }
};

TEST_F(FileDialogTest, EveryOpeningStartsWithTheFirstFilter) {
    const QString first = QStringLiteral("Configuration Settings (*.ini)");
    struct TCase {
        const char* Name;
        QFileDialog* Dialog;
        std::function<void()> Command;
    } cases[] = {
        {"Load", window.OpenDialog1(), [this] { window.LoadClick(); }},
        {"Save", window.SaveDialog1(), [this] { window.SaveClick(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(c.Dialog->nameFilters().value(0), first);
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(opening);
            EXPECT_EQ(Open(c.Dialog, c.Command).Filter, first);
            // The user's choice stays on the dialog until it opens again.
            EXPECT_EQ(c.Dialog->selectedNameFilter(), c.Dialog->nameFilters().last());
        }
    }
}

TEST_F(FileDialogTest, TheProposedSaveNameKeepsItsExtension) {
    // The dialog made before the load, and made only when the command
    // first opens it.
    for (const bool madeFirst : {true, false}) {
        SCOPED_TRACE(madeFirst ? "made before the load" : "made on first use");
        TfrmEditINI editor;
        if (madeFirst) editor.SaveDialog1();
        const QString loaded = write(madeFirst ? "first.txt" : "later.txt", "a=1\r\n");
        editor.LoadFile(loaded);
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            const TSeen seen = Open(editor.SaveDialog1(), [&] { editor.SaveClick(); });
            EXPECT_EQ(seen.Filter, QStringLiteral("Configuration Settings (*.ini)"));
            EXPECT_EQ(seen.Files, QStringList{loaded});
        }
    }
}

TEST_F(FileDialogTest, NoDialogIsMadeBeforeACommandNeedsIt) {
    // Loads and saves named by the program make none.
    window.LoadFile(write("a.ini", "a=1\r\n"));
    const QString saved = path("b.ini");
    window.SaveFile(saved);
    EXPECT_TRUE(window.findChildren<QFileDialog*>().isEmpty());
    // Load's dialog, once made, is the same one at every opening and
    // proposes the file saved before it existed.
    QFileDialog* open = window.OpenDialog1();
    EXPECT_EQ(window.OpenDialog1(), open);
    EXPECT_EQ(window.findChildren<QFileDialog*>(), QList<QFileDialog*>{open});
    EXPECT_EQ(Open(open, [this] { window.LoadClick(); }).Files, QStringList{saved});
    EXPECT_EQ(window.findChildren<QFileDialog*>(), QList<QFileDialog*>{open});
}

// Ctrl+O opens the Load dialog on the filter of the current file's kind,
// so that the files beside it show; the Load button keeps the first.
TEST_F(FileDialogTest, CtrlOOpensOnTheCurrentFilesKind) {
    const QString config = QStringLiteral(
        "Config files (*.ini *.conf *.cfg *.cnf *.desktop *.properties *.service *.socket *.timer "
        "*.target *.path *.mount *.network *.netdev *.link *.repo)");
    QFileDialog* dialog = window.OpenDialog1();
    ASSERT_EQ(dialog->nameFilters().last(), config);
    struct TCase {
        const char* File;
        QString Filter;
    } cases[] = {
        {"", "Configuration Settings (*.ini)"},
        {"settings.ini", "Configuration Settings (*.ini)"},
        {"SETTINGS.INI", "Configuration Settings (*.ini)"},
        {"notes.txt", "Text File (*.txt)"},
        {"journald.conf", config},
        {"sshd.service", config},
        {"README", "Any File (*.*)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(NameFilterFor(dialog, QString::fromUtf8(c.File)), c.Filter);
    }
    window.LoadFile(write("journald.conf", "[Journal]\n#Storage=auto\n"));
    EXPECT_EQ(Open(dialog, [this] { window.OpenAction->trigger(); }).Filter, config);
    EXPECT_EQ(Open(dialog, [this] { window.LoadClick(); }).Filter,
              QStringLiteral("Configuration Settings (*.ini)"));
}

} // namespace
