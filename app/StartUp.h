#pragma once
// What the program does at start with its command line: brindle-ini-editor
// [FILE] opens a window and loads FILE into it; --help and --version print
// and end the program.

#include <QString>
#include <QStringList>

#include <memory>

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

// The main window for a command line that does not end the program, shown,
// with its file loaded. A file that cannot be loaded is reported as Load
// reports it, and leaves the window empty.
std::unique_ptr<TfrmEditINI> OpenEditor(const TCommandLine& CommandLine);
