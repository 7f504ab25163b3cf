#pragma once
// The window's dialogs and message boxes: the Load and Save file dialogs,
// warnings, the question before unsaved changes would be lost, and the
// questions of a save and of a load.

#include "app/session/EditSession.h"

#include <QFileDialog>
#include <QString>

class QWidget;

// A Load (AcceptOpen) or Save (AcceptSave) dialog with the program's
// file filters, titled Title; the Load dialog's last filter shows the
// kinds of config files.
QFileDialog* MakeFileDialog(QWidget* Parent, const char* Title, QFileDialog::AcceptMode Mode);

// Runs a file dialog. Every opening starts with Filter selected (the first
// filter when empty), whichever one the user chose the time before, and
// with the proposed file name; an accepted dialog's choice becomes the
// next proposal. True when accepted.
bool RunFileDialog(QFileDialog* Dialog, QString& Proposal, const QString& Filter = QString());
// The first of Dialog's filters that shows FileName ("Any File" only when
// no other does); the first filter when there is no file name.
QString NameFilterFor(const QFileDialog* Dialog, const QString& FileName);

// A warning titled with the application's name, its text shown as it is.
void ShowWarning(QWidget* Parent, const QString& Text);

// Warns when the text of FileName, loaded into Document, ended early (at a
// NUL, or at the odd last byte of a UTF-16 file), saying what a save does
// with the rest.
void WarnIfCut(QWidget* Parent, const QString& FileName, const TLxDocument& Document);

// Asks Question with Save, Discard and Cancel (Escape), Save the default.
TSaveAnswer AskSaveChangesBox(QWidget* Parent, const QString& Question);

// The save's questions (see TSaveQuestions) as message boxes about
// Session's file; the choice that writes nothing is each box's default.
TSaveQuestions SaveQuestionBoxes(QWidget* Parent, const TEditSession& Session);
// The load's questions (see TLoadQuestions) as message boxes; Cancel, which
// loads and writes nothing, is each box's default.
TLoadQuestions LoadQuestionBoxes(QWidget* Parent);
