// A storm of user input on the main window: a seeded random sequence of key
// presses, clicks, double clicks and drags under every combination of the
// option check boxes and both orientations of the grid. Afterwards the
// program still runs, the editor's flat lists agree with its tree, and a
// save followed by a load gives back the same lines.
#include "app/BrindleINIEditMain.h"
#include "fuzz/ModelTargets.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "platform/controls/Application.h"
#include "tests/app/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <random>

namespace {

constexpr int StormEvents = 20000;
constexpr unsigned StormSeed = 20261216;

// Keys of the storm: navigation, editing commands and a few characters. Alt
// with L or S would open the file dialogs and is left out; so are "=" and
// the path delimiter, which a line cannot hold in a name.
struct TStormKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    char Text;
};
const TStormKey StormKeys[] = {
    {Qt::Key_Up, Qt::NoModifier, 0},
    {Qt::Key_Down, Qt::NoModifier, 0},
    {Qt::Key_Left, Qt::NoModifier, 0},
    {Qt::Key_Right, Qt::NoModifier, 0},
    {Qt::Key_Down, Qt::NoModifier, 0},
    {Qt::Key_Tab, Qt::NoModifier, 0},
    {Qt::Key_Backtab, Qt::ShiftModifier, 0},
    {Qt::Key_Home, Qt::NoModifier, 0},
    {Qt::Key_End, Qt::NoModifier, 0},
    {Qt::Key_PageUp, Qt::NoModifier, 0},
    {Qt::Key_PageDown, Qt::NoModifier, 0},
    {Qt::Key_Up, Qt::ControlModifier, 0},
    {Qt::Key_Down, Qt::ControlModifier, 0},
    {Qt::Key_Home, Qt::ControlModifier, 0},
    {Qt::Key_End, Qt::ControlModifier, 0},
    {Qt::Key_Down, Qt::ShiftModifier, 0},
    {Qt::Key_Return, Qt::NoModifier, 0},
    {Qt::Key_Return, Qt::ControlModifier, 0},
    {Qt::Key_Escape, Qt::NoModifier, 0},
    {Qt::Key_Insert, Qt::NoModifier, 0},
    {Qt::Key_Delete, Qt::ControlModifier, 0},
    {Qt::Key_Delete, Qt::NoModifier, 0},
    {Qt::Key_Backspace, Qt::NoModifier, 0},
    {Qt::Key_F2, Qt::NoModifier, 0},
    {Qt::Key_F4, Qt::NoModifier, 0},
    {Qt::Key_Down, Qt::AltModifier, 0},
    {Qt::Key_Up, Qt::AltModifier, 0},
    {Qt::Key_A, Qt::NoModifier, 'a'},
    {Qt::Key_B, Qt::ShiftModifier, 'B'},
    {Qt::Key_1, Qt::NoModifier, '1'},
    {Qt::Key_Space, Qt::NoModifier, ' '},
    {Qt::Key_BracketLeft, Qt::NoModifier, '['},
    {Qt::Key_BracketRight, Qt::NoModifier, ']'},
    {Qt::Key_A, Qt::ControlModifier, 0},
    {Qt::Key_Z, Qt::ControlModifier, 0},
    {Qt::Key_H, Qt::AltModifier, 0},
};

