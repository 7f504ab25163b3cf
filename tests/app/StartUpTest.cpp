// Program start: the command line, and the window it opens with a file
// loaded, or empty with the load error reported.
#include "app/StartUp.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace windowtest;

TEST(CommandLineTest, HelpVersionAndUnusableLinesEndTheProgram) {
    struct TCase {
        QStringList Arguments;
        bool Ends;
        int ExitCode;
        QString Output; // the output starts with it
        QString Errors; // the error output contains it
        QString File;
    } cases[] = {
        {{}, false, 0, {}, {}, {}},
        {{"settings.ini"}, false, 0, {}, {}, "settings.ini"},
        {{"--help"}, true, 0, "Usage: ", {}, {}},
        {{"-h"}, true, 0, "Usage: ", {}, {}},
        {{"--version"}, true, 0, "brindle-ini-editor ", {}, {}},
        {{"-v"}, true, 0, "brindle-ini-editor ", {}, {}},
        // Help wins over what cannot be used.
        {{"--bogus", "--help"}, true, 0, "Usage: ", {}, {}},
        {{"--bogus"}, true, 1, {}, "bogus", {}},
        {{"a.ini", "b.ini"}, true, 1, {}, "Only one file", {}},
        // After "--" only file names.
        {{"--", "--help"}, false, 0, {}, {}, "--help"},
        {{"--", "-v"}, false, 0, {}, {}, "-v"},
        // The window system's options are not read as letters of ours
        // ("-reverse" holds a "v", "-stylesheet" an "h"); left over, they
        // are unknown (the application object takes them out first).
        {{"-reverse"}, true, 1, {}, "reverse", {}},
        {{"-stylesheet"}, true, 1, {}, "stylesheet", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TCommandLine line = ParseCommandLine(QStringList{"brindle-ini-editor"} + c.Arguments);
        EXPECT_EQ(line.Ends, c.Ends);
        EXPECT_EQ(line.ExitCode, c.ExitCode);
        EXPECT_TRUE(line.Output.startsWith(c.Output)) << line.Output.toStdString();
        EXPECT_EQ(line.Output.isEmpty(), c.Output.isEmpty());
        EXPECT_TRUE(line.Errors.contains(c.Errors)) << line.Errors.toStdString();
        EXPECT_EQ(line.Errors.isEmpty(), c.Errors.isEmpty());
        EXPECT_EQ(line.File, c.File);
    }
    // The help names the file argument and the options.
    const TCommandLine help = ParseCommandLine({"brindle-ini-editor", "--help"});
    for (const char* part : {"[options] [file]", "--help", "--version"})
        EXPECT_TRUE(help.Output.contains(part)) << part << '\n' << help.Output.toStdString();
}

TEST(CommandLineTest, OnlyWhatComesBeforeTheDoubleDashReachesTheWindowSystem) {
    struct TCase {
        QStringList Arguments;
        QStringList WindowSystem;
        QStringList Rest;
    } cases[] = {
        {{"p"}, {"p"}, {}},
        {{"p", "-platform", "x", "a.ini"}, {"p", "-platform", "x", "a.ini"}, {}},
        {{"p", "--", "-platform", "x"}, {"p"}, {"--", "-platform", "x"}},
        {{"p", "-reverse", "--", "--", "b"}, {"p", "-reverse"}, {"--", "--", "b"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        std::vector<QByteArray> bytes;
        for (const QString& a : c.Arguments)
            bytes.push_back(a.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        const TArgumentSplit split = SplitArguments(int(bytes.size()), argv.data());
        ASSERT_EQ(split.Argc, c.WindowSystem.size());
        ASSERT_EQ(split.WindowSystem.size(), c.WindowSystem.size() + 1);
        EXPECT_EQ(split.WindowSystem.back(), nullptr);
        for (int i = 0; i < split.Argc; ++i)
            EXPECT_EQ(QString::fromUtf8(split.WindowSystem[i]), c.WindowSystem[i]);
        EXPECT_EQ(split.Rest, c.Rest);
    }
}

// The whole program: Qt's options before "--" are Qt's, names after it are
// ours, and single-dash words of Qt's never end the program as help or
// version would.
TEST(CommandLineTest, TheProgramKeepsTheWindowSystemsOptionsApartFromFileNames) {
    struct TCase {
        QStringList Arguments;
        int ExitCode;
        const char* Errors; // the error output contains it
    } cases[] = {
        // Two file names after "--": the window system did not take them.
        {{"--", "-platform", "bogus"}, 1, "Only one file"},
        // Taken by the window system before "--", then two names too many.
        {{"-reverse", "-stylesheet", "none.qss", "a.ini", "b.ini"}, 1, "Only one file"},
        {{"-reverse", "--version"}, 0, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The program's own English, whatever languages the tests' user prefers.
        env.insert("LC_ALL", "C.UTF-8");
        env.remove("LANGUAGE");
        program.setProcessEnvironment(env);
        program.start(BRINDLE_EDITOR_PROGRAM, c.Arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.ExitCode) << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.Errors)) << errors.toStdString();
    }
}

class StartUpTest : public ::testing::Test, protected TTempFiles {
protected:
    void SetUp() override { Settings().clear(); }
    void TearDown() override { Settings().clear(); }
};

TEST_F(StartUpTest, TheFileOnTheCommandLineIsLoaded) {
    const QString file = write("settings.ini", "[General]\r\nKey=Value\r\n");
    TReportedErrors errors;
    const auto window = OpenEditor(ParseCommandLine({"brindle-ini-editor", file}));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->LxItemListEditor1->Strings()->ToStringList(),
              QStringList({"[General]=", "Key=Value"}));
    EXPECT_EQ(window->CurrentFile(), file);
    EXPECT_EQ(window->windowTitle(), QString("settings.ini - Brindle INI Editor"));
    EXPECT_FALSE(window->IsModified());
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

TEST_F(StartUpTest, AFileThatCannotBeLoadedIsReportedAndLeavesTheEditorEmpty) {
    struct TCase {
        const char* Name;
        QString File;
    } cases[] = {
        {"in a missing folder", path("missing/settings.ini")},
        {"a folder", dir.path()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReportedErrors errors;
        const auto window = OpenEditor(ParseCommandLine({"brindle-ini-editor", c.File}));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(errors.Messages.size(), 1);
        EXPECT_TRUE(errors.Messages[0].contains(c.File)) << errors.Messages[0].toStdString();
        EXPECT_EQ(window->LxItemListEditor1->Items()->Count(), 0);
        EXPECT_EQ(window->CurrentFile(), QString());
        EXPECT_EQ(window->windowTitle(), QString("Brindle INI Editor"));
        EXPECT_FALSE(window->IsModified());
    }
}

// A name that is not on disk yet starts a new file of that name, as text
// editors do: empty, unmodified, titled with the name, written by Ctrl+S.
TEST_F(StartUpTest, AFileThatDoesNotExistYetStartsANewFile) {
    const QString file = path("new.ini");
    TReportedErrors errors;
    const auto window = OpenEditor(ParseCommandLine({"brindle-ini-editor", file}));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    EXPECT_EQ(window->CurrentFile(), file);
    EXPECT_EQ(window->windowTitle(), QString("new.ini - Brindle INI Editor"));
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(window->LxItemListEditor1->Items()->Count(), 0);
    EXPECT_FALSE(QFile::exists(file)) << "nothing written before a save";
    EXPECT_TRUE(window->RecentFiles().isEmpty()) << "not a recent file before it is one";
    // Ctrl+S writes it, also without an edit.
    EXPECT_TRUE(window->SaveCurrent());
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(read(file), QByteArray());
    window->LxItemListEditor1->Strings()->Add("Key=Value");
    EXPECT_TRUE(window->SaveCurrent());
    EXPECT_EQ(read(file), "Key=Value\r\n");
    EXPECT_FALSE(window->IsModified());
}

// A file that may not be written says so in the title, and Ctrl+S offers to
// save it under another name instead of failing.
TEST_F(StartUpTest, AReadOnlyFileIsMarkedAndSavedUnderAnotherName) {
    const QString file = write("locked.ini", "Key=Value\r\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
    const auto window = OpenEditor(ParseCommandLine({"brindle-ini-editor", file}));
    EXPECT_EQ(window->windowTitle(), QString("locked.ini (read-only) - Brindle INI Editor"));
    UseWidgetDialogs(*window);
    {
        // Cancelled: nothing written.
        TModalAnswerer answerer;
        EXPECT_FALSE(window->SaveCurrent());
        EXPECT_EQ(answerer.FileDialogs, 1);
    }
    EXPECT_EQ(read(file), "Key=Value\r\n");
    const QString copy = path("copy.ini");
    EXPECT_TRUE(window->SaveFile(copy));
    EXPECT_EQ(read(copy), "Key=Value\r\n");
    EXPECT_EQ(window->windowTitle(), QString("copy.ini - Brindle INI Editor"));
}

} // namespace
