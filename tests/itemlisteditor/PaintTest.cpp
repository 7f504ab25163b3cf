// Cell painting, checked on the pixels of the rendered grid.
#include "ComponentTestUtil.h"

#include "platform/controls/InplaceEdit.h"
#include "platform/runtime/Picture.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace lxtest;
using enum TGridOption;

namespace {

// A window with the editor and a second control to take the focus away.
class PaintTest : public ::testing::Test {
protected:
    QWidget Window;
    TLxItemListEditor* E = new TLxItemListEditor(&Window);
    QLineEdit* Other = new QLineEdit(&Window);

    void SetUp() override {
        auto* L = new QVBoxLayout(&Window);
        L->setContentsMargins(0, 0, 0, 0);
        L->addWidget(E);
        L->addWidget(Other);
        // No in-place editor over the current cell.
        E->SetOptions(E->Options().Without(goEditing).Without(goAlwaysShowEditor));
        Window.resize(420, 320);
        Window.show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    QImage Shot() { return E->viewport()->grab().toImage(); }

    // Leftmost x (relative to the cell) of a pixel darker than the cell's
    // background; -1 when the cell holds no such pixel.
    int FirstInk(const QImage& Img, const QRect& Cell) {
        const int Bg = qGray(Img.pixel(Cell.right() - 1, Cell.bottom() - 1));
        for (int X = Cell.left(); X <= Cell.right(); ++X)
            for (int Y = Cell.top(); Y <= Cell.bottom(); ++Y)
                if (qGray(Img.pixel(X, Y)) < Bg - 60) return X - Cell.left();
        return -1;
    }

    // The darkest colour in a cell.
    QColor Darkest(const QImage& Img, const QRect& Cell) {
        QRgb Best = Img.pixel(Cell.topLeft());
        for (int X = Cell.left(); X <= Cell.right(); ++X)
            for (int Y = Cell.top(); Y <= Cell.bottom(); ++Y)
                if (qGray(Img.pixel(X, Y)) < qGray(Best)) Best = Img.pixel(X, Y);
        return QColor(Best);
    }
};

TEST_F(PaintTest, GlyphsSitAtTheLevelIndentCentredInTheRow) {
    AddPath(*E, QStringLiteral("A.B.C.D"));
    TLxItemProp* A = E->Items()->Items(0);
    A->SetExpanded(true);
    A->Items()->Items(0)->SetExpanded(true); // B; C stays collapsed
    ASSERT_EQ(VisibleNames(*E), QStringLiteral("A B C"));
    const QImage Img = Shot();
    struct Case {
        const char* Name;
        int Row, Level;
        bool Plus;
    } Cases[] = {{"level 0, expanded", 1, 0, false}, {"level 2, collapsed", 3, 2, true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QRect Cell = E->CellRect(0, C.Row);
        const int X0 = Cell.left() + C.Level * 11;
        const int Y0 = Cell.top() + (18 - 9) / 2;
        auto Black = [&](int DX, int DY) { return qGray(Img.pixel(X0 + DX, Y0 + DY)) < 64; };
        EXPECT_TRUE(Black(0, 0)) << "outline corner";
        EXPECT_TRUE(Black(8, 8)) << "outline corner";
        EXPECT_FALSE(Black(1, 1)) << "white inside";
        EXPECT_TRUE(Black(4, 4)) << "horizontal bar";
        EXPECT_EQ(Black(4, 2), C.Plus) << "vertical bar only in the plus sign";
        if (C.Level > 0) {
            EXPECT_FALSE(Black(-1, 4)) << "nothing left of the glyph";
        }
        EXPECT_FALSE(Black(0, -1)) << "nothing above the glyph";
        // The name starts one indent step after the glyph.
        const int Ink = FirstInk(Img, Cell.adjusted((C.Level + 1) * 11, 0, 0, 0));
        EXPECT_GE(Ink, 2);
        EXPECT_LE(Ink, 4);
    }
}

TEST_F(PaintTest, LeavesAreIndentedOneStepMoreThanTheirLevel) {
    AddPath(*E, QStringLiteral("Leaf"));
    TLxItemProp* P = AddPath(*E, QStringLiteral("P.child"))->ParentItem();
    P->SetExpanded(true);
    // A parent whose only child is hidden gets no glyph either.
    AddPath(*E, QStringLiteral("Q.hidden"))->SetVisible(false);
    struct Case {
        const char* Name;
        int Indent, Row, Expected;
    } Cases[] = {
        {"level 0", 11, 1, 13}, {"level 1", 11, 3, 24},         {"children all hidden", 11, 4, 13},
        {"indent 0", 0, 1, 2},  {"indent 0, level 1", 0, 3, 2},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        E->SetIndent(C.Indent);
        const QImage Img = Shot();
        const int Ink = FirstInk(Img, E->CellRect(0, C.Row));
        EXPECT_GE(Ink, C.Expected);
        EXPECT_LE(Ink, C.Expected + 2);
    }
}

TEST_F(PaintTest, DisabledItemsPaintNameAndValueGreyed) {
    E->Font()->SetSize(12); // strokes wide enough to show their full colour
    E->SetDefaultRowHeight(24);
    AddPath(*E, QStringLiteral("Enabled"), QStringLiteral("Value"));
    AddPath(*E, QStringLiteral("Disabled"), QStringLiteral("Value"))->SetEnabled(false);
    E->SetRow(1);
    const QImage Img = Shot();
    const QColor Grey = E->palette().color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_GT(qGray(Grey.rgb()), 60) << "the style greys disabled text";
    for (int Col : {0, 1}) {
        SCOPED_TRACE(Col);
        EXPECT_LT(qGray(Darkest(Img, E->CellRect(Col, 1)).rgb()), 40);
        if (Col == 1) continue; // the current cell of the enabled row may be highlighted
        const QColor Dark = Darkest(Img, E->CellRect(Col, 2));
        EXPECT_NEAR(qGray(Dark.rgb()), qGray(Grey.rgb()), 12);
    }
    const QColor DarkValue = Darkest(Img, E->CellRect(1, 2));
    EXPECT_NEAR(qGray(DarkValue.rgb()), qGray(Grey.rgb()), 12);
}

TEST_F(PaintTest, AValuesLineBreaksAreGreyedMarksOnItsOneLine) {
    E->Font()->SetSize(12); // strokes wide enough to show their full colour
    E->SetDefaultRowHeight(24);
    AddPath(*E, QStringLiteral("Other"), QStringLiteral("x"));
    AddPath(*E, QStringLiteral("Lines"), QStringLiteral("x\u2028y"));
    const QImage Img = Shot();
    const QColor Grey = E->palette().color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_GT(qGray(Grey.rgb()), 60) << "the style greys disabled text";
    const QRect Cell = E->CellRect(1, 2);
    // Between the parts, where a mark stands for the line break: ink in
    // the grey of disabled text; the parts themselves are black.
    const QFontMetrics M(E->ValueFont()->ToQFont());
    const int MarkLeft = Cell.left() + 2 + M.horizontalAdvance(QLatin1Char('x')) + 1;
    const QRect Mark(MarkLeft, Cell.top() + 1, M.horizontalAdvance(QStringLiteral(" \u21b5 ")) - 2,
                     Cell.height() - 2);
    EXPECT_NEAR(qGray(Darkest(Img, Mark).rgb()), qGray(Grey.rgb()), 12);
    EXPECT_LT(qGray(Darkest(Img, Cell).rgb()), 40);
    // The second part is drawn after the mark, on the same line.
    EXPECT_LT(qGray(Darkest(Img, QRect(Mark.right() + 1, Cell.top(), M.horizontalAdvance(u'y') + 2,
                                       Cell.height()))
                        .rgb()),
              40);
}

TEST_F(PaintTest, TitlesCategoriesAndValuesPaintInTheirFonts) {
    E->Font()->SetSize(12);
    E->SetDefaultRowHeight(24);
    E->TitleCaptionFont()->SetColor(TColor(QColor(200, 0, 0)));
    E->ValueFont()->SetColor(TColor(QColor(0, 0, 200)));
    TLxItemProp* Cat = E->Items()->AddCategory(QStringLiteral("Category"));
    Cat->Values()->SetText(QStringLiteral("v"));
    AddPath(*E, QStringLiteral("Item"), QStringLiteral("value"));
    E->SetRow(2);
    E->SetCol(0);
    const QImage Img = Shot();
    struct Case {
        const char* Name;
        int Col, Row;
        QColor Expected;
    } Cases[] = {
        {"title", 0, 0, QColor(200, 0, 0)},
        {"category name", 0, 1, QColor(128, 0, 128)},
        {"value", 1, 1, QColor(0, 0, 200)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Darkest(Img, E->CellRect(C.Col, C.Row)), C.Expected);
    }
}

TEST_F(PaintTest, HideSelectionClearsTheCurrentCellOnlyWithoutFocus) {
    AddPath(*E, QStringLiteral("A"), QStringLiteral("1"));
    E->SetOptions(E->Options().With(goDrawFocusSelected));
    // Without the focus the kept highlight is the palette's inactive one.
    QPalette Palette = E->palette();
    Palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 200));
    Palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(190, 190, 190));
    E->setPalette(Palette);
    const QColor Highlight(0, 0, 200);
    const QColor Inactive(190, 190, 190);
    const QColor Base = E->Color().ToQColor();
    struct Case {
        const char* Name;
        bool Focused, HideSelection;
        QColor Expected;
    } Cases[] = {
        {"focused, hidden selection", true, true, Highlight},
        {"unfocused, hidden selection", false, true, Base},
        {"unfocused, selection kept", false, false, Inactive},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Focused)
            E->setFocus();
        else
            Other->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(E->IsGridFocused(), C.Focused);
        E->SetHideSelection(C.HideSelection);
        const QImage Img = Shot();
        const QRect Cell = E->CellRect(1, 1);
        // A corner away from the text and the focus frame.
        EXPECT_EQ(QColor(Img.pixel(Cell.right() - 3, Cell.bottom() - 3)), C.Expected);
    }
}

