/*
 * Edits a value's lines in a plain text editor after first turning every kind of line break into
 * "\n". OK and Ctrl+Enter both go through accept, which asks the check and shows its refusal under
 * the editor instead of closing. EditLines runs the dialog modally and reports a change only when
 * the accepted lines differ from the converted original.
 */
#include "app/LinesDialog.h"

#include "app/AppConsts.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// Line breaks of any kind (CR LF, CR, LF, U+2028) as "\n".
QString WithLineFeeds(QString Text) {
    // CR LF has to go first: replacing lone CRs first would make "a\r\nb" into "a\n\nb" instead of
    // "a\nb".
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(u'\r', u'\n');
    Text.replace(QChar(0x2028), u'\n');
    return Text;
}
} // namespace

TLinesDialog::TLinesDialog(QWidget* Parent, const QString& Title, const QString& Lines,
                           TCheck Check)
    : QDialog(Parent), FEditor(new QPlainTextEdit(this)), FRefusal(new QLabel(this)),
      FCheck(std::move(Check)) {
    setWindowTitle(Tr(AppConsts::SLinesTitle).arg(Title));
    auto* help = new QLabel(Tr(AppConsts::SLinesHelp), this);
    FEditor->setPlainText(WithLineFeeds(Lines));
    FEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the buttons; a value's indentation is the file's.
    FEditor->setTabChangesFocus(true);
    help->setBuddy(FEditor);
    FRefusal->setWordWrap(true);
    FRefusal->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TLinesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TLinesDialog::reject);
    // Both Return and the keypad's Enter, held with Ctrl, run accept.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &TLinesDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(FEditor);
    layout->addWidget(FRefusal);
    layout->addWidget(buttons);
    const QFontMetrics m(FEditor->font());
    // Example: about 64 'x' characters wide and 14 lines tall in the editor's font.
    resize(m.horizontalAdvance(QLatin1Char('x')) * 64, m.lineSpacing() * 14);
    FEditor->setFocus();
}

QString TLinesDialog::Lines() const {
    return FEditor->toPlainText();
}

QString TLinesDialog::Refusal() const {
    // Empty until a refusal has been shown.
    return FRefusal->isHidden() ? QString() : FRefusal->text();
}

void TLinesDialog::accept() {
    // Without a check, any lines are taken.
    const QString refusal = FCheck ? FCheck(Lines()) : QString();
    if (!refusal.isEmpty()) {
        FRefusal->setText(refusal);
        FRefusal->show();
        // The focus goes back to the text so the lines can be corrected at once.
        FEditor->setFocus();
        return;
    }
    QDialog::accept();
}

bool EditLines(QWidget* Parent, const QString& Title, QString& Lines,
               const TLinesDialog::TCheck& Check) {
    TLinesDialog dialog(Parent, Title, Lines, Check);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QString lines = dialog.Lines();
    // Compared with the converted original, so that "a\r\nb" accepted untouched counts as
    // unchanged and Lines keeps its own line breaks.
    if (lines == WithLineFeeds(Lines)) return false;
    Lines = lines;
    return true;
}
