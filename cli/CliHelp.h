/*
 * Keeps the usage line apart from the rest so that Parse can print them as CliUsage, a line feed
 * and CliHelp, in that order, to standard output for -h or --help. The statements in CliHelp must
 * stay true of the code they describe: the exit numbers are TExitCode's values, the option names
 * are the ones Parse takes out or gives to QCommandLineParser, and the rules on SECTION '' and
 * repeated section names are kept by TIniEdits.
 */
#pragma once
// The help text of brindle-ini: printed by --help, and the source of its
// manual page.

inline const char* const CliUsage =
    "Usage: brindle-ini [options] COMMAND FILE [ARGUMENTS]\n";

// Ends with a line feed and holds no format markers, so it can be written out as it stands with no
// argument filled in.
inline const char* const CliHelp =
    "Reads and changes INI files from scripts. Every line that is not asked\n"
    "to change is written back byte for byte: comments, blank lines, spacing,\n"
    "line ends and the file's encoding stay.\n"
    "\n"
    "Commands:\n"
    "  get FILE                     print the section names, one a line\n"
    "  get FILE SECTION             print the keys of SECTION as key=value lines\n"
    "  get FILE SECTION KEY         print the value of KEY\n"
    "  set FILE SECTION KEY VALUE   set KEY (added after the section's last key;\n"
    "                               the section is added at the end when missing;\n"
    "                               a commented-out default of KEY is turned on)\n"
    "  del FILE SECTION [KEY]       delete KEY, or SECTION with its keys\n"
    "  merge FILE [INPUT|-]         set every key of the INI text INPUT\n"
    "                               (standard input when left out or -)\n"
    "\n"
    "SECTION '' names the keys before the first section. KEY may be a dotted\n"
    "path (a.b) as the editor shows it. FILE - reads standard input and\n"
    "writes the result to standard output. A section name that occurs more\n"
    "than once is read as one section whose later keys win.\n"
    "\n"
    "Options:\n"
    "  --set SECTION KEY VALUE      one more key to set (set, del, merge)\n"
    "  --del SECTION [KEY]          one more key or section to delete\n"
    "  --existing                   set: fail when the key does not exist\n"
    "  --format lines|sh|json       get: the output's form (default: lines)\n"
    "  --dry-run                    print a unified diff instead of writing\n"
    "  --utf8                       write the file as UTF-8 when its encoding\n"
    "                               cannot hold the new text\n"
    "  -h, --help                   print this help\n"
    "  -v, --version                print the version\n"
    "  --                           every argument after it is no option\n"
    "\n"
    "All edits of one call are written at once, through a safe replace of the\n"
    "file that keeps its owner, mode, extended attributes and hard links.\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the key or section was not found (get, del, set --existing)\n"
    "  2  bad usage\n"
    "  3  the file cannot be read or written\n";
