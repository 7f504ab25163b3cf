/*
 * Builds the Load and Save file dialogs and the message boxes the window asks its questions with.
 * MakeFileDialog turns the program's "Desc|*.ext" filter strings into dialog filters.
 * RunFileDialog selects a filter and then the proposed name, runs the dialog modally, and writes
 * the accepted name back into the caller's proposal. NameFilterFor finds the filter that shows a
 * given name. The question boxes all go through AskBox, which reports the button pressed as an
 * index (-1 for Cancel). SaveQuestionBoxes and LoadQuestionBoxes map those indices onto the
 * session's answer enums, inside lambdas that capture the parent widget.
 */
#include "app/Dialogs.h"

#include "app/AppConsts.h"
#include "itemlisteditor/model/LxDocument.h"
#include "platform/runtime/RtlConsts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {
// "Desc|*.ext|Desc|*.ext" as the dialogs take it: "Desc (*.ext);;...".
QStringList NameFilters(const char* Filter) {
    // The string is split into alternating description and pattern parts; only the description of
    // each pair is kept, so NameFilterFor later reads the patterns from the parentheses inside the
    // description.
    const QStringList parts = Tr(Filter).split(QLatin1Char('|'));
    QStringList result;
    // Stepping by pairs while i + 1 is in range drops an unpaired last part: with five parts, i
    // takes 0 and 2 only.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i];
    return result;
}
} // namespace

QFileDialog* MakeFileDialog(QWidget* Parent, const char* Title, QFileDialog::AcceptMode Mode) {
    auto* dialog = new QFileDialog(Parent, Tr(Title));
    dialog->setAcceptMode(Mode);
    QStringList filters = NameFilters(AppConsts::SFilter);
    // The config-file filter is added only to the Load dialog, and as its last entry.
    if (Mode == QFileDialog::AcceptOpen) filters << Tr(AppConsts::SConfigFilter);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(Tr(AppConsts::SDefaultExt));
    // ExistingFile keeps the Load dialog from accepting a name that is not on disk, while the Save
    // dialog accepts new names.
    dialog->setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    if (Mode == QFileDialog::AcceptSave) dialog->setOption(QFileDialog::ReadOnly, false);
    return dialog;
}

QString NameFilterFor(const QFileDialog* Dialog, const QString& FileName) {
    const QStringList filters = Dialog->nameFilters();
    // With no filters, value(0) yields an empty string instead of reading out of range; with no
    // name, the first filter is the answer.
    if (filters.isEmpty() || FileName.isEmpty()) return filters.value(0);
    const QString name = QFileInfo(FileName).fileName();
    QString any;
    for (const QString& filter : filters) {
        // The patterns between the parentheses: "Text File (*.txt)".
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open) continue;
        for (const QString& pattern :
             filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Catch-all patterns only remember their filter as a fallback and do not end the
            // search. For example, with "All (*.*)" listed before "INI (*.ini)", the name "a.ini"
            // still gets the INI filter.
            if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
                if (any.isEmpty()) any = filter;
                continue;
            }
            // The wildcard is converted to a pattern anchored to the whole name and matched
            // without regard to case, so "*.ini" also shows "SETUP.INI".
            const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                           QRegularExpression::CaseInsensitiveOption);
            if (match.match(name).hasMatch()) return filter;
        }
    }
    // When no specific pattern matches, the first catch-all filter seen is returned, and otherwise
    // the first filter.
    return any.isEmpty() ? filters.first() : any;
}

bool RunFileDialog(QFileDialog* Dialog, QString& Proposal, const QString& Filter) {
    // A filter chosen in a save dialog rewrites the name's extension, so
    // the name is set after the filter.
    if (!Filter.isEmpty())
        Dialog->selectNameFilter(Filter);
    else if (!Dialog->nameFilters().isEmpty())
        Dialog->selectNameFilter(Dialog->nameFilters().first());
    // An empty proposal leaves the dialog on whatever name and folder it already holds.
    if (!Proposal.isEmpty()) Dialog->selectFile(Proposal);
    const bool accepted = Dialog->exec() == QDialog::Accepted;
    // The file-name completer's pop-up can outlive a dialog accepted while
    // it is open, and would then swallow the next click.
    for (QCompleter* completer : Dialog->findChildren<QCompleter*>())
        if (completer->popup()) completer->popup()->hide();
    // Only an accepted dialog with a selection replaces the proposal; a cancelled dialog leaves it
    // as it was.
    if (accepted && !Dialog->selectedFiles().isEmpty()) Proposal = Dialog->selectedFiles().first();
    return accepted;
}

void ShowWarning(QWidget* Parent, const QString& Text) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), Text,
                    QMessageBox::Ok, Parent);
    // Plain text so that a file name containing markup characters is shown literally.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TSaveAnswer AskSaveChangesBox(QWidget* Parent, const QString& Question) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), Question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(Tr(AppConsts::SSaveChangesDetail));
    // Alt+S and Alt+D answer it from the keyboard; Escape cancels.
    box.button(QMessageBox::Save)->setText(Tr(AppConsts::SSave));
    box.button(QMessageBox::Discard)->setText(Tr(AppConsts::SDiscard));
    // Enter answers Save, while Escape (and closing the box) maps to Cancel through the default
    // branch below.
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

