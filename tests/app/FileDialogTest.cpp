// The Load and Save dialogs: each opening starts with the first filter, and
// the proposed file name keeps its own extension.
#include "app/BrindleINIEditMain.h"
#include "tests/TempFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FileDialogTest : public ::testing::Test, protected TTempFiles {
protected:
    TfrmEditINI window;

    struct TSeen {
        QString Filter;
        QStringList Files;
    };

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The dialogs as widgets, so that the test can read and answer them.
        for (QFileDialog* d : {window.OpenDialog1, window.SaveDialog1})
            d->setOption(QFileDialog::DontUseNativeDialog);
    }

    // Runs a command whose dialog shows; the dialog is read, switched to its
    // last filter (as a user would choose it) and cancelled.
    TSeen Open(const std::function<void()>& Command) {
        TSeen seen;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            answer.stop();
            seen.Filter = d->selectedNameFilter();
            seen.Files = d->selectedFiles();
            d->selectNameFilter(d->nameFilters().last());
            d->reject();
        });
        answer.start(10);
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
        {"Load", window.OpenDialog1, [this] { window.LoadClick(); }},
        {"Save", window.SaveDialog1, [this] { window.SaveClick(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(c.Dialog->nameFilters().value(0), first);
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(opening);
            EXPECT_EQ(Open(c.Command).Filter, first);
            // The user's choice stays on the dialog until it opens again.
            EXPECT_EQ(c.Dialog->selectedNameFilter(), c.Dialog->nameFilters().last());
        }
    }
}

TEST_F(FileDialogTest, TheProposedSaveNameKeepsItsExtension) {
    const QString loaded = write("notes.txt", "a=1\r\n");
    window.LoadFile(loaded);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        const TSeen seen = Open([this] { window.SaveClick(); });
        EXPECT_EQ(seen.Filter, QStringLiteral("Configuration Settings (*.ini)"));
        EXPECT_EQ(seen.Files, QStringList{loaded});
    }
}

} // namespace
