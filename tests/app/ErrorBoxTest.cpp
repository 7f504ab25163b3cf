// Error and warning boxes of the program: titled with the application's
// title, the message shown exactly as raised, as plain text.
#include "app/BrindleINIEditMain.h"
#include "platform/controls/Application.h"
#include "platform/runtime/Exceptions.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each test builds the main window with clean settings and an answerer that records each message
// box instead of waiting for a click; boxes refers to that record.
class ErrorBoxTest : public ::testing::Test, protected TTempFiles {
protected:
    windowtest::TCleanSettings clean;
    TfrmEditINI window;
    windowtest::TModalAnswerer answerer;
    std::vector<windowtest::TModalAnswerer::TSeenBox>& boxes = answerer.SeenBoxes;

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
};

TEST_F(ErrorBoxTest, TheWindowGivesTheApplicationItsTitle) {
    // Nothing but the fixture's construction of the window comes before this check.
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Brindle INI Editor"));
}

TEST_F(ErrorBoxTest, TheDefaultErrorReportShowsTheMessageAsRaised) {
    struct TCase {
        const char* Name;
        std::function<void()> Raise;
        QString Text;
    } cases[] = {
        {"platform exception with markup",
         [] { throw EFOpenError(QStringLiteral("Cannot open file \"<b>a&b</b>.ini\"")); },
         QStringLiteral("Cannot open file \"<b>a&b</b>.ini\"")},
        {"no full stop added", [] { throw Exception(QStringLiteral("Value refused")); },
         QStringLiteral("Value refused")},
        {"spaces kept", [] { throw Exception(QStringLiteral("  two  lines\n")); },
         QStringLiteral("  two  lines\n")},
        {"standard exception", [] { throw std::runtime_error("<i>plain</i> failure"); },
         QStringLiteral("<i>plain</i> failure")},
    };
    // The list is cleared for each case, so exactly one box must come from that case alone; the
    // catch takes std::exception, so each case's exception must derive from it to reach
    // ShowException.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        boxes.clear();
        try {
            c.Raise();
        } catch (const std::exception& e) {
            TApplication::ShowException(e);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Title, QStringLiteral("Brindle INI Editor"));
        EXPECT_EQ(boxes[0].Text, c.Text);
        // Plain text, so markup and the ampersand in the messages show as written and are not
        // rendered.
        EXPECT_EQ(boxes[0].Format, Qt::PlainText);
        EXPECT_EQ(boxes[0].Icon, QMessageBox::Warning);
    }
}

TEST_F(ErrorBoxTest, TheCutTextWarningNamesTheFileAsItIs) {
    // The name holds markup; the content has a NUL at byte offset 7 of its 11 bytes ("a=1\r\n" is
    // 5, "b=" 2), so the load cuts the text and warns, naming the file exactly as written.
    const QString file = write("<b>cut<b>.ini", QByteArray("a=1\r\nb=\0x\r\n", 11));
    window.LoadFile(file);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, QStringLiteral("Brindle INI Editor"));
    EXPECT_TRUE(boxes[0].Text.startsWith(QStringLiteral("The file \"%1\"").arg(file)))
        << boxes[0].Text.toStdString();
    EXPECT_EQ(boxes[0].Format, Qt::PlainText);
}

} // namespace