namespace {
// A question box with Buttons added by caption and Cancel, Cancel the
// default and the Escape answer; returns the index of the button pressed
// in Buttons, -1 for Cancel.
int AskBox(QWidget* Parent, const QString& Question, const QString& Detail,
           std::initializer_list<QString> Buttons) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), Question,
                    QMessageBox::Cancel, Parent);
    box.setTextFormat(Qt::PlainText);
    if (!Detail.isEmpty()) box.setInformativeText(Detail);
    // Holds the added buttons in the order of Buttons, so a button's position here is the index
    // returned.
    std::vector<QAbstractButton*> made;
    for (const QString& caption : Buttons)
        made.push_back(box.addButton(caption, QMessageBox::AcceptRole));
    // Cancel as the default means Enter alone never picks an answer that writes or loads.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // Cancel, or closing the box with Escape, reports the Cancel button, which is not in made, so
    // the search ends at made.end() and yields -1.
    const auto at = std::find(made.begin(), made.end(), box.clickedButton());
    return at == made.end() ? -1 : static_cast<int>(at - made.begin());
}
} // namespace

void WarnIfCut(QWidget* Parent, const QString& FileName, const TLxDocument& Document) {
    // A negative CutAt means the whole text was read, so no warning is shown.
    if (Document.CutAt() < 0) return;
    // The odd-byte message wins over the kept-tail and plain-cut messages; each message is given
    // the file name and the cut position.
    ShowWarning(Parent, TrFormat(Document.CutAtOddByte()   ? AppConsts::STextOddByte
                                 : Document.KeepsCutTail() ? AppConsts::STextCutKept
                                                           : AppConsts::STextCut,
                                 {FileName, QString::number(Document.CutAt())}));
}

TSaveQuestions SaveQuestionBoxes(QWidget* Parent, const TEditSession& Session) {
    TSaveQuestions ask;
    ask.DiskChanged = [Parent](const QString& Name) {
        // Button 0 is Overwrite and button 1 is Reload; -1 and anything else is Cancel.
        switch (AskBox(Parent, TrFormat(AppConsts::SChangedOnDiskQuestion, {Name}),
                       Tr(AppConsts::SChangedOnDiskDetail),
                       {Tr(AppConsts::SOverwrite), Tr(AppConsts::SReloadFromDisk)})) {
        case 0:
            return TDiskAnswer::Overwrite;
        case 1:
            return TDiskAnswer::Reload;
        default:
            return TDiskAnswer::Cancel;
        }
    };
    // Session is captured by reference and its document is read only when the question is asked,
    // so Session must outlive the returned questions.
    ask.DropCutTail = [Parent, &Session](const QString& Name, qint64 Bytes) {
        // The odd-byte question leaves out the byte count; the cut-tail question includes it.
        const QString question =
            Session.Document()->CutAtOddByte()
                ? TrFormat(AppConsts::SDropOddByteQuestion, {Name})
                : TrFormat(AppConsts::SDropCutTailQuestion, {Name, QString::number(Bytes)});
        return AskBox(Parent, question, Tr(AppConsts::SDropCutTailDetail),
                      {Tr(AppConsts::SSave)}) == 0;
    };
    ask.LargeSave = [Parent](const QString& Name, qint64 LoadedBytes, qint64 SavedBytes) {
        const QLocale locale;
        // The question gets the new size before the loaded size, both formatted as data sizes.
        return AskBox(Parent,
                      TrFormat(AppConsts::SLargeSaveQuestion,
                               {Name, locale.formattedDataSize(SavedBytes),
                                locale.formattedDataSize(LoadedBytes)}),
                      Tr(AppConsts::SLargeSaveDetail), {Tr(AppConsts::SSave)}) == 0;
    };
    ask.SaveAsUtf8 = [Parent](const QString& Encoding) {
        return AskBox(Parent, TrFormat(AppConsts::SSaveAsUtf8Question, {Encoding}), QString(),
                      {Tr(AppConsts::SSaveAsUtf8)}) == 0;
    };
    return ask;
}

TLoadQuestions LoadQuestionBoxes(QWidget* Parent) {
    TLoadQuestions ask;
    ask.LoadLarge = [Parent](const QString& Name, qint64 Bytes) {
        // Formats the size with one decimal place, in the system locale.
        const QString size = QLocale::system().formattedDataSize(Bytes, 1);
        return AskBox(Parent, TrFormat(AppConsts::SLoadLargeQuestion, {Name, size}),
                      Tr(AppConsts::SLoadLargeDetail), {Tr(AppConsts::SLoadLarge)}) == 0;
    };
    ask.CopyAsideFound = [Parent](const QString& Name, const QString& Copy) {
        // Button 0 restores the copy and button 1 discards it; the copy's path is shown with the
        // platform's separators.
        switch (AskBox(Parent, TrFormat(AppConsts::SCopyAsideQuestion, {Name}),
                       TrFormat(AppConsts::SCopyAsideDetail, {QDir::toNativeSeparators(Copy)}),
                       {Tr(AppConsts::SRestoreCopyAside), Tr(AppConsts::SDiscardCopyAside)})) {
        case 0:
            return TCopyAsideAnswer::Restore;
        case 1:
            return TCopyAsideAnswer::Discard;
        default:
            return TCopyAsideAnswer::Cancel;
        }
    };
    return ask;
}
