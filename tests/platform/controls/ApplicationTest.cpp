// Errors raised inside event handlers reach the application's error report
// and never leave Qt's event processing.
#include "GridTestSupport.h"

#include "platform/controls/Application.h"
#include "platform/runtime/Exceptions.h"

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
using enum TGridOption;

// Replaces the error report for one test and restores it afterwards.
struct TReportCapture {
    // One report as the handler received it: the sender and the exception's message text.
    struct TReport {
        TObject* Sender;
        QString Message;
    };
    std::vector<TReport> Reports;
    // Saved is initialised before the constructor body runs, so it already holds the previous
    // handler when the capturing one replaces it.
    TExceptionEvent Saved = TApplication::OnException;
    TReportCapture() {
        // The handler captures this; the destructor puts Saved back so no report can reach a
        // destroyed capture.
        TApplication::OnException = [this](TObject* Sender, const std::exception& E) {
            Reports.push_back({Sender, ExceptionMessage(E)});
        };
    }
    ~TReportCapture() { TApplication::OnException = Saved; }
};

// Capture is declared before Host, so it is built first and destroyed last: reports raised while
// the grid is set up or torn down still land in it.
struct ApplicationErrorTest : ::testing::Test {
    TReportCapture Capture;
    TGridHost Host;
    TTestGrid& G = *Host.Grid;
};

TEST_F(ApplicationErrorTest, ExceptionInAKeyHandlerIsReportedAndGoesNoFurther) {
    struct {
        const char* Name;
        std::function<void()> Raise;
        QString Message;
    } cases[] = {
        {"platform exception", [] { throw EListError::IndexError(7); },
         "List index out of bounds (7)"},
        {"standard exception", [] { throw std::runtime_error("plain failure"); }, "plain failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Capture.Reports.clear();
        // The hook throws before the grid acts on Down, so each case expects exactly one report
        // and no change of row.
        G.BeforeKeyDown = [&](int& Key, TShiftState) {
            if (Key == Qt::Key_Down) c.Raise();
        };
        const int row = G.Row();
        Host.Key(Qt::Key_Down);
        ASSERT_EQ(Capture.Reports.size(), 1u);
        EXPECT_EQ(Capture.Reports[0].Message, c.Message);
        EXPECT_EQ(Capture.Reports[0].Sender, &G);
        EXPECT_EQ(G.Row(), row) << "the failed key does nothing";
    }
    // With the hook cleared, Down moves the current cell to row 2, showing the earlier throws left
    // the grid usable.
    G.BeforeKeyDown = nullptr;
    Host.Key(Qt::Key_Down);
    EXPECT_EQ(G.Row(), 2) << "the grid goes on working";
}

TEST_F(ApplicationErrorTest, ExceptionWhileTheEditorStoresItsTextIsReported) {
    // goAlwaysShowEditor keeps the in-place editor open, so the typed keys go into it and the text
    // it stores passes through OnSetEditText.
    G.SetOptions(G.Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    G.OnSetEditText = [](TObject*, int, int, const QString& Value) {
        if (Value == "bad") throw Exception("refused: " + Value);
    };
    // Only the full text "bad" throws, so the three keys give one report, and its sender is the
    // editor rather than the grid.
    QTest::keyClicks(Host.KeyTarget(), "bad");
    ASSERT_EQ(Capture.Reports.size(), 1u);
    EXPECT_EQ(Capture.Reports[0].Message, "refused: bad");
    EXPECT_EQ(Capture.Reports[0].Sender, G.InplaceEditor());

    // Leaving the cell hands the text back again; the refusal keeps the
    // cursor on the cell.
    Host.Key(Qt::Key_Down);
    EXPECT_EQ(Capture.Reports.size(), 2u);
    EXPECT_EQ(G.Row(), 1);
    EXPECT_TRUE(G.InplaceEditor()->isVisible());
}

TEST_F(ApplicationErrorTest, ExceptionInAMouseHandlerIsReported) {
    G.OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw EInvalidOperation("no clicking");
    };
    QTest::mouseClick(G.viewport(), Qt::LeftButton, {}, Host.CellCenter(2, 2));
    ASSERT_EQ(Capture.Reports.size(), 1u);
    EXPECT_EQ(Capture.Reports[0].Message, "no clicking");
}

// Guard returns true when the callable returns and false when it throws; a thrown non-exception
// value such as 42 is still reported, and a null sender is accepted.
TEST(ApplicationGuardTest, GuardReportsAndTellsWhetherTheHandlerFailed) {
    TReportCapture capture;
    TObject sender;
    EXPECT_TRUE(TApplication::Guard(&sender, [] {}));
    EXPECT_FALSE(TApplication::Guard(&sender, [] { throw EConvertError("cannot convert"); }));
    EXPECT_FALSE(TApplication::Guard(nullptr, [] { throw 42; }));
    ASSERT_EQ(capture.Reports.size(), 2u);
    EXPECT_EQ(capture.Reports[0].Sender, &sender);
    EXPECT_EQ(capture.Reports[0].Message, "cannot convert");
    EXPECT_FALSE(capture.Reports[1].Message.isEmpty()) << "unknown errors get a generic text";
}

TEST(ApplicationGuardTest, AFailingReportDoesNotEscapeEither) {
    // No TReportCapture here, so the handler is saved and restored by hand; a failed EXPECT does
    // not return, so the restore still runs.
    TExceptionEvent saved = TApplication::OnException;
    TApplication::OnException = [](TObject*, const std::exception&) {
        throw std::runtime_error("report failed");
    };
    EXPECT_NO_THROW(TApplication::Guard(nullptr, [] { throw Exception("first"); }));
    TApplication::OnException = saved;
}

// The default report: a warning box titled with the application's display
// name, its text the message exactly as raised and never read as markup.
TEST(ApplicationReportTest, DefaultReportShowsThePlainMessageUnderTheApplicationsTitle) {
    const QString savedName = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("Report Title"));
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    // ShowException blocks in the box's own event loop; this timer keeps firing there, reads the
    // box's title, text and format and accepts it so that ShowException returns.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            box->accept();
        }
    });
    answer.start(10);
    // The markup and the trailing space make any reformatting visible: the box must keep the text
    // exactly and show it as plain text.
    const QString message = QStringLiteral("<b>bold?</b> no full stop ");
    TApplication::ShowException(Exception(message));
    EXPECT_EQ(title, QStringLiteral("Report Title"));
    EXPECT_EQ(text, message);
    EXPECT_EQ(format, Qt::PlainText);
    // The display name is process-wide, so it is put back for later tests.
    QApplication::setApplicationDisplayName(savedName);
}
} // namespace
