#include "app/Dialogs.h"

#include "app/AppConsts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMessageBox>

namespace {
// "Desc|*.ext|Desc|*.ext" as the dialogs take it: "Desc (*.ext);;...".
QStringList NameFilters(const char* Filter) {
    const QStringList parts = Tr(Filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i];
    return result;
}
} // namespace

QFileDialog* MakeFileDialog(QWidget* Parent, const char* Title, QFileDialog::AcceptMode Mode) {
    auto* dialog = new QFileDialog(Parent, Tr(Title));
    dialog->setAcceptMode(Mode);
    dialog->setNameFilters(NameFilters(AppConsts::SFilter));
    dialog->setDefaultSuffix(Tr(AppConsts::SDefaultExt));
    dialog->setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    if (Mode == QFileDialog::AcceptSave) dialog->setOption(QFileDialog::ReadOnly, false);
    return dialog;
}

bool RunFileDialog(QFileDialog* Dialog, QString& Proposal) {
    // A filter chosen in a save dialog rewrites the name's extension, so
    // the name is set after the filter.
    if (!Dialog->nameFilters().isEmpty()) Dialog->selectNameFilter(Dialog->nameFilters().first());
    if (!Proposal.isEmpty()) Dialog->selectFile(Proposal);
    const bool accepted = Dialog->exec() == QDialog::Accepted;
    // The file-name completer's pop-up can outlive a dialog accepted while
    // it is open, and would then swallow the next click.
    for (QCompleter* completer : Dialog->findChildren<QCompleter*>())
        if (completer->popup()) completer->popup()->hide();
    if (accepted && !Dialog->selectedFiles().isEmpty()) Proposal = Dialog->selectedFiles().first();
    return accepted;
}

void ShowWarning(QWidget* Parent, const QString& Text) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), Text,
                    QMessageBox::Ok, Parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TSaveAnswer AskSaveChangesBox(QWidget* Parent, const QString& Question) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), Question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(Tr(AppConsts::SSaveChangesDetail));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return TSaveAnswer::Save;
    case QMessageBox::Discard:
        return TSaveAnswer::Discard;
    default:
        return TSaveAnswer::Cancel;
    }
}
