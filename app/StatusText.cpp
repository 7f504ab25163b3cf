/*
 * Builds the status bar's labels once and turns the session and the current cell into texts for
 * them. Each text is worked out anew on every call, and nothing is kept between calls.
 */
#include "app/StatusText.h"

#include "app/AppConsts.h"
#include "app/session/EditSession.h"
#include "itemlisteditor/model/LxDocument.h"
#include "itemlisteditor/model/LxIniSyntax.h"
#include "itemlisteditor/model/LxLayoutDocument.h"

#include <QLabel>
#include <QStatusBar>

void MakeStatusPanels(QStatusBar* Bar, QWidget* Parent, QLabel* (&Panels)[3], QLabel*& FileStatus,
                      QLabel*& CutMark) {
    // Fixed widths in pixels for the column, row and text panels.
    const int widths[3] = {100, 100, 250};
    for (int i = 0; i < 3; ++i) {
        Panels[i] = new QLabel(Parent);
        Panels[i]->setFixedWidth(widths[i]);
        Panels[i]->setFrameShape(QFrame::Panel);
        Panels[i]->setFrameShadow(QFrame::Sunken);
        Bar->addWidget(Panels[i]);
    }
    // The column and row panels get their captions here; the text panel starts empty.
    Panels[0]->setText(Tr(AppConsts::SColPanel));
    Panels[1]->setText(Tr(AppConsts::SRowPanel));
    CutMark = new QLabel(Parent);
    CutMark->hide();
    // Permanent widgets sit at the bar's right end: the cut mark, then the file's panel.
    Bar->addPermanentWidget(CutMark);
    FileStatus = new QLabel(Parent);
    FileStatus->setObjectName(QStringLiteral("FileStatus"));
    Bar->addPermanentWidget(FileStatus);
}

QString FileStatusText(const TEditSession& Session, const TLxItemProp* Current) {
    if (Session.CurrentFile().isEmpty()) return QString();
    const QString separator = Tr(AppConsts::SStatusSeparator);
    QStringList parts;
    QString lineEnd = QStringLiteral("CR LF"); // what the plain format writes
    if (const TLxLayoutDocument* layout = Session.LayoutDocument()) {
        // A line of 0 or less is unknown and gives no line part.
        if (const int line = layout->LineNumberOf(Current); line > 0)
            parts << Tr(AppConsts::SLinePanel).arg(line);
        switch (layout->LineEnd()) {
        case TLxLayoutDocument::TLineEnd::Lf:
            lineEnd = QStringLiteral("LF");
            break;
        case TLxLayoutDocument::TLineEnd::Cr:
            lineEnd = QStringLiteral("CR");
            break;
        case TLxLayoutDocument::TLineEnd::CrLf:
            break;
        case TLxLayoutDocument::TLineEnd::None:
            lineEnd.clear();
            break;
        }
    }
    // The encoding is shown in both formats whenever there is a current file.
    parts << TextEncodingName(Session.Document()->Encoding());
    if (!lineEnd.isEmpty()) parts << lineEnd;
    return parts.join(separator);
}

QString CellStatusText(const QString& Text) {
    const QString mark = QString::fromUtf16(LxValueLineBreakMark);
    QString line = Text;
    // CR LF first, so that it gives one mark rather than two: "a\r\nb" becomes "a", mark, "b".
    line.replace(QStringLiteral("\r\n"), mark);
    for (const QChar c : {QChar(LxValueLineBreak), QChar(u'\n'), QChar(u'\r')})
        line.replace(c, mark);
    return line;
}
