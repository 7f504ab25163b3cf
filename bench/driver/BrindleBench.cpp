// brindle-bench: figures of the grid component (TLxItemListEditor), shown on
// Qt's offscreen platform unless another platform is chosen. With
// --headless, load, save, expand and sort work on a TLxItemTree (the item
// tree without a grid) instead.
//
//   brindle-bench generate KIND LINES OUT     KIND: flat, sections, tree, mixed, defaults
//   brindle-bench load FILE                   time of the load
//   brindle-bench save FILE OUT               load, then time the save
//   brindle-bench roundtrip IN OUT            the editor's whole life on a
//                                             file: window, load, save, close
//                                             (--sorted: sort in between;
//                                             --figures: time of each step;
//                                             --free-tree: free the tree)
//   brindle-bench close FILE                  load, then destroy the grid:
//                                             tree freed, and tree left to the
//                                             system as at the program's end
//   brindle-bench window FILE                 the editor's main window: built
//                                             and shown, FILE loaded, closed
//                                             as at the program's end
//   brindle-bench expand FILE                 full expand, then full collapse
//   brindle-bench sort FILE                   turn Sorted on
//   brindle-bench edit FILE                   full expand, 1,000 value edits
//                                             and 100 renames (mean, max)
//   brindle-bench scroll FILE                 full expand, the viewport
//                                             painted at 100 places (mean, max)
//   brindle-bench find FILE [--text T]        find steps through the grid:
//                                             near, far (T), absent, wrapping
//   brindle-bench longvalue [--length N]      the cursor moved onto a value of
//                                             N characters (20,000,000) and
//                                             off it, each with a paint
//
// The commands that load accept [--delimiter D] [--unique]; load, save,
// roundtrip and edit also --keep-layout: the file goes through a layout
// document (TLxLayoutDocument) instead of the line view. Figures go to
// stdout as "name value unit" lines: times in milliseconds, the process's
// peak memory (getrusage ru_maxrss) and the heap bytes per item.
//
// Exit codes: 0 done, 1 the work failed (message on stderr), 2 bad usage.

#include "app/BrindleINIEditMain.h"
#include "app/ProgramEnd.h"
#include "app/session/EditSession.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/model/LxDocument.h"
#include "itemlisteditor/model/LxItemTree.h"
#include "platform/heap/Heap.h"
#include "platform/runtime/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>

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
            throw TUsageError{QStringLiteral("expected %1 arguments").arg(Count)};
        return FArgs;
    }

private:
    QStringList FArgs;
};

// ---------------------------------------------------------------- figures

// Processor time of the process (user and system), in milliseconds. On a
// machine shared with other work it tells the work done from the waiting.
double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

class TStopwatch {
public:
    TStopwatch() : FCpu(CpuMs()) { FTimer.start(); }
    double Ms() const { return FTimer.nsecsElapsed() / 1e6; }
    double CpuMsSpent() const { return CpuMs() - FCpu; }

private:
    QElapsedTimer FTimer;
    double FCpu;
};

void Figure(const char* Name, double Value, const char* Unit) {
    std::printf("%-14s %12.1f %s\n", Name, Value, Unit);
}

// The wall time and the processor time of one step.
void Figures(const char* Name, const TStopwatch& Watch) {
    const double wall = Watch.Ms();
    const double cpu = Watch.CpuMsSpent();
    Figure(Name, wall, "ms");
    Figure((QByteArray(Name) + " cpu").constData(), cpu, "ms");
}

