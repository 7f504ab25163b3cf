// brindle-peer-treeview: a Qt QStandardItemModel tree in a QTreeView, built
// from a Name=Value file the way the editor builds its tree, for comparison
// with `brindle-bench roundtrip` on the same file.
//
//   brindle-peer-treeview IN OUT
//
// Every line becomes a row: the text before the first "=" is the name, the
// rest the value; a name is split at "." into a path whose existing parents
// are reused (a new row is made for the last step). The view (two columns,
// the editor's window size) is shown on Qt's offscreen platform unless
// another platform is chosen, fully expanded and painted once; then every
// row is written back in pre-order as one line FullName=Value with CR LF.
//
// Exit codes: 0 done, 1 reading or writing failed, 2 bad usage.

#include "PeerFigures.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>

#include <vector>

using namespace PeerFigures;

namespace {

// Builds the rows of Text under Root. Paths maps every full path made so
// far to the first row that has it, so later lines find their parents.
void BuildTree(const QString& Text, QStandardItem* Root) {
    QHash<QString, QStandardItem*> paths;
    qsizetype at = 0;
    const qsizetype n = Text.size();
    while (at < n) {
        qsizetype end = Text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) end = n;
        qsizetype lineEnd = end;
        if (lineEnd > at && Text.at(lineEnd - 1) == QLatin1Char('\r')) --lineEnd;
        const QStringView line = QStringView(Text).mid(at, lineEnd - at);
        at = end + 1;

        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView name = eq < 0 ? line : line.left(eq);
        const QStringView value = eq < 0 ? QStringView() : line.mid(eq + 1);
        QStandardItem* parent = Root;
        qsizetype stepStart = 0;
        for (;;) {
            const qsizetype dot = name.indexOf(QLatin1Char('.'), stepStart);
            if (dot < 0) break;
            const QString path = name.left(dot).toString();
            QStandardItem*& known = paths[path];
            if (!known) {
                known = new QStandardItem(name.mid(stepStart, dot - stepStart).toString());
                parent->appendRow(QList<QStandardItem*>{known, new QStandardItem()});
            }
            parent = known;
            stepStart = dot + 1;
        }
        auto* row = new QStandardItem(name.mid(stepStart).toString());
        parent->appendRow(QList<QStandardItem*>{row, new QStandardItem(value.toString())});
        QStandardItem*& known = paths[name.toString()];
        if (!known) known = row;
    }
}

// Writes the rows below Root in pre-order, one line FullName=Value each.
void WriteTree(QStandardItem* Root, QSaveFile& Out) {
    struct TLevel {
        QStandardItem* Parent;
        int Row;
        QString Prefix;
    };
    std::vector<TLevel> stack{{Root, 0, QString()}};
    QString chunk;
    while (!stack.empty()) {
        TLevel& level = stack.back();
        if (level.Row >= level.Parent->rowCount()) {
            stack.pop_back();
            continue;
        }
        const int row = level.Row++;
        QStandardItem* name = level.Parent->child(row, 0);
        const QStandardItem* value = level.Parent->child(row, 1);
        QString fullName =
            level.Prefix.isEmpty() ? name->text() : level.Prefix + QLatin1Char('.') + name->text();
        chunk += fullName;
        chunk += QLatin1Char('=');
        if (value) chunk += value->text();
        chunk += QLatin1String("\r\n");
        if (chunk.size() > (1 << 16)) {
            Out.write(chunk.toUtf8());
            chunk.clear();
        }
        if (name->hasChildren()) stack.push_back({name, 0, std::move(fullName)});
    }
    Out.write(chunk.toUtf8());
}

} // namespace

int main(int argc, char** argv) {
    TStep start;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    start.Print("start");
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        PrintErr(QStringLiteral("usage: brindle-peer-treeview IN OUT"));
        return 2;
    }

    TStep window;
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    QTreeView view;
    view.resize(447, 602);
    view.show();
    QCoreApplication::processEvents();
    window.Print("window");

    TStep read;
    QFile in(args.at(0));
    if (!in.open(QIODevice::ReadOnly)) {
        PrintErr(args.at(0) + QStringLiteral(": ") + in.errorString());
        return 1;
    }
    const QString text = QString::fromUtf8(in.readAll());
    in.close();
    // The model is filled before the view shows it, as a program filling a
    // large tree does: no view follows the rows one by one.
    BuildTree(text, model.invisibleRootItem());
    view.setModel(&model);
    read.Print("read");
    Figure("rows", model.rowCount(), "");

    TStep expand;
    view.expandAll();
    view.repaint();
    expand.Print("expand");

    TStep write;
    QSaveFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly)) {
        PrintErr(args.at(1) + QStringLiteral(": ") + out.errorString());
        return 1;
    }
    WriteTree(model.invisibleRootItem(), out);
    if (!out.commit()) {
        PrintErr(args.at(1) + QStringLiteral(": ") + out.errorString());
        return 1;
    }
    write.Print("write");
    PrintPeak();
    return 0;
}
