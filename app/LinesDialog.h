#pragma once
// The dialog that edits a value over several lines: a plain text editor of
// its lines with OK and Cancel (Ctrl+Enter is OK). A check of the lines on
// OK may refuse them; the dialog then stays open and says why.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;

class TLinesDialog : public QDialog {
    Q_OBJECT
public:
    // Asked with the lines on OK: the reason they are refused, empty when
    // they are taken.
    using TCheck = std::function<QString(const QString& Lines)>;

    TLinesDialog(QWidget* Parent, const QString& Title, const QString& Lines, TCheck Check);

    // The lines, joined by "\n".
    QString Lines() const;
    QPlainTextEdit* Editor() const { return FEditor; }
    // The reason shown for lines refused (empty while none is).
    QString Refusal() const;

    void accept() override;

private:
    QPlainTextEdit* FEditor;
    QLabel* FRefusal;
    TCheck FCheck;
};

// Runs the dialog over Lines (line breaks of any kind, U+2028 among them);
// true when it was accepted with other lines, which Lines then holds,
// joined by "\n".
bool EditLines(QWidget* Parent, const QString& Title, QString& Lines,
               const TLinesDialog::TCheck& Check);
