// A value longer than the cell editor's default limit, in the main window:
// the cursor passes over it and the file stays as it was, in both formats;
// a save after an edit elsewhere writes it whole.
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QCheckBox>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

using namespace windowtest;

// 40,000 characters of words and blanks, ending in a letter.
QByteArray LongValue() {
    QByteArray s;
    for (int i = 0; s.size() < 40000; ++i)
        s += "word" + QByteArray::number(i) + ' ';
    s.truncate(40000);
    s.back() = 'z';
    return s;
}

const QByteArray Value = LongValue();
const QByteArray File = "Name=Old\r\nLong=" + Value + "\r\nOther=x\r\n";

struct TLongCase {
    const char* What;
    bool KeepLayout;
    bool EditOther; // "x" typed over with "y" before the save
};

void PrintTo(const TLongCase& C, std::ostream* Os) {
    *Os << C.What;
}

class LongValueTest : public ::testing::TestWithParam<TLongCase>, protected TTempFiles {};

TEST_P(LongValueTest, PassingOverItChangesNothing) {
    const TLongCase& c = GetParam();
    const QString file = write("long.ini", File);
    TEditedWindow w;
    TModalAnswerer answerer;
    w.Window.cbKeepLayout->setChecked(c.KeepLayout);
    w.Window.LoadFile(file);
    TLxItemProp* item = w.Grid()->Items()->FindByPath("Long");
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Value().size(), 40000);
    const int row = w.Grid()->FixedRows() + item->RowIndex();

    w.FocusCell(1, row - 1);
    w.Press(Qt::Key_Down);
    ASSERT_EQ(w.Grid()->Row(), row);
    ASSERT_TRUE(w.Grid()->InplaceEdit()->isVisible());
    w.Press(Qt::Key_Down);
    ASSERT_EQ(w.Grid()->Row(), row + 1);
    EXPECT_EQ(item->Value(), QString::fromLatin1(Value));
    EXPECT_FALSE(w.Window.IsModified());
    EXPECT_EQ(w.Window.windowTitle(), QString("long.ini - Brindle INI Editor"));

    QByteArray expected = File;
    if (c.EditOther) {
        w.TypeInto(1, row + 1, "y");
        expected.replace("Other=x", "Other=y");
    }
    w.Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(file), expected);
    EXPECT_EQ(w.Window.windowTitle(), QString("long.ini - Brindle INI Editor"));
    if (!c.EditOther) {
        EXPECT_EQ(w.Window.statusBar()->currentMessage(), QString("No changes to save."));
    }
    EXPECT_TRUE(answerer.Boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, LongValueTest,
                         ::testing::Values(TLongCase{"LineView", false, false},
                                           TLongCase{"LineViewEditElsewhere", false, true},
                                           TLongCase{"KeepLayout", true, false},
                                           TLongCase{"KeepLayoutEditElsewhere", true, true}),
                         [](const ::testing::TestParamInfo<TLongCase>& Info) {
                             return Info.param.What;
                         });

} // namespace