// Peak resident memory of the process so far.
long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Bytes the heap has handed out and not taken back (jemalloc's count when
// the program links it, else the system heap's).
double HeapBytes() {
    return static_cast<double>(Heap::BytesInUse());
}

void PrintPeak() {
    Figure("peak", PeakKiB() / 1024.0, "MiB");
}

// ---------------------------------------------------------------- loading

// Tree settings shared by the subcommands that load files; Tree is the
// headless tree or the grid component.
template <typename TTree> void ApplyTreeOptions(TArgs& Args, TTree& Tree) {
    if (auto d = Args.TakeValue(QStringLiteral("--delimiter"))) Tree.SetPathDelimiter(*d);
    if (Args.TakeFlag(QStringLiteral("--unique")))
        Tree.SetPropertyOptions(Tree.PropertyOptions().With(TILEPropOption::propUnique));
}

// The edit session of Tree through which files are loaded and saved, as in
// the editor: in the line view's format, or with --keep-layout keeping the
// file's layout. Declared after the tree, it goes before it.
template <typename TTree> std::unique_ptr<TEditSession> TakeSession(TArgs& Args, TTree& Tree) {
    const bool keep = Args.TakeFlag(QStringLiteral("--keep-layout"));
    return std::make_unique<TEditSession>(&Tree, Tree.Strings(), keep);
}

void LoadInto(TEditSession& Session, const QString& FileName) {
    Session.Load(FileName);
    const qint64 cutAt = Session.Document()->CutAt();
    if (cutAt >= 0)
        PrintErr(QStringLiteral("note: %1: the text ends at a NUL byte at offset %2")
                     .arg(FileName)
                     .arg(cutAt));
}

// Loads FileName into Tree through Session and prints the load's figures.
void TimedLoad(TLxItemTree& Tree, TEditSession& Session, const QString& FileName) {
    const double heapBefore = HeapBytes();
    TStopwatch watch;
    LoadInto(Session, FileName);
    const int items = Tree.AllItemCount();
    Figures("load", watch);
    Figure("items", items, "");
    if (items > 0) Figure("heap/item", (HeapBytes() - heapBefore) / items, "bytes");
}

// ------------------------------------------------------------- generating

// Line I (from 0) of a generated file of the given kind. All kinds are
// deterministic: the same arguments give the same bytes.
//   flat      KeyN=value N
//   sections  a section line every 50 lines, flat keys between
//   tree      a section line every 1000 lines, keys three or four levels
//             deep between (groupG.subS.keyK, groupG.subS.itemI.keyK)
//   defaults  a daemon's .conf at scale: a section line every 500 lines,
//             a prose comment every 25, the settings mostly commented-out
//             defaults ("#KeyN=value N"), one in four active, one in three
//             with a comment after its value ("KeyN=value N   # note")
QByteArray GeneratedLine(const QString& Kind, qint64 I) {
    if (Kind == QLatin1String("defaults")) {
        if (I % 500 == 0) return "[Section" + QByteArray::number(I / 500) + "]";
        if (I % 25 == 1) return "# Entries in this part show the compile time defaults.";
        QByteArray line = "Key" + QByteArray::number(I) + "=value " + QByteArray::number(I);
        if (I % 3 == 0) line += "   # (change needs a restart)";
        return I % 4 == 0 ? line : "#" + line;
    }
    if (Kind == QLatin1String("flat"))
        return "Key" + QByteArray::number(I) + "=value " + QByteArray::number(I);
    if (Kind == QLatin1String("sections")) {
        if (I % 50 == 0) return "[Section" + QByteArray::number(I / 50) + "]";
        return "Key" + QByteArray::number(I) + "=value " + QByteArray::number(I);
    }
    if (I % 1000 == 0) return "[section" + QByteArray::number(I / 1000) + "]";
    const QByteArray group = "group" + QByteArray::number(I / 5000);
    const QByteArray sub = ".sub" + QByteArray::number((I / 100) % 50);
    const QByteArray item = I % 4 == 0 ? ".item" + QByteArray::number(I % 7) : QByteArray();
    return group + sub + item + ".key" + QByteArray::number(I) + "=value " + QByteArray::number(I);
}

// Line I (from 0) of a file shaped like real configuration files: about
// 2 % section lines, a few hundred section names used again and again;
// about 1 % blank lines and 1 % comments ('#' and ';', with dots and '='
// in their text); keys without a dot and keys one to four dotted levels
// deep under 40 top-level names; about one line in six repeats the full
// name of an earlier line; values from empty to about 60 characters, some
// with trailing blanks and tabs. Every line is a function of I alone, so
// the file is the same for the same line count (and each file is the
// start of every longer one).
QByteArray MixedLine(qint64 I) {
    // A 64-bit mix of (At, Salt): the dice of line At.
    auto roll = [](qint64 At, quint64 Salt) {
        quint64 z = static_cast<quint64>(At) * 0x9E3779B97F4A7C15ull + Salt * 0xD1B54A32D192ED03ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    auto dice = [&](quint64 Salt) { return roll(I, Salt); };
    static const char* const words[] = {
        "window", "editor", "font",   "color",   "path",    "server", "client",  "cache",
        "log",    "user",   "theme",  "plugin",  "network", "proxy",  "timeout", "size",
        "width",  "height", "recent", "history", "toolbar", "panel",  "view",    "search",
        "sync",   "backup", "update", "locale",  "print",   "export", "import",  "session",
        "shell",  "mail",   "sound",  "input",   "display", "format", "filter",  "auth"};
    constexpr int wordCount = sizeof(words) / sizeof(words[0]); // 40 top-level names
    // The full name of line K's key. Keys come in runs of 16 lines under
    // one parent path, as the keys of one part of a program's settings do,
    // and the runs of 512 lines in a row belong to one top-level word, as
    // the parts of one topic do (each word comes back about 50 times in a
    // file of a million lines): no dot (one run in five) or one to four
    // dotted levels under that word, each level below the top one of eight
    // names (a word and a digit) that depend on the level above; some keys
    // go one level deeper. The leaf carries K.
    auto keyName = [&](qint64 K) {
        const quint64 r = roll(K / 16, 6);
        const int depth = static_cast<int>(r % 5);
        QByteArray name;
        if (depth > 0) {
            quint64 at = roll(K / 512, 9) % wordCount;
            name = words[at];
            for (int d = 1; d < depth; ++d) {
                const quint64 pick = (r >> (12 + 3 * d)) % 8;
                at = (at * 7 + pick * 5 + d) % wordCount;
                name += '.';
                name += words[at];
                name += QByteArray::number(static_cast<int>(pick % 3));
            }
            name += '.';
        }
        // A quarter of the keys go one level deeper, into one of four
        // groups of their run.
        const quint64 own = roll(K, 8);
        if (depth < 4 && own % 4 == 0) {
            name += words[(r >> 40) % wordCount];
            name += QByteArray::number(static_cast<int>((own >> 4) % 4));
            name += '.';
        }
        name += (own >> 8) % 3 == 0 ? "Key" : "item";
        name += QByteArray::number(K);
        return name;
    };
    const quint64 kind = dice(1) % 1000;
    if (kind < 20) {
        const quint64 r = dice(2);
        QByteArray section = words[r % wordCount];
        if (r % 7 == 0) section += '.' + QByteArray(words[(r >> 8) % wordCount]);
        section += QByteArray::number(static_cast<int>((r >> 16) % 8));
        return '[' + section + ']';
    }
    if (kind < 30) return QByteArray();
    if (kind < 40) {
        const quint64 r = dice(3);
        QByteArray comment = r % 2 ? "# " : "; ";
        comment += "set ";
        comment += words[(r >> 4) % wordCount];
        comment += '.';
        comment += words[(r >> 12) % wordCount];
        comment += " = ";
        comment += QByteArray::number(static_cast<int>((r >> 20) % 1000));
        comment += " to change the default (see the manual, section ";
        comment += QByteArray::number(static_cast<int>((r >> 30) % 20));
        comment += ".";
        comment += QByteArray::number(static_cast<int>((r >> 36) % 10));
        comment += ")";
        return comment;
    }
    // One key in six takes the name of an earlier line's key.
    qint64 nameOf = I;
    if (I > 0 && dice(4) % 6 == 0) nameOf = static_cast<qint64>(dice(5) % static_cast<quint64>(I));
    QByteArray line = keyName(nameOf);
    line += '=';
    const quint64 value = dice(7);
    switch (value % 8) {
    case 0: // empty
        break;
    case 1:
        line += value & 0x100 ? "true" : "false";
        break;
    case 2:
    case 3:
        line += QByteArray::number(static_cast<int>((value >> 9) % 100000));
        break;
    case 4:
        line += "/usr/share/";
        line += words[(value >> 9) % wordCount];
        line += '/';
        line += words[(value >> 15) % wordCount];
        line += QByteArray::number(static_cast<int>((value >> 21) % 100));
        line += ".conf";
        break;
    default: { // text of 1 to 60 characters, some with '=' and dots
        static const char text[] = "the quick brown fox jumps over the lazy dog, 0123456789; "
                                   "a=b.c SOME Words and-more_text/here ";
        const int length = 1 + static_cast<int>((value >> 9) % 60);
        const int from = static_cast<int>((value >> 20) % (sizeof(text) - 1 - 60));
        line += QByteArray(text + from, length);
        break;
    }
    }
    // Trailing blanks and tabs on about one value in twelve.
    if ((value >> 40) % 12 == 0) line += (value >> 44) % 2 ? "  \t" : " ";
    return line;
}

int RunGenerate(TArgs& Args) {
    const QStringList a = Args.Positional(3);
    const QString kind = a.at(0);
    if (kind != QLatin1String("flat") && kind != QLatin1String("sections") &&
        kind != QLatin1String("tree") && kind != QLatin1String("mixed") &&
        kind != QLatin1String("defaults") && kind != QLatin1String("deep"))
        throw TUsageError{QStringLiteral("unknown kind ") + kind};
    bool ok = false;
    const qint64 lines = a.at(1).toLongLong(&ok);
    if (!ok || lines < 0) throw TUsageError{QStringLiteral("bad line count ") + a.at(1)};
    QFile out(a.at(2));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(a.at(2) + QStringLiteral(": ") + out.errorString());
    QByteArray chunk;
    // deep: one line of LINES levels, "d.d.d...=deepest".
    if (kind == QLatin1String("deep")) {
        for (qint64 i = 0; i < lines; ++i)
            chunk += i ? ".d" : "d";
        chunk += "=deepest\r\n";
        out.write(chunk);
        if (!out.flush()) throw EFCreateError(a.at(2) + QStringLiteral(": ") + out.errorString());
        return 0;
    }
    for (qint64 i = 0; i < lines; ++i) {
        chunk += kind == QLatin1String("mixed") ? MixedLine(i) : GeneratedLine(kind, i);
        chunk += "\r\n";
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    out.write(chunk);
    if (!out.flush()) throw EFCreateError(a.at(2) + QStringLiteral(": ") + out.errorString());
    return 0;
}

// ------------------------------------------------------------ subcommands
//
// The measuring subcommands drive the grid component (TLxItemListEditor),
// shown on the offscreen platform with the main window's grid settings;
// with --headless, load, save, expand and sort drive the headless item tree
// instead, for comparison.

// A grid component set up as the main window sets up its grid, shown at a
// fixed size so that painting and scrolling have a viewport.
class TGrid {
public:
    TGrid() {
        FEditor.SetOptions(TGridOptions{
            TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
            TGridOption::goHorzLine, TGridOption::goColSizing, TGridOption::goEditing,
            TGridOption::goTabs, TGridOption::goAlwaysShowEditor, TGridOption::goThumbTracking});
        FEditor.SetDeleteBlanks(false);
        FEditor.SetFixedCols(1);
        FEditor.SetColWidths(0, 150);
        FEditor.SetColWidths(1, 293);
        FEditor.resize(447, 602);
        FEditor.show();
        QCoreApplication::processEvents();
    }
    TLxItemListEditor& operator*() { return FEditor; }
    TLxItemListEditor* operator->() { return &FEditor; }

private:
    TLxItemListEditor FEditor;
};

// Loads FileName into the grid and prints the load's figures.
void TimedLoad(TLxItemListEditor& Editor, TEditSession& Session, const QString& FileName) {
    const double heapBefore = HeapBytes();
    TStopwatch watch;
    LoadInto(Session, FileName);
    const int items = Editor.AllItemCount();
    const int rows = Editor.VisibleItemCount();
    Figures("load", watch);
    Figure("items", items, "");
    Figure("rows", rows, "");
    if (items > 0) Figure("heap/item", (HeapBytes() - heapBefore) / items, "bytes");
}

// The same through a session in the line view's format.
template <typename TTree> void TimedLoad(TTree& Tree, const QString& FileName) {
    TEditSession session(&Tree, Tree.Strings());
    TimedLoad(Tree, session, FileName);
}

// Samples positions spread evenly over 0..Count-1 (fewer when Count is
// smaller), with a fixed stride so that runs are comparable.
std::vector<int> Spread(int Count, int Samples) {
    std::vector<int> out;
    if (Count <= 0) return out;
    const int n = std::min(Count, Samples);
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<int>(static_cast<qint64>(i) * Count / n));
    return out;
}

// Mean and maximum wall time of the steps of a series.
class TSeries {
public:
    void Add(double Ms) {
        FSum += Ms;
        FMax = std::max(FMax, Ms);
        ++FCount;
    }
    void Print(const char* Name) const {
        std::printf("%-14s %12.3f ms\n", (QByteArray(Name) + " mean").constData(),
                    FCount ? FSum / FCount : 0.0);
        std::printf("%-14s %12.3f ms\n", (QByteArray(Name) + " max").constData(), FMax);
        Figure((QByteArray(Name) + " count").constData(), FCount, "");
    }

private:
    double FSum = 0;
    double FMax = 0;
    int FCount = 0;
};

int RunLoad(TArgs& Args) {
    if (Args.TakeFlag(QStringLiteral("--headless"))) {
        TLxItemTree tree;
        ApplyTreeOptions(Args, tree);
        const auto session = TakeSession(Args, tree);
        TimedLoad(tree, *session, Args.Positional(1).at(0));
    } else {
        TGrid grid;
        ApplyTreeOptions(Args, *grid);
        const auto session = TakeSession(Args, *grid);
        TimedLoad(*grid, *session, Args.Positional(1).at(0));
    }
    PrintPeak();
    return 0;
}

int RunSave(TArgs& Args) {
    if (Args.TakeFlag(QStringLiteral("--headless"))) {
        TLxItemTree tree;
        ApplyTreeOptions(Args, tree);
        const auto session = TakeSession(Args, tree);
        const QStringList files = Args.Positional(2);
        TimedLoad(tree, *session, files.at(0));
        TStopwatch watch;
        session->Save(files.at(1));
        Figures("save", watch);
    } else {
        TGrid grid;
        ApplyTreeOptions(Args, *grid);
        const auto session = TakeSession(Args, *grid);
        const QStringList files = Args.Positional(2);
        TimedLoad(*grid, *session, files.at(0));
        TStopwatch watch;
        session->Save(files.at(1));
        Figures("save", watch);
    }
    PrintPeak();
    return 0;
}

// Milliseconds from the start of main to the application object made (set
// by main).
double AppStartMs = 0;
double AppStartCpuMs = 0;

// The whole life of the editor on one file, as the program runs it: the
// grid component set up and shown as the main window's grid, IN loaded
// through its line view (or a layout document), the tree saved to OUT, and
// the window closed as the editor closes it when the program ends, leaving
// the tree to the operating system. --sorted sorts the tree in between (the
// layout document's lines keep their order); --figures prints the time of
// each step; --free-tree frees the tree at the close, as a component
// destroyed inside a running program does.
int RunRoundTrip(TArgs& Args) {
    const bool figures = Args.TakeFlag(QStringLiteral("--figures"));
    const bool freeTree = Args.TakeFlag(QStringLiteral("--free-tree"));
    // Each step's wall and processor time, printed at the end.
    struct TStep {
        const char* Name;
        double Ms;
        double CpuMs;
    };
    std::vector<TStep> steps{{"app", AppStartMs, AppStartCpuMs}};
    auto step = [&](const char* Name, const TStopwatch& Watch) {
        steps.push_back({Name, Watch.Ms(), Watch.CpuMsSpent()});
    };
    TStopwatch windowWatch;
    auto grid = std::make_unique<TGrid>();
    step("window", windowWatch);
    ApplyTreeOptions(Args, **grid);
    auto session = TakeSession(Args, **grid);
    const bool sorted = Args.TakeFlag(QStringLiteral("--sorted"));
    const QStringList files = Args.Positional(2);
    TStopwatch loadWatch;
    LoadInto(*session, files.at(0));
    step("load", loadWatch);
    if (sorted) (*grid)->SetSorted(true);
    TStopwatch saveWatch;
    session->Save(files.at(1));
    step("save", saveWatch);
    TStopwatch closeWatch;
    (*grid)->SetFreeItemsOnDestroy(freeTree);
    session.reset();
    grid.reset();
    step("close", closeWatch);
    if (figures) {
        for (const TStep& s : steps) {
            Figure(s.Name, s.Ms, "ms");
            Figure((QByteArray(s.Name) + " cpu").constData(), s.CpuMs, "ms");
        }
        // What the process has used up to here; the rest of its time is
        // the program's end (the application object, exit).
        Figure("process cpu", CpuMs(), "ms");
        PrintPeak();
    }
    return 0;
}

// Closing a grid that holds a loaded file, both ways: "free" destroys the
// component with its tree inside a running program (every item freed),
// "close" closes it as the editor's window closes when the program ends
// (the tree left to the operating system). Each way gets a fresh load.
int RunClose(TArgs& Args) {
    const QStringList files = Args.Positional(1);
    for (const bool freeItems : {true, false}) {
        auto grid = std::make_unique<TGrid>();
        TimedLoad(**grid, files.at(0));
        TStopwatch watch;
        (*grid)->hide();
        (*grid)->SetFreeItemsOnDestroy(freeItems);
        grid.reset();
        Figures(freeItems ? "free" : "close", watch);
    }
    PrintPeak();
    return 0;
}

// Whole-tree expansion of the headless tree as the editor runs it: one
// update bracket on the top collection around ExpandAll (CollapseAll) of
// every top-level item; the visible rows are counted afterwards, so the
// rebuild of the row list is part of the figure.
void ExpandOrCollapse(TLxItemTree& Tree, bool Expand) {
    TLxItemProps* items = Tree.Items();
    items->BeginUpdate();
    for (int i = 0; i < items->Count(); ++i) {
        if (Expand)
            items->Items(i)->ExpandAll();
        else
            items->Items(i)->CollapseAll();
    }
    items->EndUpdate();
}

int RunExpand(TArgs& Args) {
    if (Args.TakeFlag(QStringLiteral("--headless"))) {
        TLxItemTree tree;
        ApplyTreeOptions(Args, tree);
        TimedLoad(tree, Args.Positional(1).at(0));
        for (const bool expand : {true, false}) {
            TStopwatch watch;
            ExpandOrCollapse(tree, expand);
            const int rows = tree.VisibleItemCount();
            Figures(expand ? "expand" : "collapse", watch);
            Figure("rows", rows, "");
        }
    } else {
        TGrid grid;
        ApplyTreeOptions(Args, *grid);
        TimedLoad(*grid, Args.Positional(1).at(0));
        for (const bool expand : {true, false}) {
            TStopwatch watch;
            if (expand)
                grid->FullExpand();
            else
                grid->FullCollapse();
            const int rows = grid->VisibleItemCount();
            Figures(expand ? "expand" : "collapse", watch);
            Figure("rows", rows, "");
        }
    }
    PrintPeak();
    return 0;
}

int RunSort(TArgs& Args) {
    if (Args.TakeFlag(QStringLiteral("--headless"))) {
        TLxItemTree tree;
        ApplyTreeOptions(Args, tree);
        TimedLoad(tree, Args.Positional(1).at(0));
        TStopwatch watch;
        tree.Items()->SetSorted(true);
        // The new order reaches the list of all items.
        if (tree.AllItemCount() > 0) tree.AllItems(0);
        Figures("sort", watch);
    } else {
        TGrid grid;
        ApplyTreeOptions(Args, *grid);
        TimedLoad(*grid, Args.Positional(1).at(0));
        TStopwatch watch;
        grid->SetSorted(true);
        if (grid->AllItemCount() > 0) grid->AllItems(0);
        Figures("sort", watch);
    }
    PrintPeak();
    return 0;
}

// Fully expands the loaded tree through the grid and prints the figures.
void TimedFullExpand(TLxItemListEditor& Editor) {
    TStopwatch watch;
    Editor.FullExpand();
    Figures("expand", watch);
    Figure("rows", Editor.VisibleItemCount(), "");
}

// Value edits and renames through the route of the in-place editor: the
// cell is made current, then its text is stored as the editor stores every
// change (StoreEditText). The tree is fully expanded first, so the rows
// spread over the whole tree; each step's time includes the selection.
int RunEdit(TArgs& Args) {
    TGrid grid;
    ApplyTreeOptions(Args, *grid);
    const auto session = TakeSession(Args, *grid);
    TimedLoad(*grid, *session, Args.Positional(1).at(0));
    TimedFullExpand(*grid);
    const int fixed = grid->FixedRows();
    auto step = [&](TSeries& Series, int DataRow, int Col, const QString& Text) {
        const int row = fixed + DataRow;
        QElapsedTimer timer;
        timer.start();
        grid->FocusCell(Col, row, true);
        grid->StoreEditText(Col, row, Text);
        Series.Add(timer.nsecsElapsed() / 1e6);
        if (grid->GetCellText(Col, row) != Text)
            throw Exception(QStringLiteral("the text of row %1 did not reach its cell").arg(row));
    };
    TSeries edits;
    TStopwatch editWatch;
    int k = 0;
    for (const int r : Spread(grid->VisibleItemCount(), 1000))
        step(edits, r, 1, QStringLiteral("edited %1").arg(k++));
    Figures("edits", editWatch);
    edits.Print("edit");
    TSeries renames;
    TStopwatch renameWatch;
    k = 0;
    for (const int r : Spread(grid->VisibleItemCount(), 100))
        step(renames, r, 0, QStringLiteral("renamed%1").arg(k++));
    Figures("renames", renameWatch);
    renames.Print("rename");
    PrintPeak();
    return 0;
}

// Paints the grid's viewport at positions spread over the rows of the
// fully expanded tree: the top row is set, then the whole viewport is
// rendered synchronously into an image.
int RunScroll(TArgs& Args) {
    TGrid grid;
    ApplyTreeOptions(Args, *grid);
    TimedLoad(*grid, Args.Positional(1).at(0));
    TimedFullExpand(*grid);
    QWidget* viewport = grid->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    // One paint first: fonts and glyphs are prepared on first use.
    viewport->render(&image);
    const int fixed = grid->FixedRows();
    const int lastTop = std::max(fixed, grid->RowCount() - grid->VisibleRowCount());
    TSeries paints;
    TStopwatch watch;
    for (const int r : Spread(lastTop - fixed + 1, 100)) {
        QElapsedTimer timer;
        timer.start();
        grid->SetTopRow(fixed + r);
        viewport->render(&image);
        paints.Add(timer.nsecsElapsed() / 1e6);
    }
    Figures("scroll", watch);
    paints.Print("paint");
    Figure("viewport rows", grid->VisibleRowCount(), "");
    PrintPeak();
    return 0;
}

// The cursor moved onto the value cell of an item whose value is Length
// characters long (words and blanks), then back onto a short value, as an
// arrow key moves it (FocusCell: the always-shown editor loads the cell);
// each step includes a synchronous paint of the viewport, the editor in it.
// Five rounds after a first one; the figures are the mean and the maximum
// of a step. The long value must come out unchanged.
int RunLongValue(TArgs& Args) {
    const std::optional<QString> lengthArg = Args.TakeValue(QStringLiteral("--length"));
    Args.Positional(0);
    bool ok = true;
    const qsizetype length = lengthArg ? lengthArg->toLongLong(&ok) : 20'000'000;
    if (!ok || length < 0) throw TUsageError{QStringLiteral("--length needs a count")};
    QString value;
    value.reserve(length + 16);
    for (int i = 0; value.size() < length; ++i)
        value += QStringLiteral("word%1 ").arg(i);
    value.truncate(length);
    TGrid grid;
    grid->Items()->AddByPath(QStringLiteral("short"), QStringLiteral("a short value"), false);
    TLxItemProp* item = grid->Items()->AddByPath(QStringLiteral("long"), value, false);
    const int fixed = grid->FixedRows();
    const int shortRow = fixed;
    const int longRow = fixed + item->RowIndex();
    QWidget* viewport = grid->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    auto step = [&](TSeries& Series, int Row) {
        TStopwatch watch;
        grid->FocusCell(1, Row, true);
        viewport->render(&image);
        Series.Add(watch.Ms());
    };
    TSeries enter;
    TSeries leave;
    TSeries first;
    step(first, longRow);
    step(first, shortRow);
    for (int i = 0; i < 5; ++i) {
        step(enter, longRow);
        step(leave, shortRow);
    }
    if (item->Value() != value) throw Exception(QStringLiteral("the long value changed"));
    Figure("length", double(length), "chars");
    first.Print("first round");
    enter.Print("enter");
    leave.Print("leave");
    PrintPeak();
    return 0;
}

// Find steps as the main window's find bar runs them: the search from an
// item (FindItemText, the whole tree, collapsed) and the selection of the
// match (SelectItem: its ancestors expand, its row becomes current). Each
// step starts from a fixed item, made current before the timing, and runs
// five times; the figures are the mean and the maximum of a step.
//   near    "key" from the first item: a match a few items on
//   far     T (default: the last item's full name) from the first item
//   absent  a text no item holds: the whole tree is searched
//   wrap    the full name of a leaf just before the middle item, from the
//           middle item forward: past the end and round from the top
int RunFind(TArgs& Args) {
    const std::optional<QString> text = Args.TakeValue(QStringLiteral("--text"));
    TGrid grid;
    ApplyTreeOptions(Args, *grid);
    TimedLoad(*grid, Args.Positional(1).at(0));
    const int count = grid->AllItemCount();
    if (count == 0) throw Exception(QStringLiteral("the file has no items"));
    TLxItemProp* first = grid->AllItems(0);
    TLxItemProp* last = grid->AllItems(count - 1);
    // Wrapping: from the middle item to a leaf just before it, round the end.
    TLxItemProp* middle = grid->AllItems(count / 2);
    int before = count / 2 - 1;
    while (before > 0 && grid->AllItems(before)->ItemCount() > 0)
        --before;
    TLxItemProp* behind = grid->AllItems(std::max(0, before));
    struct TStep {
        const char* Name;
        QString Text;
        TLxItemProp* From;
        // Whether the step must find an item (a text of the user's may
        // find nothing).
        bool MustFind;
    };
    const TStep steps[] = {
        {"find near", QStringLiteral("key"), first, false},
        {"find far", text ? *text : last->FullName(), first, !text},
        {"find absent", QStringLiteral("\u00a7absent\u00a7"), first, false},
        {"find wrap", behind->FullName(), middle, true},
    };
    for (const TStep& step : steps) {
        TSeries series;
        double cpu = 0;
        for (int i = 0; i < 5; ++i) {
            grid->SelectItem(step.From);
            TStopwatch watch;
            const TLxFindResult found = grid->FindItemText(step.Text, step.From);
            if (found.Item) grid->SelectItem(found.Item);
            series.Add(watch.Ms());
            cpu += watch.CpuMsSpent();
            if ((step.MustFind && !found.Item) || (found.Item && grid->CurrentItem() != found.Item))
                throw Exception(QStringLiteral("%1 of \"%2\" did not end as expected")
                                    .arg(QString::fromUtf8(step.Name), step.Text));
        }
        series.Print(step.Name);
        std::printf("%-14s %12.3f ms\n", (QByteArray(step.Name) + " cpu mean").constData(),
                    cpu / 5);
    }
    Figure("rows", grid->VisibleItemCount(), "");
    PrintPeak();
    return 0;
}

// The editor's main window on one file: built and shown, the file loaded
// through its Load command's work, then closed as the program closes it at
// its end (PrepareProgramEnd, then the window destroyed); --free-tree
// frees the tree all the same, as the window did before.
int RunWindow(TArgs& Args) {
    const bool freeTree = Args.TakeFlag(QStringLiteral("--free-tree"));
    const bool keep = Args.TakeFlag(QStringLiteral("--keep-layout"));
    const QString file = Args.Positional(1).at(0);
    TStopwatch buildWatch;
    auto window = std::make_unique<TfrmEditINI>();
    if (keep != window->cbKeepLayout->isChecked()) {
        // The mode as the option's box sets it, without storing the choice
        // in the user's settings.
        const QSignalBlocker quiet(window->cbKeepLayout);
        window->cbKeepLayout->setChecked(keep);
        window->Session()->SetKeepLayout(keep);
    }
    window->show();
    QCoreApplication::processEvents();
    Figures("window", buildWatch);
    TStopwatch loadWatch;
    window->LoadFile(file);
    QCoreApplication::processEvents();
    Figures("load", loadWatch);
    Figure("items", window->LxItemListEditor1->AllItemCount(), "");
    TStopwatch closeWatch;
    PrepareProgramEnd(*window);
    window->LxItemListEditor1->SetFreeItemsOnDestroy(freeTree);
    window.reset();
    Figures("close", closeWatch);
    PrintPeak();
    return 0;
}

struct TCommand {
    const char* Name;
    const char* Usage;
    int (*Run)(TArgs& Args);
};

const TCommand Commands[] = {
    {"generate", "generate flat|sections|tree|mixed|defaults|deep LINES OUT", RunGenerate},
    {"load", "load FILE [--headless] [--keep-layout] [--delimiter D] [--unique]", RunLoad},
    {"save", "save FILE OUT [--headless] [--keep-layout] [--delimiter D] [--unique]", RunSave},
    {"roundtrip",
     "roundtrip IN OUT [--figures] [--free-tree] [--keep-layout] [--sorted] [--delimiter D] "
     "[--unique]",
     RunRoundTrip},
    {"close", "close FILE", RunClose},
    {"window", "window FILE [--free-tree] [--keep-layout]", RunWindow},
    {"expand", "expand FILE [--headless] [--delimiter D] [--unique]", RunExpand},
    {"sort", "sort FILE [--headless] [--delimiter D] [--unique]", RunSort},
    {"edit", "edit FILE [--keep-layout] [--delimiter D] [--unique]", RunEdit},
    {"scroll", "scroll FILE [--delimiter D] [--unique]", RunScroll},
    {"find", "find FILE [--text T] [--delimiter D] [--unique]", RunFind},
    {"longvalue", "longvalue [--length N]", RunLongValue},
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
    // The grid component needs a widget platform; without a display the
    // offscreen one serves.
    QElapsedTimer mainWatch;
    mainWatch.start();
    const double mainCpu = CpuMs();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppStartMs = mainWatch.nsecsElapsed() / 1e6;
    AppStartCpuMs = CpuMs() - mainCpu;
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
