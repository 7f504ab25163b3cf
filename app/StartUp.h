#pragma once
// What the program does at start with its command line: brindle-ini-editor
// [FILE] opens a window and loads FILE into it; --help and --version print
// and end the program.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TfrmEditINI;

struct TCommandLine {
    // True when the program ends at once with ExitCode (help, version, or a
    // command line that cannot be used).
    bool Ends = false;
    int ExitCode = 0;
    // Text for the standard output (help, version) and the error output.
    QString Output;
    QString Errors;
    // The file to load; empty for none.
    QString File;
};

// Arguments as QCoreApplication::arguments() gives them, the program first.
// Needs an application object, but no window system: help and version
// print without a display.
TCommandLine ParseCommandLine(const QStringList& Arguments);

// The program's arguments split at the first "--": what the window system
// may read (the program and the options before it) and what must reach the
// command line untouched (the names after it, with the "--" that makes them
// file names). The window system would otherwise take "-- -platform x" as
// its own option.
struct TArgumentSplit {
    // The arguments before "--", for the application object; points into
    // the program's argv, which outlives it. Argc is their number.
    std::vector<char*> WindowSystem;
    int Argc = 0;
    // "--" and the arguments after it, to be appended to what the
    // application object leaves of the arguments before it.
    QStringList Rest;
};
TArgumentSplit SplitArguments(int Argc, char** Argv);

// The main window for a command line that does not end the program, shown,
// with its file loaded. A file that cannot be loaded is reported as Load
// reports it, and leaves the window empty.
std::unique_ptr<TfrmEditINI> OpenEditor(const TCommandLine& CommandLine);
