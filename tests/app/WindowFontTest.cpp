// On a real X server, where font families resolve to real fonts: the names
// paint in the window's font, and a name cell being edited shows the font
// it is painted in.
#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The font the window system really uses for a requested font.
struct TRealFont {
    QString Family;
    int PixelSize;
    bool Bold;
    explicit TRealFont(const QFont& F) {
        const QFontInfo info(F);
        Family = info.family();
        PixelSize = info.pixelSize();
        Bold = info.bold();
    }
    bool operator==(const TRealFont&) const = default;
};

void PrintTo(const TRealFont& F, std::ostream* Os) {
    *Os << F.Family.toStdString() << ' ' << F.PixelSize << "px" << (F.Bold ? " bold" : "");
}

// Edits the name cell of each data row and compares the editor's font with
// the font the name is painted in (the item's font) and with Expected
// (bold for the rows in Bold).
void CheckNameCells(TLxItemListEditor* E, const QFont& Expected, const QStringList& Bold) {
    for (int row = E->FixedRows(); row < E->RowCount(); ++row) {
        TLxItemProp* item = E->ItemAtCell(0, row, true);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->Name().toStdString());
        E->FocusCell(0, row, true);
        E->ShowEditor();
        QCoreApplication::processEvents();
        ASSERT_TRUE(E->InplaceEdit() && E->InplaceEdit()->isVisible());
        const TRealFont painted(item->Font()->ToQFont());
        EXPECT_EQ(TRealFont(E->InplaceEdit()->font()), painted);
        QFont want = Expected;
        want.setBold(Bold.contains(item->Name()));
        EXPECT_EQ(painted, TRealFont(want));
    }
}

class WindowFontTest : public ::testing::Test, protected TTempFiles {
protected:
    windowtest::TCleanSettings clean;
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real X server";
        ASSERT_TRUE(dir.isValid());
    }
};

TEST_F(WindowFontTest, TheApplicationsNamesPaintAndEditInTheWindowsFont) {
    TfrmEditINI window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.LoadFile(write("fonts.ini", "[Section]\r\nKey=Value\r\nOther=1\r\n"));
    window.cbReadOnlyNames->setChecked(false); // names become editable
    TLxItemListEditor* editor = window.LxItemListEditor1;
    EXPECT_TRUE(editor->ParentFont());
    EXPECT_EQ(TRealFont(editor->Font()->ToQFont()), TRealFont(window.font()));
    CheckNameCells(editor, window.font(), {QStringLiteral("[Section]")});
}

TEST_F(WindowFontTest, AComponentInAWindowWithItsOwnFont) {
    QWidget window;
    QFont big(QStringLiteral("Serif"));
    big.setPointSize(17);
    window.setFont(big);
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new TLxItemListEditor(&window);
    layout->addWidget(editor);
    editor->SetPropertyOptions(TILEPropOptions{TILEPropOption::propEdit});
    editor->SetDefaultRowHeight(28);
    editor->Strings()->SetText(QStringLiteral("Alpha=1\r\nBeta=2\r\n"));
    window.resize(500, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CheckNameCells(editor, big, {});

    // A later font of the window reaches painted names and the editor alike.
    QFont other(QStringLiteral("Monospace"));
    other.setPointSize(13);
    window.setFont(other);
    CheckNameCells(editor, other, {});
}

} // namespace
