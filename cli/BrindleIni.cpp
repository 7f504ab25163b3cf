// brindle-ini: reads and changes INI files from scripts through the edit
// session and the document that keeps the file's layout.
#include "app/session/EditSession.h"
#include "cli/CliHelp.h"
#include "cli/IniEdits.h"
#include "cli/LineDiff.h"
#include "itemlisteditor/model/LxIniSyntax.h"
#include "itemlisteditor/model/LxItemTree.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "platform/runtime/ComponentStore.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextCodec.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Every exit passes through Finish, which turns any code into ExitFile when the write to standard
// output failed.
enum TExitCode { ExitDone = 0, ExitNotFound = 1, ExitUsage = 2, ExitFile = 3 };

// Ends the run with Code after the line Message on stderr.
struct TCliError {
    int Code;
    QString Message;
};

// Thrown rather than returned, so Parse stops at the first bad argument; main flushes stdout,
// prints the message on stderr and exits with 2.
[[noreturn]] void Usage(const QString& Message) {
    throw TCliError{ExitUsage, Message + QStringLiteral(" (see brindle-ini --help)")};
}

// Section '' names the keys before the first section (Scopes gives them the scope nullptr); Delete
// with an empty Key removes the whole section.
struct TEdit {
    bool Delete = false;
    QString Section;
    QString Key; // empty for a whole section (Delete)
    QString Value;
};

// No conversion and no error check here: Finish sees a failed write later through ferror.
void WriteOut(const QByteArray& Bytes) {
    std::fwrite(Bytes.constData(), 1, size_t(Bytes.size()), stdout);
}

// Reads all of standard input as raw bytes; a failure to open it ends the run with exit 3.
QByteArray ReadStdin() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw TCliError{ExitFile, QStringLiteral("standard input: %1").arg(in.errorString())};
    return in.readAll();
}

// "[General]" becomes "General", and a bare "General" is left as it is, so both spellings name the
// same section.
QString BareSection(const QString& Section) {
    return LxIsSectionName(Section) ? Section.mid(1, Section.size() - 2) : Section;
}

bool HasLineBreak(const QString& Text) {
    return Text.contains(u'\n') || Text.contains(u'\r');
}

// Why Edit cannot be written as the lines it names, or empty when it can:
// a name or value that would make other lines, or a name that would read
// back as another one.
QString BadEdit(const TEdit& Edit) {
    // The section is checked first because even a section delete must name a section line that can
    // be written; a section delete then passes, since its Key is empty by rule.
    if (HasLineBreak(Edit.Section) || Edit.Section.contains(u']'))
        return QStringLiteral("SECTION may not hold a line break or ']'");
    if (Edit.Delete && Edit.Key.isEmpty()) return QString();
    if (Edit.Key.isEmpty()) return QStringLiteral("KEY may not be empty");
    if (HasLineBreak(Edit.Key) || Edit.Key.contains(u'='))
        return QStringLiteral("KEY may not hold a line break or '='");
    // Each of these would make the key read back as some other line or name, so the key written
    // and the key read would differ.
    if (Edit.Key.front().isSpace() || Edit.Key.back().isSpace() || Edit.Key.front() == u'[' ||
        Edit.Key.front() == u'#' || Edit.Key.front() == u';')
        return QStringLiteral("KEY may not start with a blank, '[', '#' or ';', nor end with a "
                              "blank");
    // "a..b", ".a" and "a." each split into a list holding an empty part, which has no item of its
    // own in the tree.
    if (Edit.Key.split(u'.').contains(QString()))
        return QStringLiteral("KEY '%1' has an empty step between dots").arg(Edit.Key);
    // A line break in a value goes on over the file's continuation lines
    // (or is refused there); a carriage return of its own would end a line.
    if (Edit.Value.contains(u'\r')) return QStringLiteral("VALUE may not hold a carriage return");
    return QString();
}

// --- output forms of get ---------------------------------------------------

enum class TFormat { Lines, Shell, Json };

