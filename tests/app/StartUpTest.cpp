// Program start: the command line, and the window it opens with a file
// loaded, or empty with the load error reported.
#include "app/StartUp.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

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
        {"missing", path("missing.ini")},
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

} // namespace