class StormTest : public ::testing::Test {
protected:
    windowtest::TCleanSettings clean;
    TfrmEditINI window;
    QTemporaryDir dir;
    std::mt19937 rng{StormSeed};
    int reports = 0;
    QStringList firstReports;
    int modals = 0;
    QStringList modalNames;
    QTimer modalCloser;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Errors are counted, never shown in a box that waits for a click.
        TApplication::OnException = [this](TObject*, const std::exception& E) {
            if (firstReports.size() < 10) firstReports << ExceptionMessage(E);
            ++reports;
        };
        // Input that leaves the file (a check box reached with Tab and
        // switched with Space, say) asks about unsaved changes: the storm
        // answers for the user, never with Save, which would write the
        // example file.
        window.AskSaveChanges = [this](const QString&) {
            return random(2) ? TSaveAnswer::Discard : TSaveAnswer::Cancel;
        };
        // Any other window that would wait for the user is closed and
        // counted.
        QObject::connect(&modalCloser, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++modals;
                if (modalNames.size() < 5) {
                    QString name = QString::fromLatin1(w->metaObject()->className()) + " \"" +
                                   w->windowTitle() + "\"";
                    if (auto* box = qobject_cast<QMessageBox*>(w)) name += ": " + box->text();
                    modalNames << name;
                }
                w->close();
            }
        });
        modalCloser.start(50);
        window.resize(700, 500);
        window.show();
        window.activateWindow();
        load();
    }
    void TearDown() override { TApplication::OnException = nullptr; }

    TLxItemListEditor* grid() { return window.LxItemListEditor1; }
    int random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void load() {
        const QString file = QStringLiteral(BRINDLE_SOURCE_DIR "/examples/hierarchical.ini");
        window.LoadFile(file);
    }
    QPoint somewhere(QWidget* w) { return QPoint(random(w->width()), random(w->height())); }

    // The widget under a point of the grid's viewport (the in-place editor
    // or its button when they are there), with the point in its terms.
    std::pair<QWidget*, QPoint> target(QPoint p) {
        QWidget* viewport = grid()->viewport();
        QWidget* w = viewport->childAt(p);
        if (!w) return {viewport, p};
        return {w, w->mapFrom(viewport, p)};
    }

    void stormStep() {
        const int kind = random(100);
        if (QWidget* popup = QApplication::activePopupWidget(); popup && kind < 10) {
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, somewhere(popup));
            return;
        }
        if (kind < 60) {
            const TStormKey& k = StormKeys[random(std::size(StormKeys))];
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !window.isAncestorOf(focus)) focus = grid();
            // Tab reaches the file buttons, whose dialogs are left out as
            // Alt+L and Alt+S are: their keys go to the grid.
            if (focus == window.Load || focus == window.Save || focus == window.RecentButton)
                focus = grid();
            if (QWidget* popup = QApplication::activePopupWidget()) focus = popup;
            if (k.Text)
                QTest::keyClick(focus, k.Text, k.Modifiers);
            else
                QTest::keyClick(focus, k.Key, k.Modifiers);
        } else if (kind < 78) {
            const auto [w, p] = target(somewhere(grid()->viewport()));
            const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                  Qt::ControlModifier};
            QTest::mouseClick(w, Qt::LeftButton, mods[random(3)], p);
        } else if (kind < 88) {
            const auto [w, p] = target(somewhere(grid()->viewport()));
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
        } else if (kind < 97) {
            // A drag across the grid, over column borders or out of it.
            QWidget* viewport = grid()->viewport();
            QPoint p = somewhere(viewport);
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, p);
            for (int i = 0, n = 1 + random(4); i < n; ++i) {
                p += QPoint(random(161) - 80, random(121) - 60);
                QTest::mouseMove(viewport, p);
            }
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, p);
        } else {
            // The scroll bars.
            QScrollBar* bars[] = {grid()->verticalScrollBar(), grid()->horizontalScrollBar()};
            QScrollBar* bar = bars[random(2)];
            if (bar->isVisible())
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, somewhere(bar));
        }
    }

    // Sets a check box and runs its handler, as a click does; an error the
    // handler raises is reported, as the program's event loop reports it.
    // (The handler is called here rather than from the box's signal: an
    // error thrown through Qt's signal code leaves a little of its memory
    // behind, which would hide real leaks.)
    void setBox(QCheckBox* Box, void (TfrmEditINI::*Handler)(), bool Checked) {
        if (Box->isChecked() == Checked) return;
        {
            const QSignalBlocker quiet(Box);
            Box->setChecked(Checked);
        }
        TApplication::Guard(nullptr, [&] { (window.*Handler)(); });
        ASSERT_EQ(Box->isChecked(), Checked);
    }

    static QStringList sortedLines(const QString& Text) {
        QStringList l = Text.split(QStringLiteral("\r\n"));
        l.sort();
        return l;
    }
};

TEST_F(StormTest, TwentyThousandInputsLeaveAWorkingEditor) {
    const std::pair<QCheckBox*, void (TfrmEditINI::*)()> boxes[] = {
        {window.cbPathDelimiter, &TfrmEditINI::cbPathDelimiterClick},
        {window.cbReadOnlyNames, &TfrmEditINI::cbReadOnlyNamesClick},
        {window.cbAddDeleteRows, &TfrmEditINI::cbAddDeleteRowsClick},
        {window.cbDisplayTitles, &TfrmEditINI::cbDisplayTitlesClick}};
    const QString loaded = grid()->Strings()->Text();
    const int configs = 2 * 16;
    int sent = 0;
    for (int config = 0; config < configs; ++config) {
        SCOPED_TRACE("configuration " + std::to_string(config));
        grid()->SetOrientation(config < 16 ? TLxGridOrientation::goVertical
                                           : TLxGridOrientation::goHorizontal);
        for (int b = 0; b < 4; ++b)
            setBox(boxes[b].first, boxes[b].second, (config >> b) & 1);
        // An emptied tree is filled again, split at the delimiter as it was first.
        if (grid()->Items()->Count() == 0 && window.cbPathDelimiter->isChecked()) load();
        grid()->setFocus();
        const int steps = StormEvents / configs + (config < StormEvents % configs ? 1 : 0);
        for (int i = 0; i < steps; ++i, ++sent) {
            stormStep();
            if (i % 40 == 0) QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(BrindleFuzz::CheckFlatLists(*grid(), grid()->Strings()), "");
    }
    EXPECT_EQ(sent, StormEvents);
    EXPECT_EQ(modals, 0) << "a window waited for the user: "
                         << modalNames.join(QStringLiteral(", ")).toStdString();
    // The storm reached the tree: it is no longer what was loaded.
    EXPECT_NE(grid()->Strings()->Text(), loaded);
    std::cout << "storm: " << grid()->AllItemCount() << " items at the end, " << reports
              << " errors reported";
    for (const QString& m : firstReports)
        std::cout << "\n  " << m.toStdString();
    std::cout << std::endl;

    // Still running: the window answers and paints.
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.grab().isNull());

    // Save, then load: the same lines come back (siblings that share a name
    // may gather their children under the first of them).
    setBox(window.cbPathDelimiter, &TfrmEditINI::cbPathDelimiterClick, true);
    const QString before = grid()->Strings()->Text();
    const QString file = dir.filePath("storm.ini");
    window.SaveFile(file);
    window.LoadFile(file);
    EXPECT_EQ(sortedLines(grid()->Strings()->Text()), sortedLines(before));
    EXPECT_EQ(BrindleFuzz::CheckFlatLists(*grid(), grid()->Strings()), "");
}

} // namespace
