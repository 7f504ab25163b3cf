// The main window's document: what marks it modified, the title, Ctrl+S,
// and the question before unsaved changes would be lost (closing, loading
// another file, switching the layout mode), with its three answers.
#include "app/Dialogs.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using namespace windowtest;

// One section and Name=Old; SetUp writes it, and the answer loops write it again before each case
// because a Save answer changes the file.
const QByteArray Original = "[General]\r\nName=Old\r\n";

// The three answers to the question, whether the command then goes on, and
// what settings.ini holds afterwards (its Name was edited to New).
struct TAnswerCase {
    TSaveAnswer Answer;
    const char* Name;
    bool GoesOn;
    QByteArray File;
};
// Save goes on and writes the edited Name; Discard goes on and leaves the file as loaded; Cancel
// stops the command and leaves the file as loaded.
const TAnswerCase AnswerCases[] = {
    {TSaveAnswer::Save, "Save", true, "[General]=\r\nName=New\r\n"},
    {TSaveAnswer::Discard, "Discard", true, Original},
    {TSaveAnswer::Cancel, "Cancel", false, Original},
};

// Drags Data over the middle of the window's grid and drops it there;
// returns whether the window accepted the drag.
bool Drop(TfrmEditINI& Window, const QMimeData& Data) {
    // Both events go to the window itself, at the centre of the grid's geometry, not to the grid.
    const QPoint at = Window.LxItemListEditor1->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even when the enter was refused, so refused cases also check that no file
    // loads.
    QApplication::sendEvent(&Window, &drop);
    // The file loads once the drop is over.
    QCoreApplication::processEvents();
    return enter.isAccepted();
}

class UnsavedChangesTest : public ::testing::Test, protected TTempFiles {
protected:
    QString settings;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Written for every test; loops that can save rewrite it per case.
        settings = write("settings.ini", Original);
    }
    // A window with settings.ini loaded and its Name value changed.
    void LoadAndEdit(TEditedWindow& W) {
        // A failed ASSERT here returns only from this helper, not from the calling test.
        W.Window.LoadFile(settings);
        ASSERT_FALSE(W.Window.IsModified());
        // Setting the value in code, not typing, is the edit, and it must still mark the document
        // modified.
        W.NameItem()->SetValue("New");
        ASSERT_TRUE(W.Window.IsModified());
    }
};

