// brindle-ini as a whole process: the bytes it writes, what it prints and
// its exit codes, over small files of the kinds it meets.
#include "tests/TempFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What one run of the program leaves behind: its exit code, which stays -1 until a run fills it
// in, and the raw bytes of its standard output and standard error.
struct TResult {
    int Code = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs the program named by BRINDLE_INI_PROGRAM with Arguments. It writes Input to standard input
// and then closes the channel, so a command that reads "-" sees the end of its input rather than
// waiting for more. Input defaults to empty, so every other run gets an empty standard input at
// once. The EXPECTs record a failed start, a run over 30 seconds or a crash, but a result is still
// returned.
TResult RunIni(const QStringList& Arguments, const QByteArray& Input = QByteArray()) {
    QProcess process;
    process.start(QStringLiteral(BRINDLE_INI_PROGRAM), Arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(Input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    // A crash gives no meaningful exit code, so the checks on Code only hold after a normal exit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// One edit of a file: the arguments after the file's name, the file before,
// and the file after with the exit code.
struct TCase {
    // Names the case in failure output through SCOPED_TRACE.
    const char* What;
    // The file's exact bytes before the run, and After its exact bytes after it. Both are compared
    // byte for byte, so line ends, byte-order marks and encodings all count.
    QByteArray Before;
    // Check inserts the file's path at index 1, so options and positionals may come after the
    // file. For example {"set", "--existing", "Display", "Theme", "Dark"} runs as set FILE
    // --existing Display Theme Dark.
    QStringList Arguments; // {command, FILE placeholder omitted, ...}
    QByteArray After;
    // The expected exit code. In these tables 0 is success, 1 is a section or key that is not
    // there, and 3 is a value or file the edit cannot write.
    int Code;
};

// The fixture relies on TTempFiles for dir, write, read and path, all under one temporary folder.
class BrindleIniTest : public ::testing::Test, protected TTempFiles {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Runs Command FILE Rest on a file holding Before; checks the bytes and
    // the exit code, and that a failure says why in one line.
    void Check(const TCase& c) {
        // Each case writes case.ini afresh, so no case sees an earlier case's edit.
        SCOPED_TRACE(c.What);
        const QString file = write("case.ini", c.Before);
        QStringList args = c.Arguments;
        args.insert(1, file);
        const TResult r = RunIni(args);
        // On a mismatch the program's own message is printed with the failure.
        EXPECT_EQ(r.Code, c.Code) << r.Err.constData();
        EXPECT_EQ(read(file), c.After);
        // A success must be silent on standard error. A failure must give exactly one line,
        // prefixed with the program's name.
        if (c.Code == 0) {
            EXPECT_EQ(r.Err, QByteArray());
        } else {
            EXPECT_TRUE(r.Err.startsWith("brindle-ini: ")) << r.Err.constData();
            EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.constData();
        }
    }
};

// Text as UTF-16LE with its byte-order mark.
QByteArray Utf16(const char* Text) {
    // The text is converted from UTF-8 to UTF-16 code units and written after the FF FE mark, two
    // bytes per unit. For example "[a]" becomes 2 + 3 * 2 = 8 bytes.
    const QString text = QString::fromUtf8(Text);
    return QByteArray("\xff\xfe") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Holds a comment before each section, " = " with spaces in General and a bare '=' in Display, and
// a blank line. The cases that expect Basic unchanged check that nothing else is rewritten.
const QByteArray Basic =
    "; settings\n[General]\nName = Old\nPort = 1\n\n; display\n[Display]\nTheme=Light\n";

TEST_F(BrindleIniTest, Set) {
    // Set keeps each line's own form (spacing, separator, line ends, encoding, trailing comment).
    // A new key goes after the last key of the section's last occurrence, and a new section goes
    // at the end. A commented-out "#Key=" line is turned on in place, except under --existing. A
    // value with line breaks is written in the key's own continuation form, or refused with 3
    // where the file has none. A character the file's Latin-1 encoding cannot hold is refused with
    // 3, unless --utf8 is given.
    const TCase cases[] = {
        {"an existing key",
         Basic,
         {"set", "General", "Name", "New"},
         "; settings\n[General]\nName = New\nPort = 1\n\n; display\n[Display]\nTheme=Light\n",
         0},
        {"names compared without case",
         Basic,
         {"set", "general", "NAME", "New"},
         "; settings\n[General]\nName = New\nPort = 1\n\n; display\n[Display]\nTheme=Light\n",
         0},
        {"a new key after the section's last key",
         Basic,
         {"set", "General", "Mode", "fast"},
         "; settings\n[General]\nName = Old\nPort = 1\nMode=fast\n\n; "
         "display\n[Display]\nTheme=Light\n",
         0},
        {"a new section at the end",
         Basic,
         {"set", "Net", "Proxy", "none"},
         Basic + "[Net]\nProxy=none\n",
         0},
        {"a key before the first section",
         Basic,
         {"set", "", "Top", "1"},
         "; settings\nTop=1\n[General]\nName = Old\nPort = 1\n\n; "
         "display\n[Display]\nTheme=Light\n",
         0},
        {"the same value writes nothing new", Basic, {"set", "General", "Name", "Old"}, Basic, 0},
        {"--existing: a key that is there",
         Basic,
         {"set", "--existing", "Display", "Theme", "Dark"},
         "; settings\n[General]\nName = Old\nPort = 1\n\n; display\n[Display]\nTheme=Dark\n",
         0},
        {"--existing: no such key", Basic, {"set", "--existing", "Display", "Size", "9"}, Basic, 1},
        {"--existing: no such section",
         Basic,
         {"set", "--existing", "Net", "Proxy", "x"},
         Basic,
         1},
        {"a value that starts with a dash",
         Basic,
         {"set", "--", "General", "Port", "-1"},
         "; settings\n[General]\nName = Old\nPort = -1\n\n; display\n[Display]\nTheme=Light\n",
         0},
        {"a dotted key below a group",
         "[App]\nWindow.Left=1\nWindow.Top=2\n[B]\n",
         {"set", "App", "Window.Width", "3"},
         "[App]\nWindow.Left=1\nWindow.Top=2\nWindow.Width=3\n[B]\n",
         0},
        {"a dotted key that exists",
         "[App]\nWindow.Left=1\nWindow.Top=2\n",
         {"set", "App", "Window.Left", "5"},
         "[App]\nWindow.Left=5\nWindow.Top=2\n",
         0},
        {"a section name with a dot",
         "[node.js]\nx=1\n",
         {"set", "node.js", "x", "2"},
         "[node.js]\nx=2\n",
         0},
        {"a duplicate section: the later key wins and is set",
         "[A]\nx=1\n[B]\ny=2\n[A]\nx=3\n",
         {"set", "A", "x", "9"},
         "[A]\nx=1\n[B]\ny=2\n[A]\nx=9\n",
         0},
        {"a duplicate section: a key set in the first one",
         "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n",
         {"set", "A", "x", "9"},
         "[A]\nx=9\n[B]\ny=2\n[A]\nz=3\n",
         0},
        {"a duplicate section: a new key goes to the last one",
         "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n",
         {"set", "A", "w", "5"},
         "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\nw=5\n",
         0},
        {"a commented-out default is turned on in place",
         "[S]\n#Port=22\nOther=1\n",
         {"set", "S", "Port", "2222"},
         "[S]\nPort=2222\nOther=1\n",
         0},
        {"a commented-out default with its own value",
         "[S]\n# Port=22\nOther=1\n",
         {"set", "S", "Port", "22"},
         "[S]\nPort=22\nOther=1\n",
         0},
        {"--existing leaves a commented-out default alone",
         "[S]\n#Port=22\n",
         {"set", "--existing", "S", "Port", "1"},
         "[S]\n#Port=22\n",
         1},
        {"the comment after a value stays",
         "[db]\nport = 5432  ; default\n",
         {"set", "db", "port", "6000"},
         "[db]\nport = 6000  ; default\n",
         0},
        {"a key value file",
         "# sshd\nPort 22\nPermitRootLogin no\n",
         {"set", "", "Port", "2222"},
         "# sshd\nPort 2222\nPermitRootLogin no\n",
         0},
        {"a key value file: a new key",
         "# sshd\nPort 22\nPermitRootLogin no\n",
         {"set", "", "UseDNS", "no"},
         "# sshd\nPort 22\nPermitRootLogin no\nUseDNS no\n",
         0},
        {"a continued value: other keys",
         "[a]\nk = one \\\n  two\nn=1\n",
         {"set", "a", "n", "2"},
         "[a]\nk = one \\\n  two\nn=2\n",
         0},
        {"a value with line breaks: in the key's form",
         "[a]\nk = one \\\n  two\nn=1\n",
         {"set", "a", "k", "x\ny\nz"},
         "[a]\nk = x \\\n  y \\\n  z\nn=1\n",
         0},
        {"a value with line breaks where the file has no form: refused",
         "[a]\nk = 1\n",
         {"set", "a", "k", "x\n[y]"},
         "[a]\nk = 1\n",
         3},
        {"a value over backslash lines becomes one line",
         "[a]\nk = one \\\n  two\n",
         {"set", "a", "k", "2"},
         "[a]\nk = 2\n",
         0},
        {"a value over indented lines becomes one line",
         "[a]\nk = one\n    two\n    three\nn = 1\n",
         {"set", "a", "k", "2"},
         "[a]\nk = 2\nn = 1\n",
         0},
        {"a section named as its line spells it",
         Basic,
         {"set", "[Display]", "Theme", "Dark"},
         "; settings\n[General]\nName = Old\nPort = 1\n\n; display\n[Display]\nTheme=Dark\n",
         0},
        {"UTF-8 with a byte-order mark and CR LF",
         "\xef\xbb\xbf[a]\r\nk=1\r\n",
         {"set", "a", "n", "2"},
         "\xef\xbb\xbf[a]\r\nk=1\r\nn=2\r\n",
         0},
        {"UTF-16",
         Utf16("[a]\nk=1\n"),
         {"set", "a", "n", "\u20ac"},
         Utf16("[a]\nk=1\nn=\u20ac\n"),
         0},
        {"a colon file",
         "[s]\nname: a\n",
         {"set", "s", "other", "b"},
         "[s]\nname: a\nother: b\n",
         0},
        {"CR LF line ends",
         "[a]\r\nk=1\r\n\r\n[b]\r\n",
         {"set", "a", "n", "2"},
         "[a]\r\nk=1\r\nn=2\r\n\r\n[b]\r\n",
         0},
        {"no line end after the last line", "[a]\nk=1", {"set", "a", "k", "2"}, "[a]\nk=2", 0},
        {"no line end: a new key", "[a]\nk=1", {"set", "a", "n", "2"}, "[a]\nk=1\nn=2", 0},
        {"Latin-1",
         "[a]\nname=Jos\xe9\n",
         {"set", "a", "name", QString::fromUtf8("Zo\xc3\xab")},
         "[a]\nname=Zo\xeb\n",
         0},
        {"Latin-1 cannot hold the character",
         "[a]\nname=Jos\xe9\n",
         {"set", "a", "name", QString::fromUtf8("\xe2\x82\xac")},
         "[a]\nname=Jos\xe9\n",
         3},
        {"--utf8 writes it as UTF-8",
         "[a]\nname=Jos\xe9\n",
         {"set", "--utf8", "a", "name", QString::fromUtf8("\xe2\x82\xac")},
         "[a]\nname=\xe2\x82\xac\n",
         0},
        {"UTF-8",
         "[a]\nname=Jos\xc3\xa9\n",
         {"set", "a", "name", QString::fromUtf8("\xe2\x82\xac")},
         "[a]\nname=\xe2\x82\xac\n",
         0},
    };
    // Every case runs even after one fails, each under its own trace.
    for (const TCase& c : cases)
        Check(c);
}

TEST_F(BrindleIniTest, Delete) {
    // Delete removes a key from every occurrence of its section, including a value's continuation
    // lines. A section goes with all its occurrences, but the comments between it and the next
    // section stay. A commented-out setting does not count as a key, so deleting it gives 1.
    const TCase cases[] = {
        {"a key",
         Basic,
         {"del", "General", "Port"},
         "; settings\n[General]\nName = Old\n\n; display\n[Display]\nTheme=Light\n",
         0},
        {"a section: its comments before the next section stay",
         Basic,
         {"del", "General"},
         "; settings\n\n; display\n[Display]\nTheme=Light\n",
         0},
        {"the last section",
         Basic,
         {"del", "Display"},
         "; settings\n[General]\nName = Old\nPort = 1\n\n; display\n",
         0},
        {"a key in every occurrence of its section",
         "[A]\nx=1\n[B]\nx=2\n[A]\nx=3\n",
         {"del", "A", "x"},
         "[A]\n[B]\nx=2\n[A]\n",
         0},
        {"a section that occurs twice",
         "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n",
         {"del", "A"},
         "[B]\ny=2\n",
         0},
        {"a key before the first section",
         "top=1\n[A]\nx=1\n",
         {"del", "", "top"},
         "[A]\nx=1\n",
         0},
        {"a dotted key",
         "[App]\nWindow.Left=1\nWindow.Top=2\n",
         {"del", "App", "Window.Top"},
         "[App]\nWindow.Left=1\n",
         0},
        {"CR LF", "[a]\r\nk=1\r\nn=2\r\n", {"del", "a", "k"}, "[a]\r\nn=2\r\n", 0},
        {"a value over backslash lines takes its lines",
         "[a]\nk = one \\\n  two\nn=1\n",
         {"del", "a", "k"},
         "[a]\nn=1\n",
         0},
        {"a value over indented lines takes its lines",
         "[a]\nk = one\n    two\n\n[b]\n",
         {"del", "a", "k"},
         "[a]\n\n[b]\n",
         0},
        {"no such key", Basic, {"del", "General", "Size"}, Basic, 1},
        {"no such section", Basic, {"del", "Net"}, Basic, 1},
        {"a commented-out setting is no key",
         "[S]\n#Port=22\n",
         {"del", "S", "Port"},
         "[S]\n#Port=22\n",
         1},
    };
    for (const TCase& c : cases)
        Check(c);
}

// --set and --del add edits after the command's own, and all of them are written at once. As the
// third case shows, one edit that fails (exit 1) leaves the file byte for byte as it was, even
// though an earlier edit succeeded.
TEST_F(BrindleIniTest, SeveralEditsWriteTheFileOnce) {
    // In "only options" the command word del comes with no operands of its own, and the edits come
    // from the options alone, applied in order.
    const TCase cases[] = {
        {"set and delete",
         Basic,
         {"set", "General", "Name", "New", "--set", "Display", "Theme", "Dark", "--del", "General",
          "Port"},
         "; settings\n[General]\nName = New\n\n; display\n[Display]\nTheme=Dark\n",
         0},
        {"only options",
         Basic,
         {"del", "--del", "Display", "--set", "", "Top", "1"},
         "; settings\nTop=1\n[General]\nName = Old\nPort = 1\n\n; display\n",
         0},
        {"one edit that fails leaves the file as it was",
         Basic,
         {"set", "General", "Name", "New", "--del", "General", "Size"},
         Basic,
         1},
    };
    for (const TCase& c : cases)
        Check(c);
}

// Merge applies each key of the input file as a set. Keys before the first section go before
// [General], after the leading comment. Name is changed in place with its line's " = " form. The
// new section [Net] is appended at the end.
TEST_F(BrindleIniTest, Merge) {
    const QString file = write("target.ini", Basic);
    const QString input =
        write("input.ini", "top=1\n[General]\nName = Merged\n[Net]\nProxy=none\n");
    TResult r = RunIni({"merge", file, input});
    EXPECT_EQ(r.Code, 0) << r.Err.constData();
    EXPECT_EQ(read(file), "; settings\ntop=1\n[General]\nName = Merged\nPort = 1\n\n; "
                          "display\n[Display]\nTheme=Light\n[Net]\nProxy=none\n");
    // From standard input.
    r = RunIni({"merge", file}, "[Display]\nTheme=Dark\n");
    EXPECT_EQ(r.Code, 0) << r.Err.constData();
    EXPECT_TRUE(read(file).contains("Theme=Dark\n"));
}

// A value in the input that runs over indented lines is written in the target's backslash form. A
// target with no form for such values refuses it with 3 and stays unchanged.
TEST_F(BrindleIniTest, MergeValuesOverLines) {
    // The input's value over indented lines: its parts, line by line.
    const QString input = write("input.ini", "[s]\nk = one\n    two\n");
    const TCase cases[] = {
        {"into a value over backslash lines: in its form",
         "[s]\nk=1 \\\n  x\nj=2\n",
         {"merge", input},
         "[s]\nk=one \\\n  two\nj=2\n",
         0},
        {"into a file without values over lines: refused",
         "[s]\nk=1\n",
         {"merge", input},
         "[s]\nk=1\n",
         3},
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST_F(BrindleIniTest, Get) {
    // [General] occurs twice, so Port=2 from the later occurrence wins over "1 ; default".
    // "#Off=1" is a comment, not a key. The spaces around '=' and the trailing "; default" are not
    // part of a value.
    const QByteArray file = "top = 1\n[General]\nName = It's \"x\"\nPort = 1 ; default\n#Off=1\n"
                            "[Display]\nTheme=Light\nWin.Left=3\n[General]\nPort=2\n";
    const QString name = write("get.ini", file);
    // A value over lines: its parts joined by line feeds.
    const QString lines = write("lines.ini", "[Service]\nExecStart=/bin/demo \\\n  --verbose\n"
                                             "Type=simple\n");
    // The cases here compare standard output rather than the file's bytes.
    struct TGet {
        QStringList Arguments;
        QByteArray Out;
        int Code;
    };
    // Without a section, get lists section names only. Keys before the first section are read with
    // the section "". The sh format quotes values in single quotes, writes ' as '\'' and turns a
    // dot in a key into '_'. The json format escapes quotes and line breaks. An unknown format
    // gives 2. A value over several lines is printed with its parts joined by line feeds.
    const TGet cases[] = {
        {{"get", name}, "General\nDisplay\n", 0},
        {{"get", name, "General"}, "Name=It's \"x\"\nPort=2\n", 0},
        {{"get", name, ""}, "top=1\n", 0},
        {{"get", name, "General", "Port"}, "2\n", 0},
        {{"get", name, "Display", "Win.Left"}, "3\n", 0},
        {{"get", name, "General", "Off"}, "", 1},
        {{"get", name, "Net"}, "", 1},
        {{"get", name, "Net", "x"}, "", 1},
        {{"get", "--format", "sh", name, "General"}, "Name='It'\\''s \"x\"'\nPort='2'\n", 0},
        {{"get", "--format", "sh", name, "Display"}, "Theme='Light'\nWin_Left='3'\n", 0},
        {{"get", "--format", "json", name, "General", "Name"}, "\"It's \\\"x\\\"\"\n", 0},
        {{"get", "--format", "json", name},
         "{\"\": {\"top\": \"1\"}, \"General\": {\"Name\": \"It's \\\"x\\\"\", \"Port\": \"2\"}, "
         "\"Display\": {\"Theme\": \"Light\", \"Win.Left\": \"3\"}}\n",
         0},
        {{"get", "--format", "xml", name}, "", 2},
        {{"get", lines, "Service", "ExecStart"}, "/bin/demo\n--verbose\n", 0},
        {{"get", lines, "Service"}, "ExecStart=/bin/demo\n--verbose\nType=simple\n", 0},
        {{"get", "--format", "json", lines, "Service", "ExecStart"},
         "\"/bin/demo\\n--verbose\"\n",
         0},
    };
    for (const TGet& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TResult r = RunIni(c.Arguments);
        EXPECT_EQ(r.Code, c.Code) << r.Err.constData();
        EXPECT_EQ(r.Out, c.Out);
    }
    // None of the reads may have touched the file.
    EXPECT_EQ(read(name), file);
}

// "-" as the file reads standard input and writes the edited file to standard output, keeping CR
// LF. get prints values as UTF-8 without the CR, so the Latin-1 byte E9 comes out as C3 A9. A
// failed del prints nothing to standard output.
TEST_F(BrindleIniTest, StandardInputToStandardOutput) {
    TResult r = RunIni({"set", "-", "a", "k", "2"}, "; c\r\n[a]\r\nk=1\r\n");
    EXPECT_EQ(r.Code, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, "; c\r\n[a]\r\nk=2\r\n");
    r = RunIni({"get", "-", "a", "k"}, "[a]\nk=1\n");
    EXPECT_EQ(r.Out, "1\n");
    r = RunIni({"get", "-", "a", "k"}, "[a]\r\nk=Jos\xe9\r\n");
    EXPECT_EQ(r.Out, "Jos\xc3\xa9\n") << "printed as UTF-8, without the CR";
    r = RunIni({"del", "-", "a", "x"}, "[a]\nk=1\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "");
}

TEST_F(BrindleIniTest, DryRunPrintsADiffAndWritesNothing) {
    const QString file = write("dry.ini", Basic);
    TResult r = RunIni({"set", "--dry-run", file, "General", "Name", "New"});
    EXPECT_EQ(r.Code, 0) << r.Err.constData();
    const QByteArray header = "--- " + file.toLocal8Bit() + "\n+++ " + file.toLocal8Bit() + "\n";
    EXPECT_EQ(r.Out, header + "@@ -1,6 +1,6 @@\n ; settings\n"
                              " [General]\n-Name = Old\n+Name = New\n Port = 1\n \n ; display\n");
    EXPECT_EQ(read(file), Basic);

    r = RunIni({"set", "--dry-run", file, "Net", "a", "b"});
    EXPECT_EQ(r.Out, header + "@@ -6,3 +6,5 @@\n ; display\n [Display]\n Theme=Light\n"
                              "+[Net]\n+a=b\n");
    r = RunIni({"set", "--dry-run", file, "General", "Name", "Old"});
    EXPECT_EQ(r.Out, "") << "no change, no diff";

    // For a file without a final line end, both sides of the diff carry the "No newline at end of
    // file" marker.
    const QString open = write("open.ini", "[a]\nk=1");
    r = RunIni({"set", "--dry-run", open, "a", "k", "2"});
    const QByteArray openHeader =
        "--- " + open.toLocal8Bit() + "\n+++ " + open.toLocal8Bit() + "\n";
    EXPECT_EQ(r.Out, openHeader + "@@ -1,2 +1,2 @@\n [a]\n-k=1\n\\ No newline at end of file\n"
                                  "+k=2\n\\ No newline at end of file\n");
    EXPECT_EQ(read(open), "[a]\nk=1");
}

// The file gets a symbolic link, mode 0640 and a hard link. After the set, the mode is the same
// and the hard link reads the new bytes, so the save writes through the same file rather than
// replacing it with a new one.
TEST_F(BrindleIniTest, TheSaveKeepsTheFilesModeAndLinks) {
    const QString file = write("kept.ini", Basic);
    ASSERT_TRUE(QFile::link(file, path("other-name"))) << "a symbolic link";
    ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0640), 0);
    const QString hard = path("hard.ini");
    ASSERT_EQ(::link(file.toLocal8Bit().constData(), hard.toLocal8Bit().constData()), 0);
    const TResult r = RunIni({"set", file, "General", "Name", "New"});
    EXPECT_EQ(r.Code, 0) << r.Err.constData();
    struct stat st {};
    ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &st), 0);
    // The mask keeps the permission and special bits of st_mode and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(read(hard), read(file)) << "the hard link sees the change";
    EXPECT_TRUE(read(file).contains("Name = New"));
}

TEST_F(BrindleIniTest, BadInputLeavesTheFileAlone) {
    const QString file = write("file.ini", Basic);
    // The length is given explicitly because the bytes hold a NUL, which would end a C string
    // there.
    const QString binary = write("binary.ini", QByteArray("[a]\nk=1\n\0\x01\x02", 11));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    struct TBad {
        const char* What;
        QStringList Arguments;
        int Code;
        QByteArray Names; // in the message
    };
    // Usage errors give 2, and files that cannot be read or written give 3. Names is a piece of
    // text that the single error line must contain, such as the file's name or the offending
    // argument.
    const TBad cases[] = {
        {"a missing file", {"set", path("missing.ini"), "a", "k", "v"}, 3, "missing.ini"},
        {"a missing file to read", {"get", path("missing.ini")}, 3, "missing.ini"},
        {"a folder", {"set", path("folder"), "a", "k", "v"}, 3, "folder"},
        {"a binary file", {"set", binary, "a", "k", "v"}, 3, "binary.ini"},
        {"a missing merge input", {"merge", file, path("none.ini")}, 3, "none.ini"},
        {"no command", {}, 2, "command"},
        {"an unknown command", {"put", file}, 2, "put"},
        {"no file", {"set"}, 2, "FILE"},
        {"too few arguments", {"set", file, "General", "Name"}, 2, "SECTION KEY VALUE"},
        {"too many arguments", {"get", file, "a", "b", "c"}, 2, "get"},
        {"an unknown option", {"set", "--force", file, "a", "k", "v"}, 2, "force"},
        {"--set without its values", {"set", file, "--set", "a", "k"}, 2, "--set"},
        {"an empty key", {"set", file, "General", "", "v"}, 2, "KEY"},
        {"a value with a carriage return", {"set", file, "General", "Name", "a\r[x]"}, 2, "VALUE"},
        {"a value with a line break the file cannot hold",
         {"set", file, "General", "Name", "a\n[x]"},
         3,
         "file.ini"},
        {"a key with a line break", {"set", file, "General", "a\nb", "v"}, 2, "KEY"},
        {"a key with '='", {"set", file, "General", "a=b", "v"}, 2, "KEY"},
        {"a key that is a comment", {"set", file, "General", "#a", "v"}, 2, "KEY"},
        {"a key with an empty step", {"set", file, "General", "a..b", "v"}, 2, "a..b"},
        {"a section with ']'", {"set", file, "a]b", "k", "v"}, 2, "SECTION"},
        {"merge from standard input twice", {"merge", "-", "-"}, 2, "standard input"},
    };
    for (const TBad& c : cases) {
        SCOPED_TRACE(c.What);
        const TResult r = RunIni(c.Arguments);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Out, "");
        EXPECT_TRUE(r.Err.startsWith("brindle-ini: ")) << r.Err.constData();
        EXPECT_TRUE(r.Err.contains(c.Names)) << r.Err.constData();
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.constData();
    }
    // No bad run may change an existing file or create a missing one.
    EXPECT_EQ(read(file), Basic);
    EXPECT_EQ(read(binary), QByteArray("[a]\nk=1\n\0\x01\x02", 11));
    EXPECT_FALSE(QFileInfo::exists(path("missing.ini")));
}

TEST_F(BrindleIniTest, AnOutputThatCannotBeWrittenFails) {
    // Any write to /dev/full fails, so the program's output to standard output fails when it
    // flushes. Where the device is absent, the test is skipped.
    if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const QString file = write("file.ini", Basic);
    // One run prints values read from a file. The other writes an edited file read from standard
    // input. Both must report the failed output with 3.
    for (const QStringList& args :
         {QStringList{"get", file, "General"}, QStringList{"set", "-", "a", "k", "2"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        QProcess process;
        process.setStandardOutputFile("/dev/full");
        process.start(QStringLiteral(BRINDLE_INI_PROGRAM), args);
        ASSERT_TRUE(process.waitForStarted());
        // The input is written to both runs. Only the "-" run reads it.
        process.write("[a]\nk=1\n");
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 3);
        EXPECT_TRUE(process.readAllStandardError().startsWith("brindle-ini: standard output: "));
    }
}

// --help and --version need no file, succeed with 0, and print to standard output.
TEST_F(BrindleIniTest, HelpAndVersion) {
    TResult r = RunIni({"--help"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.startsWith("Usage: brindle-ini"));
    EXPECT_TRUE(r.Out.contains("--dry-run"));
    r = RunIni({"--version"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.startsWith("brindle-ini "));
}

// A set of a key that is there changes its line and no other, in every
// example file.
TEST_F(BrindleIniTest, SettingAKeyOfAnExampleChangesOneLine) {
    // The files come from the source tree's examples folder, so the test fails if that folder
    // holds no .ini file.
    const QDir examples(QStringLiteral(BRINDLE_SOURCE_DIR "/examples"));
    const QStringList files = examples.entryList({"*.ini"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile source(examples.filePath(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray original = source.readAll();
        const QString copy = write("example.ini", original);
        // The section names, and after the last line end "": the keys
        // before the first section.
        const QList<QByteArray> sections = RunIni({"get", copy}).Out.split('\n');
        for (QByteArray section : sections) {
            const QList<QByteArray> keys =
                RunIni({"get", copy, QString::fromUtf8(section)}).Out.split('\n');
            for (const QByteArray& line : keys) {
                if (line.isEmpty()) continue;
                // Each printed line is key=value, so the key is the text before the first '='.
                const QString key = QString::fromUtf8(line.left(line.indexOf('=')));
                SCOPED_TRACE((name + u' ' + QString::fromUtf8(section) + u' ' + key).toStdString());
                // The copy is rewritten before each set, so every set starts from the example's
                // original bytes.
                write("example.ini", original);
                const TResult r =
                    RunIni({"set", copy, QString::fromUtf8(section), key, "changed value"});
                ASSERT_EQ(r.Code, 0) << r.Err.constData();
                const QList<QByteArray> before = original.split('\n');
                const QList<QByteArray> after = read(copy).split('\n');
                // A set of an existing key may change one line's text but must not add or remove
                // lines.
                ASSERT_EQ(before.size(), after.size());
                int changed = 0;
                for (qsizetype i = 0; i < before.size(); ++i)
                    if (before[i] != after[i]) {
                        ++changed;
                        EXPECT_TRUE(after[i].contains("changed value")) << after[i].constData();
                    }
                EXPECT_EQ(changed, 1);
            }
        }
    }
}

} // namespace