// The in-place editor shown over the current cell follows the same rule
// with its selected text (all of a cell's text is selected when the program
// moves the current cell, the focus being elsewhere): highlighted with the
// focus; without it, plain under HideSelection, else in the inactive
// highlight.
TEST_F(PaintTest, TheEditorsSelectionFollowsHideSelection) {
    AddPath(*E, QStringLiteral("A"), QStringLiteral("1"));
    AddPath(*E, QStringLiteral("B"), QStringLiteral("2"));
    E->SetOptions(E->Options().With(goEditing).With(goAlwaysShowEditor));
    QPalette Palette = E->palette();
    Palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 200));
    Palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(190, 190, 190));
    E->setPalette(Palette);
    struct Case {
        const char* Name;
        bool Focused, HideSelection;
        QColor Expected; // invalid: the editor's own background
    } Cases[] = {
        {"focused, hidden selection", true, true, QColor(0, 0, 200)},
        {"unfocused, hidden selection", false, true, QColor()},
        {"unfocused, selection kept", false, false, QColor(190, 190, 190)},
        {"focused again", true, true, QColor(0, 0, 200)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        E->SetHideSelection(C.HideSelection);
        if (C.Focused)
            E->setFocus();
        else
            Other->setFocus();
        E->SetRow(E->Row() == 1 ? 2 : 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(E->IsGridFocused(), C.Focused);
        TInplaceEdit* Editor = E->InplaceEditor();
        ASSERT_TRUE(Editor && Editor->isVisible());
        ASSERT_TRUE(Editor->hasSelectedText());
        const QColor Shown = Editor->palette().color(QPalette::Active, QPalette::Highlight);
        EXPECT_EQ(Shown,
                  C.Expected.isValid() ? C.Expected : Editor->palette().color(QPalette::Base));
    }
}

TEST_F(PaintTest, DrawCellHandlerGetsTheIndentedRectOnlyWithDefaultDrawing) {
    AddPath(*E, QStringLiteral("P.child"))->ParentItem()->SetExpanded(true);
    QRect Got;
    E->OnDrawCell = [&](TObject*, int ACol, int ARow, const QRect& R, TGridDrawState) {
        if (ACol == 0 && ARow == 2) Got = R;
    };
    const QRect Cell = E->CellRect(0, 2);
    struct Case {
        bool DefaultDrawing;
        int Left;
        bool Ink;
    } Cases[] = {{true, Cell.left() + 22, true}, {false, Cell.left(), false}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.DefaultDrawing);
        E->SetDefaultDrawing(C.DefaultDrawing);
        Got = QRect();
        // Rendered over a plain colour: without default drawing nobody
        // fills the cell, so whatever shows is the editor's own drawing.
        QImage Img(E->viewport()->size(), QImage::Format_RGB32);
        Img.fill(Qt::white);
        E->viewport()->render(&Img, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_EQ(Got.left(), C.Left);
        EXPECT_EQ(Got.right(), Cell.right());
        if (!C.Ink) {
            EXPECT_EQ(FirstInk(Img, Cell), -1) << "the editor draws nothing itself";
        }
    }
}

// In a fixed name column the grid draws a raised edge around each cell
// after the editor's drawing; the boxes of level-0 items must stay whole.
TEST_F(PaintTest, GlyphsInAFixedNameColumnShowWhole) {
    for (TLxGridOrientation O :
         {TLxGridOrientation::goVertical, TLxGridOrientation::goHorizontal}) {
        SCOPED_TRACE(O == TLxGridOrientation::goVertical ? "vertical" : "horizontal");
        E->Items()->Clear();
        E->SetOrientation(O);
        const bool Vertical = O == TLxGridOrientation::goVertical;
        // B (collapsed), then A (expanded) and its child a.
        AddPath(*E, QStringLiteral("B.b"));
        AddPath(*E, QStringLiteral("A.a"))->ParentItem()->SetExpanded(true);
        E->SetLogical(TLxLogicalValue::lvFixedCols, 1);
        const QImage Img = Shot();
        const QColor Light = E->palette().color(QPalette::Light);
        for (const char* Name : {"A", "B"}) {
            SCOPED_TRACE(Name);
            const int Line = E->GetLogical(TLxLogicalValue::lvFixedRows) + (Name[0] == 'B' ? 0 : 1);
            const QRect Cell = Vertical ? E->CellRect(0, Line) : E->CellRect(Line, 0);
            ASSERT_TRUE(Cell.isValid());
            auto Black = [&](int X, int Y) { return qGray(Img.pixel(X, Y)) < 64; };
            // The box starts where the edge line ends, at the cell's centre height.
            const int X0 = Cell.left() + 1;
            const int Y0 = Cell.top() + (18 - 9) / 2;
            for (int I = 0; I < 9; ++I) {
                EXPECT_TRUE(Black(X0, Y0 + I)) << "left side, row " << I;
                EXPECT_TRUE(Black(X0 + 8, Y0 + I)) << "right side, row " << I;
                EXPECT_TRUE(Black(X0 + I, Y0)) << "top side, column " << I;
                EXPECT_TRUE(Black(X0 + I, Y0 + 8)) << "bottom side, column " << I;
            }
            EXPECT_FALSE(Black(X0 + 1, Y0 + 1)) << "white inside";
            EXPECT_TRUE(Black(X0 + 4, Y0 + 4)) << "horizontal bar";
            EXPECT_EQ(Black(X0 + 4, Y0 + 2), Name[0] == 'B') << "vertical bar of the plus";
            // The raised edge still runs along the left side (its last
            // pixel is the corner of the shaded bottom line).
            for (int Y = Cell.top(); Y < Cell.bottom(); ++Y)
                EXPECT_EQ(QColor(Img.pixel(Cell.left(), Y)), Light) << "edge at y " << Y;
        }
        E->SetLogical(TLxLogicalValue::lvFixedCols, 0);
    }
}

TEST_F(PaintTest, GlyphChangesRepaintWithTheNewPicture) {
    AddPath(*E, QStringLiteral("P.child"));
    QImage Red(9, 9, QImage::Format_RGB32);
    Red.fill(Qt::red);
    TPicture Pic;
    Pic.SetBitmap(Red);
    E->SetPlusGlyph(&Pic);
    EXPECT_EQ(E->PlusGlyph()->Bitmap().pixelColor(4, 4), QColor(Qt::red));
    const QRect Cell = E->CellRect(0, 1);
    EXPECT_EQ(Shot().pixelColor(Cell.left() + 4, Cell.top() + 4 + 4), QColor(Qt::red));
}

} // namespace