TEST_F(UnsavedChangesTest, EveryKindOfUserChangeMarksTheDocumentModified) {
    struct TCase {
        const char* Name;
        std::function<void(TEditedWindow&)> Change;
        std::function<bool(TEditedWindow&)> Done;
    } cases[] = {
        {"value typed", [](TEditedWindow& W) { W.TypeInto(1, 2, "New"); },
         [](TEditedWindow& W) { return W.NameItem()->Value() == "New"; }},
        {"name typed",
         [](TEditedWindow& W) {
             // Names are read-only until this box is cleared, so the name cell could not be typed
             // into otherwise.
             W.Window.cbReadOnlyNames->setChecked(false);
             W.TypeInto(0, 2, "Other");
         },
         [](TEditedWindow& W) { return W.Grid()->Items()->FindByPath("Other") != nullptr; }},
        {"row added with Insert",
         [](TEditedWindow& W) {
             // Insert adds a row only with this box checked; typing an empty value first puts the
             // focus on row 2. Done then expects 3 items: the loaded two plus the new one.
             W.Window.cbAddDeleteRows->setChecked(true);
             W.TypeInto(1, 2, "");
             W.Press(Qt::Key_Insert);
         },
         [](TEditedWindow& W) { return W.Grid()->Items()->Count() == 3; }},
        {"row deleted with Ctrl+Delete",
         [](TEditedWindow& W) {
             W.Window.cbAddDeleteRows->setChecked(true);
             W.TypeInto(1, 2, "");
             // Done expects 1 item after the delete, down from the 2 loaded.
             W.Window.SetModified(false); // emptying the cell was a change of its own
             W.Press(Qt::Key_Delete, Qt::ControlModifier);
         },
         [](TEditedWindow& W) { return W.Grid()->Items()->Count() == 1; }},
        {"value chosen from a pick list",
         [](TEditedWindow& W) {
             // Row 3 gets a pick list of three values, starting at Green.
             TLxItemProp* colour = W.Grid()->Items()->AddByPath("Colour", "Green", false);
             colour->SetEditStyle(TEditStyle::esPickList);
             colour->PickList()->AddStrings(QStringList{"Red", "Green", "Blue"});
             W.Window.SetModified(false); // the program's own addition
             // Each SetModified(false) in this case separates the setup steps (adding the item,
             // focusing, setting text) from the choice under test.
             W.TypeInto(1, 3, "");
             W.Window.SetModified(false);
             W.Grid()->InplaceEdit()->setText("Green");
             W.Window.SetModified(false);
             // Alt+Down opens the list, and opening alone must not mark; Down then moves from
             // Green to Blue and Return takes it.
             W.Press(Qt::Key_Down, Qt::AltModifier);
             ASSERT_TRUE(W.Grid()->InplaceEdit()->ListShown());
             EXPECT_FALSE(W.Window.IsModified());
             W.Press(Qt::Key_Down);
             W.Press(Qt::Key_Return);
         },
         [](TEditedWindow& W) {
             return W.Grid()->Items()->FindByPath("Colour")->Value() == "Blue";
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own window, so no mark or edit carries over.
        TEditedWindow w;
        w.Window.LoadFile(settings);
        ASSERT_FALSE(w.Window.IsModified());
        c.Change(w);
        EXPECT_TRUE(c.Done(w));
        EXPECT_TRUE(w.Window.IsModified());
        // While modified, the title has "*" right after the file name.
        EXPECT_EQ(w.Window.windowTitle(), QString("settings.ini* - Brindle INI Editor"));
    }
}

TEST_F(UnsavedChangesTest, TheProgramsOwnChangesDoNotMarkTheDocumentModified) {
    // Two sections and dotted keys give bold section rows and groups to expand and collapse.
    const QString file = write("sections.ini", "[General]\r\nGroup.Key=1\r\nGroup.Other=2\r\n"
                                               "[Other]\r\nA=b\r\n");
    // Both layout modes are checked, since loading takes a different path with cbKeepLayout set.
    for (const bool keepLayout : {false, true}) {
        SCOPED_TRACE(keepLayout ? "keeping the layout" : "through the line view");
        TEditedWindow w;
        w.Window.cbKeepLayout->setChecked(keepLayout);
        w.Window.LoadFile(file); // marks the sections bold
        EXPECT_FALSE(w.Window.IsModified());
        w.ShowActive();
        // Toggling each box twice returns it to where it was; neither toggle may mark the
        // document.
        for (QCheckBox* box : {w.Window.cbPathDelimiter, w.Window.cbReadOnlyNames,
                               w.Window.cbAddDeleteRows, w.Window.cbDisplayTitles}) {
            box->toggle();
            box->toggle();
        }
        w.Grid()->FullExpand();
        // Opening the editor on every value cell without typing must not mark either.
        for (int row = 1; row < w.Grid()->RowCount(); ++row) {
            w.Grid()->FocusCell(1, row, true);
            w.Grid()->ShowEditor();
        }
        w.Grid()->FullCollapse();
        EXPECT_FALSE(w.Window.IsModified());
        // Switching the layout mode loads the file again, without asking.
        w.Window.cbKeepLayout->toggle();
        EXPECT_FALSE(w.Window.IsModified());
        // Questions records every question asked; empty means none was.
        EXPECT_TRUE(w.Questions.isEmpty());
        EXPECT_EQ(w.Window.windowTitle(), QString("sections.ini - Brindle INI Editor"));
    }
}

TEST_F(UnsavedChangesTest, TheTitleShowsTheFileAndTheModifiedMark) {
    TEditedWindow w;
    // With no file loaded the title is the program's name alone.
    EXPECT_EQ(w.Window.windowTitle(), QString("Brindle INI Editor"));
    w.Window.LoadFile(settings);
    EXPECT_EQ(w.Window.windowTitle(), QString("settings.ini - Brindle INI Editor"));
    w.TypeInto(1, 2, "New");
    EXPECT_EQ(w.Window.windowTitle(), QString("settings.ini* - Brindle INI Editor"));
    // SaveCurrent writes to the current file and clears the mark.
    ASSERT_TRUE(w.Window.SaveCurrent());
    EXPECT_EQ(w.Window.windowTitle(), QString("settings.ini - Brindle INI Editor"));
    w.TypeInto(1, 2, "Newer");
    EXPECT_EQ(w.Window.windowTitle(), QString("settings.ini* - Brindle INI Editor"));
    // Back to what was saved (the step an undo to the saved state takes).
    w.Window.SetModified(false);
    EXPECT_EQ(w.Window.windowTitle(), QString("settings.ini - Brindle INI Editor"));

    // Without a file: the program's name alone until something changes.
    TEditedWindow empty;
    // An item added in code to a window without a file marks it, and the title then names the
    // document Untitled.
    empty.Grid()->Items()->AddByPath("Key", "Value", false);
    EXPECT_EQ(empty.Window.windowTitle(), QString("Untitled* - Brindle INI Editor"));
}

TEST_F(UnsavedChangesTest, CtrlSSavesToTheCurrentFileWithoutADialog) {
    TEditedWindow w;
    // TModalAnswerer counts file dialogs; zero shows Ctrl+S wrote without one.
    TModalAnswerer answerer;
    w.Window.LoadFile(settings);
    w.TypeInto(1, 2, "New");
    w.Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(answerer.FileDialogs, 0);
    EXPECT_EQ(read(settings), QByteArray("[General]=\r\nName=New\r\n"));
    EXPECT_FALSE(w.Window.IsModified());
    EXPECT_EQ(w.Window.windowTitle(), QString("settings.ini - Brindle INI Editor"));
}

TEST_F(UnsavedChangesTest, CtrlSWithoutAFileAsksForOneThroughTheSaveDialog) {
    TEditedWindow w;
    TModalAnswerer answerer;
    const QString target = path("new.ini");
    // The handler checks that the dialog shown is the window's own SaveDialog1 and picks new.ini.
    answerer.OnFileDialog = [&](QFileDialog* d) {
        EXPECT_EQ(d, w.Window.SaveDialog1());
        ChooseFile(d, target);
    };
    // The window must be active for the Ctrl+S key to reach it.
    w.ShowActive();
    w.Grid()->Items()->AddByPath("Key", "Value", false);
    w.Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(answerer.FileDialogs, 1);
    EXPECT_EQ(read(target), QByteArray("Key=Value\r\n"));
    // After the dialog the chosen file is current, and the title names it.
    EXPECT_EQ(w.Window.CurrentFile(), target);
    EXPECT_EQ(w.Window.windowTitle(), QString("new.ini - Brindle INI Editor"));
    // The file is current now: the next Ctrl+S needs no dialog. (The
    // headless platform does not give the window back its activation after
    // the dialog, so the command runs as its key would run it.)
    w.TypeInto(1, 1, "Other");
    w.Window.SaveAction->trigger();
    EXPECT_EQ(answerer.FileDialogs, 1);
    EXPECT_EQ(read(target), QByteArray("Key=Other\r\n"));
}

TEST_F(UnsavedChangesTest, TheSaveButtonKeepsItsDialogInTheCurrentFilesFolder) {
    TEditedWindow w;
    TModalAnswerer answerer;
    QStringList proposed;
    QString folder;
    // The handler records what the dialog proposes and its folder, then rejects it.
    answerer.OnFileDialog = [&](QFileDialog* d) {
        proposed = d->selectedFiles();
        folder = d->directory().absolutePath();
        d->reject();
    };
    w.Window.LoadFile(settings);
    // A rejected dialog makes SaveClick return false.
    EXPECT_FALSE(w.Window.SaveClick());
    EXPECT_EQ(answerer.FileDialogs, 1);
    // The proposal is the current file itself, in the temporary folder.
    EXPECT_EQ(proposed, QStringList{settings});
    EXPECT_EQ(folder, dir.path());
}

TEST_F(UnsavedChangesTest, ClosingAsksAndFollowsTheAnswer) {
    for (const TAnswerCase& c : AnswerCases) {
        SCOPED_TRACE(c.Name);
        // Written again for each answer, since the Save case writes New into it.
        write("settings.ini", Original);
        TEditedWindow w;
        w.Answer = c.Answer;
        LoadAndEdit(w);
        // Shown, so isVisible afterwards tells whether close went on.
        w.Window.show();
        EXPECT_EQ(w.Window.close(), c.GoesOn);
        EXPECT_EQ(w.Questions, QStringList{"Save changes to settings.ini?"});
        EXPECT_EQ(w.Window.isVisible(), !c.GoesOn);
        EXPECT_EQ(read(settings), c.File);
        if (!c.GoesOn) {
            // Cancel keeps both the edit and the mark.
            EXPECT_TRUE(w.Window.IsModified());
            EXPECT_EQ(w.NameItem()->Value(), QString("New"));
        }
    }
    // Nothing unsaved: no question.
    TEditedWindow w;
    // A loaded, unedited file: close goes on without a question.
    w.Window.LoadFile(settings);
    w.Window.show();
    EXPECT_TRUE(w.Window.close());
    EXPECT_TRUE(w.Questions.isEmpty());
}

TEST_F(UnsavedChangesTest, LoadingAnotherFileAsksAndFollowsTheAnswer) {
    const QString other = write("other.ini", "Other=1\r\n");
    for (const TAnswerCase& c : AnswerCases) {
        SCOPED_TRACE(c.Name);
        write("settings.ini", Original);
        TEditedWindow w;
        w.Answer = c.Answer;
        LoadAndEdit(w);
        // OpenFile returns whether the load went on after the question.
        EXPECT_EQ(w.Window.OpenFile(other), c.GoesOn);
        EXPECT_EQ(w.Questions, QStringList{"Save changes to settings.ini?"});
        EXPECT_EQ(read(settings), c.File);
        // Cancel keeps settings.ini current and modified, with the grid still showing the edit;
        // Save and Discard load other.ini unmodified.
        EXPECT_EQ(w.Window.CurrentFile(), c.GoesOn ? other : settings);
        EXPECT_EQ(w.Window.IsModified(), !c.GoesOn);
        EXPECT_EQ(w.Grid()->Strings()->ToStringList(),
                  c.GoesOn ? QStringList{"Other=1"} : QStringList({"[General]=", "Name=New"}));
    }
}

TEST_F(UnsavedChangesTest, EveryWayOfLoadingAsksFirst) {
    const QString other = write("other.ini", "Other=1\r\n");
    struct TCase {
        const char* Name;
        std::function<void(TEditedWindow&, TModalAnswerer&)> Load;
    } cases[] = {
        {"Load button", [](TEditedWindow& W, TModalAnswerer&) { W.Window.Load->click(); }},
        {"Ctrl+O",
         [](TEditedWindow& W, TModalAnswerer&) {
             W.ShowActive();
             W.Press(Qt::Key_O, Qt::ControlModifier);
         }},
        {"recent file",
         [&](TEditedWindow& W, TModalAnswerer&) {
             ASSERT_FALSE(W.Window.RecentMenu->actions().isEmpty());
             W.Window.OpenRecentFile(other);
         }},
        {"drop",
         [&](TEditedWindow& W, TModalAnswerer&) {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(other)});
             EXPECT_TRUE(Drop(W.Window, data));
         }},
    };
    // Save is left out here, so settings.ini must still hold Original after every case.
    for (const TSaveAnswer answer : {TSaveAnswer::Cancel, TSaveAnswer::Discard}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(answer == TSaveAnswer::Cancel ? "Cancel" : "Discard");
            TEditedWindow w;
            TModalAnswerer answerer;
            // The Load button and Ctrl+O go through the file dialog, which picks other.ini.
            answerer.OnFileDialog = [&](QFileDialog* d) { ChooseFile(d, other); };
            // Loading other.ini first puts it in the recent files, which the recent-file case
            // checks; LoadAndEdit then moves to settings.ini.
            w.Window.LoadFile(other); // in the recent files
            w.Answer = answer;
            LoadAndEdit(w);
            c.Load(w, answerer);
            EXPECT_EQ(w.Questions, QStringList{"Save changes to settings.ini?"});
            // Cancel keeps settings.ini current; Discard loads other.ini by whichever way the case
            // used.
            EXPECT_EQ(w.Window.CurrentFile(), answer == TSaveAnswer::Cancel ? settings : other);
            EXPECT_EQ(read(settings), Original);
        }
    }
}

