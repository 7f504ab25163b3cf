#pragma once
// Helpers of the main window's tests: settings in a temporary folder, a
// recorder of reported errors, and an answerer of modal boxes and dialogs.

#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "platform/controls/Application.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace windowtest {

// The windows of the tests keep their settings in a folder of their own,
// never in the user's configuration folder; every test starts without any.
inline QSettings Settings() {
    static QTemporaryDir folder;
    static const bool redirected = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        return true;
    }();
    (void)redirected;
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brindle",
                     "brindle-ini-editor");
}

// Empties the test settings when made and when gone.
class TCleanSettings {
public:
    TCleanSettings() { Settings().clear(); }
    ~TCleanSettings() { Settings().clear(); }
};

// Records the errors the program reports instead of showing them.
class TReportedErrors {
public:
    QStringList Messages;
    TReportedErrors() {
        TApplication::OnException = [this](TObject*, const std::exception& E) {
            Messages << ExceptionMessage(E);
        };
    }
    ~TReportedErrors() { TApplication::OnException = nullptr; }
    TReportedErrors(const TReportedErrors&) = delete;
    TReportedErrors& operator=(const TReportedErrors&) = delete;
};

// Answers every modal message box (records its text, then presses its
// default button) and every file dialog (through OnFileDialog; cancelled
// when that is empty) that shows while it lives.
class TModalAnswerer {
public:
    // Each message box seen: its text in Boxes, the whole box in SeenBoxes.
    struct TSeenBox {
        QString Title;
        QString Text;
        Qt::TextFormat Format = Qt::AutoText;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
    };
    QStringList Boxes;
    std::vector<TSeenBox> SeenBoxes;
    int FileDialogs = 0;
    std::function<void(QFileDialog*)> OnFileDialog;

    TModalAnswerer() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                Boxes << box->text();
                SeenBoxes.push_back(
                    {box->windowTitle(), box->text(), box->textFormat(), box->icon()});
                box->accept();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                ++FileDialogs;
                if (OnFileDialog)
                    OnFileDialog(dialog);
                else
                    dialog->reject();
            }
        });
        FTimer.start(10);
    }
    TModalAnswerer(const TModalAnswerer&) = delete;
    TModalAnswerer& operator=(const TModalAnswerer&) = delete;

private:
    QTimer FTimer;
};

// Answers a file dialog with File, as a user types its whole path into
// the name field and presses Enter. (selectFile would also change the
// dialog's folder, which its file system model learns only later.)
inline void ChooseFile(QFileDialog* Dialog, const QString& File) {
    auto* name = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(File);
    static_cast<QDialog*>(Dialog)->accept();
}

// Makes the window's file dialogs widgets, so that a test can answer them.
inline void UseWidgetDialogs(TfrmEditINI& Window) {
    for (QFileDialog* d : {Window.OpenDialog1(), Window.SaveDialog1()})
        d->setOption(QFileDialog::DontUseNativeDialog);
}

// One window, with clean settings; the question before unsaved changes
// are lost is answered by Answer and recorded.
class TEditedWindow {
public:
    TCleanSettings Clean;
    TfrmEditINI Window;
    QStringList Questions;
    TSaveAnswer Answer = TSaveAnswer::Cancel;

    TEditedWindow() {
        Window.AskSaveChanges = [this](const QString& Question) {
            Questions << Question;
            return Answer;
        };
        UseWidgetDialogs(Window);
    }
    TLxItemListEditor* Grid() { return Window.LxItemListEditor1; }
    TLxItemProp* NameItem() { return Grid()->Items()->FindByPath("Name"); }

    void ShowActive() {
        Window.show();
        Window.activateWindow();
        (void)QTest::qWaitForWindowActive(&Window);
    }
    // Makes the cell at grid column Col and row Row current, the grid focused.
    void FocusCell(int Col, int Row) {
        ShowActive();
        Grid()->setFocus();
        ASSERT_TRUE(Grid()->FocusCell(Col, Row, true));
    }
    // Types Text over the cell, key by key, as a user does.
    void TypeInto(int Col, int Row, const char* Text) {
        FocusCell(Col, Row);
        Grid()->ShowEditor();
        ASSERT_NE(Grid()->InplaceEdit(), nullptr);
        Grid()->InplaceEdit()->selectAll();
        QTest::keyClicks(Grid()->InplaceEdit(), Text);
    }
    // A key pressed where the keyboard focus is (the grid or its editor).
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Grid(), Key, Modifiers);
    }
};

} // namespace windowtest
