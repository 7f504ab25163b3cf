// On a real X server, where font families resolve to real fonts: the names
// paint in the window's font, and a name cell being edited shows the font
// it is painted in.
#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxInplaceEditList.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/TempFiles.h"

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
        const QFontInfo I(F);
        Family = I.family();
        PixelSize = I.pixelSize();
        Bold = I.bold();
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
    for (int Row = E->FixedRows(); Row < E->RowCount(); ++Row) {
        TLxItemProp* Item = E->ItemAtCell(0, Row, true);
        ASSERT_NE(Item, nullptr);
        SCOPED_TRACE(Item->Name().toStdString());
        E->FocusCell(0, Row, true);
        E->ShowEditor();
        QCoreApplication::processEvents();
        ASSERT_TRUE(E->InplaceEdit() && E->InplaceEdit()->isVisible());
        const TRealFont Painted(Item->Font()->ToQFont());
        EXPECT_EQ(TRealFont(E->InplaceEdit()->font()), Painted);
        QFont Want = Expected;
        Want.setBold(Bold.contains(Item->Name()));
        EXPECT_EQ(Painted, TRealFont(Want));
    }
}

class WindowFontTest : public ::testing::Test, protected TTempFiles {
protected:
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
    TLxItemListEditor* E = window.LxItemListEditor1;
    EXPECT_TRUE(E->ParentFont());
    EXPECT_EQ(TRealFont(E->Font()->ToQFont()), TRealFont(window.font()));
    CheckNameCells(E, window.font(), {QStringLiteral("[Section]")});
}

TEST_F(WindowFontTest, AComponentInAWindowWithItsOwnFont) {
    QWidget window;
    QFont big(QStringLiteral("Serif"));
    big.setPointSize(17);
    window.setFont(big);
    auto* layout = new QVBoxLayout(&window);
    auto* E = new TLxItemListEditor(&window);
    layout->addWidget(E);
    E->SetPropertyOptions(TILEPropOptions{TILEPropOption::propEdit});
    E->SetDefaultRowHeight(28);
    E->Strings()->SetText(QStringLiteral("Alpha=1\r\nBeta=2\r\n"));
    window.resize(500, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CheckNameCells(E, big, {});

    // A later font of the window reaches painted names and the editor alike.
    QFont other(QStringLiteral("Monospace"));
    other.setPointSize(13);
    window.setFont(other);
    CheckNameCells(E, other, {});
}

} // namespace