TEST_F(UnsavedChangesTest, SwitchingTheLayoutModeAnsweredSaveSavesFirst) {
    TEditedWindow w;
    w.Answer = TSaveAnswer::Save;
    LoadAndEdit(w);
    // Checking the box asks before the reload that the switch causes.
    w.Window.cbKeepLayout->setChecked(true);
    EXPECT_EQ(w.Questions, QStringList{"Save changes to settings.ini?"});
    // Saved through the line view, then loaded again keeping the layout.
    EXPECT_EQ(read(settings), QByteArray("[General]=\r\nName=New\r\n"));
    // A layout document exists only after the reload kept the layout.
    EXPECT_NE(w.Window.LayoutDocument(), nullptr);
    EXPECT_TRUE(w.Window.cbKeepLayout->isChecked());
    EXPECT_FALSE(w.Window.IsModified());
}

TEST_F(UnsavedChangesTest, ASaveThatFailsKeepsTheWindowAndTheEdits) {
    QDir(dir.path()).mkdir("sub");
    // The file sits in its own folder so the folder can be removed, making the save fail.
    const QString inSub = write("sub/settings.ini", Original);
    struct TCase {
        const char* Name;
        std::function<bool(TEditedWindow&)> Go; // true: the command went on
    } cases[] = {
        {"close", [](TEditedWindow& W) { return W.Window.close(); }},
        {"load", [&](TEditedWindow& W) { return W.Window.OpenFile(settings); }},
        {"switch the layout mode",
         [](TEditedWindow& W) {
             // A switch stopped by the failed save leaves the box unchecked, so isChecked reports
             // whether the command went on.
             W.Window.cbKeepLayout->setChecked(true);
             return W.Window.cbKeepLayout->isChecked();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        write("sub/settings.ini", Original);
        TEditedWindow w;
        // TReportedErrors collects the messages shown; a failed save shows exactly one.
        TReportedErrors errors;
        w.Answer = TSaveAnswer::Save;
        w.Window.LoadFile(inSub);
        w.NameItem()->SetValue("New");
        // The file's folder goes: the save cannot create the file.
        ASSERT_TRUE(QDir(dir.filePath("sub")).removeRecursively());
        w.Window.show();
        EXPECT_FALSE(c.Go(w));
        EXPECT_EQ(errors.Messages.size(), 1);
        EXPECT_TRUE(w.Window.isVisible());
        EXPECT_TRUE(w.Window.IsModified());
        EXPECT_EQ(w.Window.CurrentFile(), inSub);
        EXPECT_EQ(w.NameItem()->Value(), QString("New"));
        // The folder is recreated so the next case can write its file.
        QDir(dir.path()).mkdir("sub");
    }
    // Without a file, Save asks for one; cancelling that dialog cancels.
    TEditedWindow w;
    TModalAnswerer answerer;
    w.Answer = TSaveAnswer::Save;
    // No file is loaded; the item added in code is the unsaved change.
    w.Grid()->Items()->AddByPath("Key", "Value", false);
    w.Window.show();
    // The Save answer opens the save dialog, counted once below, and close stops without a file
    // chosen.
    EXPECT_FALSE(w.Window.close());
    EXPECT_EQ(w.Questions, QStringList{"Save changes to Untitled?"});
    EXPECT_EQ(answerer.FileDialogs, 1);
    EXPECT_TRUE(w.Window.isVisible());
    EXPECT_TRUE(w.Window.IsModified());
}

TEST_F(UnsavedChangesTest, ALocalFileDroppedOnTheWindowLoads) {
    const QString other = write("other.ini", "Other=1\r\n");
    struct TCase {
        const char* Name;
        QList<QUrl> Urls;
        bool Accepted;
    } cases[] = {
        {"local file", {QUrl::fromLocalFile(other)}, true},
        {"folder, then file", {QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(other)}, true},
        {"web address", {QUrl("https://example.org/other.ini")}, false},
        {"folder", {QUrl::fromLocalFile(dir.path())}, false},
        {"text only", {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditedWindow w;
        w.Window.LoadFile(settings);
        w.Window.show();
        QMimeData data;
        if (c.Urls.isEmpty())
            data.setText(other);
        else
            data.setUrls(c.Urls);
        EXPECT_EQ(Drop(w.Window, data), c.Accepted);
        EXPECT_EQ(w.Window.CurrentFile(), c.Accepted ? other : settings);
    }
}

// The cell editor takes text drops; a file dropped on it opens the file
// instead of typing its name into the value.
TEST_F(UnsavedChangesTest, AFileDroppedOnTheCellEditorLoads) {
    const QString other = write("other.ini", "Other=1\r\n");
    TEditedWindow w;
    w.Window.LoadFile(settings);
    w.FocusCell(1, 1);
    w.Grid()->ShowEditor();
    // The in-place editor of row 1's value, opened just above.
    QWidget* editor = w.Grid()->InplaceEdit();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->acceptDrops());
    const QString before = w.Grid()->Strings()->Text();
    // File managers offer the file's address as text too.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other)});
    data.setText(QUrl::fromLocalFile(other).toString());
    const QPoint at = editor->rect().center();
    // Both events go to the cell editor itself, not to the window.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The drop is accepted, yet the grid's text is unchanged.
    EXPECT_EQ(w.Grid()->Strings()->Text(), before) << "nothing typed into the cell";
    // The file loads only once the drop is over, as in Drop.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Window.CurrentFile(), other);
    EXPECT_EQ(w.Grid()->Strings()->Text(), "Other=1\r\n");
    EXPECT_FALSE(w.Window.IsModified());
}

// The question answers from the keyboard: Alt+S saves, Alt+D discards,
// Escape cancels.
TEST(SaveChangesBoxTest, TheAnswersHaveMnemonics) {
    QStringList keys;
    // The box is modal and AskSaveChangesBox does not return until it is answered, so this queued
    // handler runs once its event loop starts.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT in this lambda returns only from the lambda.
        ASSERT_NE(box, nullptr);
        QAbstractButton* discard = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            // Each entry is the button's text and its shortcut; a button without one ends in a
            // space, as in "Cancel ".
            keys << button->text() + " " + button->shortcut().toString();
            if (button->text() == "&Discard") discard = button;
        }
        // Without a Discard button the box is rejected, so the test fails on the answer instead of
        // waiting.
        if (discard)
            discard->click();
        else
            box->reject();
    });
    EXPECT_EQ(AskSaveChangesBox(nullptr, "Save changes to a.ini?"), TSaveAnswer::Discard);
    // Sorted, so the comparison does not depend on the order the box lists its buttons in.
    keys.sort();
    EXPECT_EQ(keys, QStringList({"&Discard Alt+D", "&Save Alt+S", "Cancel "}));
}

} // namespace
