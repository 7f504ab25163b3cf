// brindle-bench: a headless driver of the item model. Each subcommand works
// on a TLxItemTree (the item tree without a grid), so files can be loaded,
// saved and measured without a window.
//
//   brindle-bench roundtrip IN OUT [--delimiter D] [--unique]
//
// Exit codes: 0 done, 1 the work failed (message on stderr), 2 bad usage.

#include "itemlisteditor/model/LxItemTree.h"
#include "platform/runtime/Exceptions.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

void PrintErr(const QString& Text) {
    std::fputs(Text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// Raised for a command line a subcommand cannot use.
struct TUsageError {
    QString Message;
};

// The arguments of one subcommand: positional values and --options.
class TArgs {
public:
    explicit TArgs(QStringList Args) : FArgs(std::move(Args)) {}

    // Takes "--Name VALUE" out of the arguments; an empty value is allowed.
    std::optional<QString> TakeValue(const QString& Name) {
        const qsizetype i = FArgs.indexOf(Name);
        if (i < 0) return std::nullopt;
        if (i + 1 >= FArgs.size()) throw TUsageError{Name + QStringLiteral(" needs a value")};
        const QString value = FArgs.at(i + 1);
        FArgs.remove(i, 2);
        return value;
    }
    // Takes a "--Name" switch out of the arguments.
    bool TakeFlag(const QString& Name) { return FArgs.removeAll(Name) > 0; }

    // The positional arguments left, exactly Count of them.
    QStringList Positional(int Count) const {
        for (const QString& a : FArgs)
            if (a.startsWith(QStringLiteral("--")))
                throw TUsageError{QStringLiteral("unknown option ") + a};
        if (FArgs.size() != Count)
            throw TUsageError{QStringLiteral("expected %1 file arguments").arg(Count)};
        return FArgs;
    }

private:
    QStringList FArgs;
};

// Tree settings shared by the subcommands that load files.
void ApplyTreeOptions(TArgs& Args, TLxItemTree& Tree) {
    if (auto d = Args.TakeValue(QStringLiteral("--delimiter"))) Tree.SetPathDelimiter(*d);
    if (Args.TakeFlag(QStringLiteral("--unique")))
        Tree.SetPropertyOptions(Tree.PropertyOptions().With(TILEPropOption::propUnique));
}

void LoadInto(TLxItemTree& Tree, const QString& FileName) {
    Tree.Strings()->LoadFromFile(FileName);
    if (Tree.Strings()->LoadCutAt() >= 0)
        PrintErr(QStringLiteral("note: %1: the text ends at a NUL byte at offset %2")
                     .arg(FileName)
                     .arg(Tree.Strings()->LoadCutAt()));
}

// ------------------------------------------------------------ subcommands

// Loads IN through the line view and saves the tree to OUT.
int RunRoundTrip(TArgs& Args) {
    TLxItemTree tree;
    ApplyTreeOptions(Args, tree);
    const QStringList files = Args.Positional(2);
    LoadInto(tree, files.at(0));
    tree.Strings()->SaveToFile(files.at(1));
    return 0;
}

struct TCommand {
    const char* Name;
    const char* Usage;
    int (*Run)(TArgs& Args);
};

const TCommand Commands[] = {
    {"roundtrip", "roundtrip IN OUT [--delimiter D] [--unique]", RunRoundTrip},
};

int Usage(const QString& Problem) {
    if (!Problem.isEmpty()) PrintErr(QStringLiteral("brindle-bench: ") + Problem);
    PrintErr(QStringLiteral("usage:"));
    for (const TCommand& c : Commands)
        PrintErr(QStringLiteral("  brindle-bench ") + QString::fromUtf8(c.Usage));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return Usage(QString());
    const QString name = args.takeFirst();
    for (const TCommand& c : Commands) {
        if (name != QString::fromUtf8(c.Name)) continue;
        TArgs commandArgs(args);
        try {
            return c.Run(commandArgs);
        } catch (const TUsageError& e) {
            return Usage(e.Message);
        } catch (const Exception& e) {
            PrintErr(QStringLiteral("brindle-bench: ") + e.Message());
            return 1;
        }
    }
    return Usage(QStringLiteral("unknown command ") + name);
}