// Each embedded quote becomes '\'' (close, escaped quote, reopen): it's gives 'it'\''s'.
QString ShellQuoted(const QString& Text) {
    QString out = Text;
    out.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// A name a shell takes as a variable's: other characters become "_".
QString ShellName(const QString& Name) {
    // "net.port-1" gives "net_port_1", "2nd" gives "_2nd" and an empty name gives "_"; letters
    // outside ASCII also become "_", so two keys can share one name.
    QString out = Name;
    for (QChar& c : out)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_') c = u'_';
    if (out.isEmpty() || out[0].isDigit()) out.prepend(u'_');
    return out;
}

// A JSON string: the store's quoting (quotes, backslashes, control
// characters escaped) is JSON's.
QString JsonString(const QString& Text) {
    return TStoreNode::QuoteString(Text);
}

// Keeps the order of Keys: {"a": "1", "b": "2"}; an empty list gives {}.
QString JsonObject(const std::vector<std::pair<QString, QString>>& Keys) {
    QStringList members;
    for (const auto& [key, value] : Keys)
        members << JsonString(key) + QStringLiteral(": ") + JsonString(value);
    return QLatin1Char('{') + members.join(QLatin1String(", ")) + QLatin1Char('}');
}

// --- the run ---------------------------------------------------------------

class TRun {
public:
    // Parses at once, so a usage error leaves the constructor as a TCliError.
    explicit TRun(const QStringList& Arguments);
    int Exec();

private:
    void Parse(const QStringList& Arguments);
    void LimitLoad();
    void Load();
    int Get();
    int Edit();
    void AddMergeEdits();
    // The name in messages; "-" stands for standard input.
    QString FileLabel() const { return FFile == u"-" ? QStringLiteral("standard input") : FFile; }
    [[noreturn]] void FileError(const QString& Reason) const {
        throw TCliError{ExitFile, FileLabel() + QStringLiteral(": ") + Reason};
    }

    QString FCommand;
    QString FFile;
    QStringList FArgs; // after FILE
    std::vector<TEdit> FEdits;
    bool FExisting = false;
    bool FDryRun = false;
    bool FUtf8 = false;
    TFormat FFormat = TFormat::Lines;
    // Set after help or version has been printed; Exec then returns 0 without reading any file.
    bool FDone = false; // --help, --version

    TLxItemTree FTree;
    // Members are built in declaration order, so FTree exists before the session takes its address
    // and its Strings().
    TEditSession FSession{&FTree, FTree.Strings(), true};
    // The input as it was before any edit: filled for standard input always, and for a file only
    // with --dry-run; it is the left side of the diff and the output of an unchanged standard
    // input.
    QByteArray FOldBytes;
};

TRun::TRun(const QStringList& Arguments) {
    Parse(Arguments);
}

void TRun::Parse(const QStringList& Arguments) {
    // --set and --del take several values, which QCommandLineParser's
    // options do not: they are taken out first.
    QStringList rest{Arguments.value(0)};
    // Argument 0, the program name, is kept first because QCommandLineParser skips it.
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString& a = Arguments[i];
        if (a == u"--") {
            // The "--" itself is kept, so QCommandLineParser treats every later argument as
            // positional, even one spelled like --set.
            rest << Arguments.mid(i);
            break;
        }
        if (a == u"--set") {
            // Three more arguments must follow: i + 3 has to be a valid index.
            if (i + 3 >= Arguments.size()) Usage(QStringLiteral("--set needs SECTION KEY VALUE"));
            FEdits.push_back({false, Arguments[i + 1], Arguments[i + 2], Arguments[i + 3]});
            i += 3;
        } else if (a == u"--del") {
            if (i + 1 >= Arguments.size()) Usage(QStringLiteral("--del needs SECTION [KEY]"));
            TEdit edit{true, Arguments[i + 1], QString(), QString()};
            ++i;
            // KEY is optional and is taken only when the next argument does not start with '-', so
            // in "--del S --dry-run" the option stays an option.
            if (i + 1 < Arguments.size() && !Arguments[i + 1].startsWith(u'-'))
                edit.Key = Arguments[++i];
            FEdits.push_back(edit);
        } else {
            rest << a;
        }
    }

    QCommandLineParser parser;
    const QCommandLineOption existing(QStringLiteral("existing"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("form"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const QCommandLineOption utf8(QStringLiteral("utf8"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({existing, format, dryRun, utf8, help, version});
    // Fails on an unknown option or on --format without a value.
    if (!parser.parse(rest)) Usage(parser.errorText());
    if (parser.isSet(help)) {
        WriteOut(QByteArray(CliUsage) + '\n' + CliHelp);
        FDone = true;
        return;
    }
    if (parser.isSet(version)) {
        WriteOut(QByteArray("brindle-ini " BRINDLE_VERSION "\n"));
        FDone = true;
        return;
    }
    FExisting = parser.isSet(existing);
    FDryRun = parser.isSet(dryRun);
    FUtf8 = parser.isSet(utf8);
    if (parser.isSet(format)) {
        const QString f = parser.value(format);
        if (f == u"lines")
            FFormat = TFormat::Lines;
        else if (f == u"sh")
            FFormat = TFormat::Shell;
        else if (f == u"json")
            FFormat = TFormat::Json;
        else
            Usage(QStringLiteral("--format takes lines, sh or json, not '%1'").arg(f));
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) Usage(QStringLiteral("a command is missing"));
    FCommand = positional.takeFirst();
    if (positional.isEmpty()) Usage(QStringLiteral("%1 needs FILE").arg(FCommand));
    FFile = positional.takeFirst();
    FArgs = positional;
    // A section may be named as its line spells it: "[General]".
    if (!FArgs.isEmpty() && FCommand != u"merge") FArgs[0] = BareSection(FArgs[0]);
    for (TEdit& e : FEdits)
        e.Section = BareSection(e.Section);
    const qsizetype n = FArgs.size();
    const bool more = !FEdits.empty();
    if (FCommand == u"get") {
        if (n > 2) Usage(QStringLiteral("get takes FILE [SECTION] [KEY]"));
        if (more) Usage(QStringLiteral("get takes no --set or --del"));
    } else if (FCommand == u"set") {
        // Either SECTION KEY VALUE as positional arguments, or none of them with at least one
        // --set or --del.
        if (!(n == 3 || (n == 0 && more)))
            Usage(QStringLiteral("set takes FILE SECTION KEY VALUE"));
        // Put first so that the --set and --del edits, applied in order, come after it.
        if (n == 3) FEdits.insert(FEdits.begin(), TEdit{false, FArgs[0], FArgs[1], FArgs[2]});
    } else if (FCommand == u"del") {
        if (!(n == 1 || n == 2 || (n == 0 && more)))
            Usage(QStringLiteral("del takes FILE SECTION [KEY]"));
        // FArgs.value(1) is empty when only SECTION was given, which makes a whole-section delete.
        if (n > 0) FEdits.insert(FEdits.begin(), TEdit{true, FArgs[0], FArgs.value(1), QString()});
    } else if (FCommand == u"merge") {
        if (n > 1) Usage(QStringLiteral("merge takes FILE [INPUT|-]"));
        // A left-out INPUT defaults to "-", so "merge - " reads both from standard input and is
        // refused.
        if (FFile == u"-" && FArgs.value(0, QStringLiteral("-")) == u"-")
            Usage(QStringLiteral("merge cannot read both FILE and INPUT from standard input"));
    } else {
        Usage(QStringLiteral("unknown command '%1'").arg(FCommand));
    }
    // Checked after the names are bared and the positional edit is added, so that edit is checked
    // too.
    for (const TEdit& e : FEdits) {
        const QString bad = BadEdit(e);
        if (!bad.isEmpty()) Usage(bad);
    }
    if (FCommand == u"get" && (FExisting || FDryRun || FUtf8))
        Usage(QStringLiteral("get takes none of --existing, --dry-run, --utf8"));
}

void TRun::Load() {
    // A file goes through the session, which records it as the current file that Save writes
    // later; standard input is read into FOldBytes and handed to the document as bytes.
    TLxLayoutDocument* document = FSession.LayoutDocument();
    try {
        if (FFile == u"-") {
            FOldBytes = ReadStdin();
            document->LoadFromBytes(FOldBytes);
        } else {
            FSession.Load(FFile);
        }
    } catch (const Exception& e) {
        throw TCliError{ExitFile, e.Message()};
    }
    // CutAt() holds the offset of a NUL byte when there is one, -1 or below when there is none.
    if (document->CutAt() >= 0)
        FileError(QStringLiteral("a binary file (a NUL byte at offset %1)").arg(document->CutAt()));
    // The file as read, for the diff (unchanged, the document writes it as
    // it was read).
    if (FFile != u"-" && FDryRun) FOldBytes = document->SaveToBytes();
}

// Gives items only to the keys of the sections the run reads or changes
// (and to those before the first section): the other sections' lines are
// written back as they were read, so a run on a large file costs little
// more than reading and writing it.
void TRun::LimitLoad() {
    // A JSON get with no section prints every section's keys, so every section must be read in
    // full and no filter is set.
    if (FCommand == u"get" && FArgs.isEmpty() && FFormat == TFormat::Json) return;
    QStringList sections;
    // With no section named (get of the section names, or edits only before the first section) the
    // list stays empty and no section's keys get items; SectionNames still finds the section
    // items.
    if (FCommand == u"get" && !FArgs.isEmpty()) sections << LxSectionLineName(FArgs[0]);
    for (const TEdit& e : FEdits)
        if (!e.Section.isEmpty()) sections << LxSectionLineName(e.Section);
    // Uses the tree's name comparison, so the filter follows the same case rule as every later
    // lookup.
    FSession.LayoutDocument()->SetSectionFilter([this, sections](const QString& Name) {
        for (const QString& s : sections)
            if (FTree.CompareNames(Name, s) == 0) return true;
        return false;
    });
}

int TRun::Exec() {
    if (FDone) return ExitDone;
    // Merge edits are added first so that LimitLoad sees their sections, and LimitLoad comes
    // before Load so that the filter is in place while the file is read.
    if (FCommand == u"merge") AddMergeEdits();
    LimitLoad();
    Load();
    return FCommand == u"get" ? Get() : Edit();
}

int TRun::Get() {
    TIniEdits ini(FTree, *FSession.LayoutDocument());
    QStringList out;
    if (FArgs.size() == 2) {
        QString value;
        // Value gives the last set occurrence, so with a repeated section the later key wins.
        if (!ini.Value(FArgs[0], FArgs[1], value))
            throw TCliError{
                ExitNotFound,
                FileLabel() +
                    QStringLiteral(": no key '%1' in section '%2'").arg(FArgs[1], FArgs[0])};
        // One line, quoted for the form asked for.
        out << (FFormat == TFormat::Shell  ? ShellQuoted(value)
                : FFormat == TFormat::Json ? JsonString(value)
                                           : value);
    } else if (FArgs.size() == 1) {
        // An empty section name always passes HasSection, so "get FILE ''" prints the top keys, or
        // nothing when there are none.
        if (!ini.HasSection(FArgs[0]))
            throw TCliError{ExitNotFound,
                            FileLabel() + QStringLiteral(": no section '%1'").arg(FArgs[0])};
        const auto keys = ini.Keys(FArgs[0]);
        if (FFormat == TFormat::Json) {
            out << JsonObject(keys);
        } else {
            for (const auto& [key, value] : keys)
                out << (FFormat == TFormat::Shell ? ShellName(key) + u'=' + ShellQuoted(value)
                                                  : key + u'=' + value);
        }
    } else if (FFormat == TFormat::Json) {
        QStringList sections;
        const auto top = ini.Keys(QString());
        // The keys before the first section appear under the name "" only when there are any: {"":
        // {"a": "1"}, "S": {"b": "2"}}.
        if (!top.empty()) sections << QStringLiteral("\"\": ") + JsonObject(top);
        // SectionNames lists a repeated name once, and Keys reads through every section of that
        // name, so each name is a single JSON member.
        for (const QString& name : ini.SectionNames())
            sections << JsonString(name) + QStringLiteral(": ") + JsonObject(ini.Keys(name));
        out << QLatin1Char('{') + sections.join(QLatin1String(", ")) + QLatin1Char('}');
    } else {
        for (const QString& name : ini.SectionNames())
            out << (FFormat == TFormat::Shell ? ShellQuoted(name) : name);
    }
    QByteArray bytes;
    for (const QString& line : out)
        bytes += line.toUtf8() + '\n';
    WriteOut(bytes);
    return ExitDone;
}

void TRun::AddMergeEdits() {
    const QString input = FArgs.value(0, QStringLiteral("-"));
    QByteArray bytes;
    try {
        bytes = input == u"-" ? ReadStdin() : ReadFileBytes(input);
    } catch (const Exception& e) {
        throw TCliError{ExitFile, e.Message()};
    }
    TLxItemTree tree;
    TLxLayoutDocument document(&tree);
    // The input has a document of its own and no section filter, so every key of it is read.
    document.LoadFromBytes(bytes);
    TIniEdits source(tree, document);
    std::vector<TEdit> merged;
    const auto add = [&](const QString& Section) {
        for (const auto& [key, value] : source.Keys(Section))
            merged.push_back(TEdit{false, Section, key, value});
    };
    // Top keys come first, then the sections in their order of first appearance, each key once
    // with its last value.
    add(QString());
    for (const QString& name : source.SectionNames())
        add(name);
    // Put before the --set and --del edits, which are applied later and so win over the input.
    FEdits.insert(FEdits.begin(), merged.begin(), merged.end());
}

int TRun::Edit() {
    TLxLayoutDocument* document = FSession.LayoutDocument();
    TIniEdits ini(FTree, *document);
    // The edits are applied in order to one document, and nothing is written before the loop ends,
    // so a missing key or section throws with the file unchanged.
    for (const TEdit& e : FEdits) {
        if (e.Delete) {
            const bool found =
                e.Key.isEmpty() ? ini.DeleteSection(e.Section) : ini.DeleteKey(e.Section, e.Key);
            if (!found)
                throw TCliError{
                    ExitNotFound,
                    FileLabel() +
                        (e.Key.isEmpty()
                             ? QStringLiteral(": no section '%1'; not changed").arg(e.Section)
                             : QStringLiteral(": no key '%1' in section '%2'; not "
                                              "changed")
                                   .arg(e.Key, e.Section))};
        } else {
            // A value the file cannot hold (a line break without a form of
            // continuation lines) is refused with the file's name.
            TIniEdits::TSetResult result;
            try {
                result = ini.Set(e.Section, e.Key, e.Value, FExisting);
            } catch (const Exception& x) {
                // FileError throws, so result is never read uninitialised after a failed Set.
                FileError(x.Message());
            }
            if (result == TIniEdits::TSetResult::Missing)
                throw TCliError{ExitNotFound,
                                FileLabel() + QStringLiteral(": no key '%1' in section '%2'; "
                                                             "not changed")
                                                  .arg(e.Key, e.Section)};
        }
    }
    // Checked after all edits, so that one refusal covers them all.
    if (document->NeedsUtf8() && !FUtf8)
        FileError(QStringLiteral("ISO 8859-1 cannot hold the new text; not changed (--utf8 "
                                 "writes the file as UTF-8)"));
    // Set returns Unchanged for an equal value, so a run whose values are already set writes
    // nothing.
    const bool changed = document->Touched();
    if (FDryRun) {
        const QByteArray name = FFile.toLocal8Bit();
        // With nothing changed, both sides of the diff are the bytes as read.
        WriteOut(UnifiedDiff(FOldBytes, changed ? document->SaveToBytes() : FOldBytes, name, name));
        return ExitDone;
    }
    if (FFile == u"-") {
        // Standard input always gets an answer on stdout, the bytes as read when nothing changed.
        WriteOut(changed ? document->SaveToBytes() : FOldBytes);
        return ExitDone;
    }
    if (!changed) return ExitDone;
    // No one is there to answer, so the questions get fixed answers: a change on disk cancels,
    // which makes the outcome something other than Saved and ends the run with exit 3; UTF-8 and
    // large saves are accepted.
    TSaveQuestions ask;
    ask.DiskChanged = [](const QString&) { return TDiskAnswer::Cancel; };
    ask.SaveAsUtf8 = [](const QString&) { return true; };
    ask.LargeSave = [](const QString&, qint64, qint64) { return true; };
    TSaveOutcome outcome;
    try {
        outcome = FSession.Save(FSession.CurrentFile(), ask);
    } catch (const Exception& e) {
        throw TCliError{ExitFile, e.Message()};
    }
    if (outcome != TSaveOutcome::Saved)
        FileError(QStringLiteral("the file changed on disk while it was edited; not changed"));
    return ExitDone;
}

// Ends a run whose output is written: a failed write to stdout (a full
// disk behind a redirection, a closed pipe) is a failed run.
int Finish(int Code) {
    // fflush writes what is still buffered; ferror also catches a write that failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "brindle-ini: standard output: %s\n", std::strerror(errno));
        return ExitFile;
    }
    return Code;
}

} // namespace

namespace {
TRun* TheRun = nullptr;
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        // The run's tree is left to the end of the process, which frees it
        // at once, rather than taken apart item by item. It stays reachable
        // from TheRun, so that a leak checker does not count it.
        TheRun = new TRun(app.arguments());
        return Finish(TheRun->Exec());
    } catch (const TCliError& e) {
        // Flushes stdout before the message goes to stderr; when the flush fails, exit 3 replaces
        // the code of the error.
        const int code = Finish(e.Code);
        std::fprintf(stderr, "brindle-ini: %s\n", e.Message.toLocal8Bit().constData());
        return code;
    } catch (const Exception& e) {
        // The run fails with 3 either way, so Finish's result is not needed.
        Finish(ExitFile);
        std::fprintf(stderr, "brindle-ini: %s\n", e.Message().toLocal8Bit().constData());
        return ExitFile;
    }
}
