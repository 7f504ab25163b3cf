// Nothing in the file changes that the user did not change: Ctrl+S without
// changes, the questions a save asks (a file cut at a NUL, an encoding that
// cannot hold the text, the file changed on disk) and the modified mark of
// an edit taken back, through the window as a user meets them.
#include "app/MessageBar.h"
#include "tests/TempFiles.h"
#include "tests/app/WindowTestSupport.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

using namespace windowtest;

// A temporary folder for a test without a fixture.
class TTempFileFolder : protected TTempFiles {
public:
    QString Write(const char* Name, const QByteArray& Bytes) { return write(Name, Bytes); }
    static QByteArray Read(const QString& Path) { return read(Path); }
};

// A window with one file loaded, in either mode, whose save questions are
// recorded and answered as set.
class SaveQuestionsTest : public ::testing::TestWithParam<bool>, protected TTempFiles {
protected:
    TEditedWindow W;
    // The warning that a loaded text was cut at a NUL.
    TModalAnswerer Boxes;
    QStringList Asked;
    TDiskAnswer DiskAnswer = TDiskAnswer::Cancel;
    bool DropAnswer = false;
    bool Utf8Answer = false;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        W.Window.cbKeepLayout->setChecked(KeepLayout());
        W.Window.SaveQuestions.DiskChanged = [this](const QString& Name) {
            Asked << "disk " + Name;
            return DiskAnswer;
        };
        W.Window.SaveQuestions.DropCutTail = [this](const QString& Name, qint64 Bytes) {
            Asked << QStringLiteral("drop %1 %2").arg(Name).arg(Bytes);
            return DropAnswer;
        };
        W.Window.SaveQuestions.SaveAsUtf8 = [this](const QString& Encoding) {
            Asked << "utf-8 instead of " + Encoding;
            return Utf8Answer;
        };
    }
    bool KeepLayout() const { return GetParam(); }
    // Loads Bytes as settings.ini and shows the window.
    QString Load(const QByteArray& Bytes) {
        const QString file = write("settings.ini", Bytes);
        W.Window.LoadFile(file);
        W.ShowActive();
        return file;
    }
    void CtrlS() { W.Press(Qt::Key_S, Qt::ControlModifier); }
};

TEST_P(SaveQuestionsTest, CtrlSWithoutChangesLeavesTheFileAlone) {
    // Also a file whose text was cut at a NUL: a save would drop its tail.
    const QByteArray bytes("Name=Old\r\nb=\0binary tail\r\n", 26);
    const QString file = Load(bytes);
    const QDateTime before = QFileInfo(file).lastModified();
    W.FocusCell(1, 1);
    CtrlS();
    EXPECT_EQ(read(file), bytes);
    EXPECT_EQ(QFileInfo(file).lastModified(), before);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(W.Window.statusBar()->currentMessage(), "No changes to save.");
}

TEST_P(SaveQuestionsTest, AFileCutAtANulAsksBeforeItsTailIsDropped) {
    const QByteArray bytes("Name=Old\r\nb=\0binary tail\r\n", 26);
    const QString file = Load(bytes);
    EXPECT_EQ(W.Window.CutMark->isVisibleTo(&W.Window), !KeepLayout());
    W.TypeInto(1, 1, "New");
    CtrlS();
    if (KeepLayout()) {
        // The tail is kept: nothing to ask.
        EXPECT_TRUE(Asked.isEmpty());
        EXPECT_EQ(read(file), QByteArray("Name=New\r\nb=\0binary tail\r\n", 26));
        return;
    }
    EXPECT_EQ(Asked, QStringList{"drop settings.ini 14"});
    EXPECT_EQ(read(file), bytes) << "Cancel writes nothing";
    EXPECT_TRUE(W.Window.IsModified());
    DropAnswer = true;
    CtrlS();
    EXPECT_EQ(read(file), "Name=New\r\nb=\r\n");
    EXPECT_FALSE(W.Window.CutMark->isVisibleTo(&W.Window));
    EXPECT_EQ(Asked.size(), 2);
}

// A UTF-16 file whose last byte is not a whole character: the plain mode
// says so as it does for a NUL and asks before the save drops that byte;
// the layout-keeping mode writes it back.
TEST_P(SaveQuestionsTest, AnOddLastByteOfAUtf16FileIsReportedOrKept) {
    auto utf16 = [](const char16_t* Text) {
        const QString text = QString::fromUtf16(Text);
        return QByteArray("\xFF\xFE", 2) +
               QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const QByteArray bytes = utf16(u"Name=Old\r\n") + "X";
    const QString file = Load(bytes);
    ASSERT_EQ(Boxes.Boxes.size(), KeepLayout() ? 0 : 1);
    if (!KeepLayout()) {
        EXPECT_TRUE(Boxes.Boxes[0].contains("ends in a single byte at byte offset 22"))
            << Boxes.Boxes[0].toStdString();
        EXPECT_EQ(W.Window.CutMark->text(), "Odd last byte not loaded");
    }
    EXPECT_EQ(W.Window.CutMark->isVisibleTo(&W.Window), !KeepLayout());
    W.TypeInto(1, 1, "New");
    CtrlS();
    if (KeepLayout()) {
        EXPECT_TRUE(Asked.isEmpty());
        EXPECT_EQ(read(file), utf16(u"Name=New\r\n") + "X");
        return;
    }
    EXPECT_EQ(Asked, QStringList{"drop settings.ini 1"});
    EXPECT_EQ(read(file), bytes) << "Cancel writes nothing";
    DropAnswer = true;
    CtrlS();
    EXPECT_EQ(read(file), utf16(u"Name=New\r\n"));
}

// One line of ten thousand levels: the plain mode would write a line for
// every parent, each with its full name (about 100 MB from 20 KB), and asks
// first; the layout-keeping mode writes about the line it read.
TEST_P(SaveQuestionsTest, ASaveManyTimesLargerThanTheFileAsksFirst) {
    QByteArray deep;
    for (int i = 0; i < 10000; ++i)
        deep += i ? ".d" : "d";
    deep += "=1\r\n";
    const QString file = Load(deep);
    W.Window.SaveQuestions.LargeSave = [this](const QString& Name, qint64 Loaded, qint64 Saved) {
        Asked << QStringLiteral("large %1 %2 %3").arg(Name).arg(Loaded).arg(Saved > 64 << 20);
        return false;
    };
    W.TypeInto(1, 1, "x");
    CtrlS();
    if (KeepLayout()) {
        EXPECT_TRUE(Asked.isEmpty());
        EXPECT_LT(read(file).size(), 2 * deep.size());
        return;
    }
    EXPECT_EQ(Asked, QStringList{QStringLiteral("large settings.ini %1 1").arg(deep.size())});
    EXPECT_EQ(read(file), deep) << "Cancel writes nothing";
    EXPECT_TRUE(W.Window.IsModified());
}

TEST_P(SaveQuestionsTest, ACharacterTheEncodingCannotHoldAsksForUtf8) {
    const QByteArray latin1 = "Name=caf\xE9\r\nOther=\xE0 la carte\r\n";
    const QString file = Load(latin1);
    W.TypeInto(1, 1, "5 ");
    QTest::sendKeyEvent(QTest::Click, W.Grid()->InplaceEdit(), Qt::Key_unknown,
                        QString::fromUtf8("\xE2\x82\xAC"), Qt::NoModifier); // "€"
    ASSERT_EQ(W.NameItem()->Value(), QString::fromUtf8("5 \xE2\x82\xAC"));
    CtrlS();
    EXPECT_EQ(Asked, QStringList{"utf-8 instead of ISO 8859-1"});
    EXPECT_EQ(read(file), latin1) << "Cancel writes nothing";
    Utf8Answer = true;
    CtrlS();
    EXPECT_EQ(read(file), "Name=5 \xE2\x82\xAC\r\nOther=\xC3\xA0 la carte\r\n");
    EXPECT_FALSE(W.Window.IsModified());
}

TEST_P(SaveQuestionsTest, ASaveAsksWhenTheFileChangedOnDisk) {
    struct TCase {
        TDiskAnswer Answer;
        const char* What;
        QByteArray After;
        bool Modified;
    };
    const QByteArray theirs = "Name=Theirs\r\nAdded=1\r\n";
    const TCase cases[] = {
        {TDiskAnswer::Cancel, "cancel", theirs, true},
        {TDiskAnswer::Reload, "reload", theirs, false},
        {TDiskAnswer::Overwrite, "overwrite", "Name=Mine\r\n", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Asked.clear();
        DiskAnswer = c.Answer;
        const QString file = Load("Name=Old\r\n");
        W.TypeInto(1, 1, "Mine");
        write("settings.ini", theirs); // another program, while the editor has the file
        CtrlS();
        EXPECT_EQ(Asked, QStringList{"disk settings.ini"});
        EXPECT_EQ(read(file), c.After);
        EXPECT_EQ(W.Window.IsModified(), c.Modified);
        if (c.Answer == TDiskAnswer::Reload) {
            EXPECT_NE(W.Grid()->Items()->FindByPath("Added"), nullptr) << "their text loaded";
        }
    }
}

TEST_P(SaveQuestionsTest, AnEditTakenBackLeavesNoMark) {
    Load("Name=Old\r\n");
    // Typing, then Escape.
    W.TypeInto(1, 1, "New");
    ASSERT_TRUE(W.Window.IsModified());
    W.Press(Qt::Key_Escape);
    EXPECT_EQ(W.NameItem()->Value(), "Old");
    EXPECT_FALSE(W.Window.IsModified());
    EXPECT_EQ(W.Window.windowTitle(), QString("settings.ini - Brindle INI Editor"));
    // Typing back to what was there.
    W.TypeInto(1, 1, "Older");
    W.Press(Qt::Key_Backspace);
    W.Press(Qt::Key_Backspace);
    EXPECT_EQ(W.NameItem()->Value(), "Old");
    EXPECT_FALSE(W.Window.IsModified());
    W.Press(Qt::Key_Down);
    EXPECT_FALSE(W.Window.IsModified());
    EXPECT_TRUE(Asked.isEmpty());
}

// Keeping the layout, the rows of sections and of groups that only their
// keys' names make have no line for a value: their value cells take no
// typing, a key's still does.
TEST(LayoutValueCellsTest, SectionAndGroupValuesAreReadOnly) {
    TTempFileFolder folder;
    const QByteArray file = "[Journal]\n#Storage=auto\nnet.ipv4.x=1\nCompress=yes\n";
    const QString path = folder.Write("journald.conf", file);
    TEditedWindow w;
    w.Window.cbKeepLayout->setChecked(true);
    w.Window.LoadFile(path);
    w.Grid()->FullExpand();
    struct TCase {
        const char* Path;
        bool Editable;
    };
    const TCase cases[] = {
        {"[Journal]", false},           {"[Journal].net", false},     {"[Journal].net.ipv4", false},
        {"[Journal].net.ipv4.x", true}, {"[Journal].Compress", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        TLxItemProp* item = w.Grid()->Items()->FindByPath(c.Path);
        ASSERT_NE(item, nullptr);
        const QString before = item->Value();
        const int row = w.Grid()->IndexOfVisibleItem(item) + w.Grid()->FixedRows();
        w.FocusCell(1, row);
        w.Grid()->ShowEditor();
        QTest::keyClicks(QApplication::focusWidget(), "9");
        EXPECT_EQ(item->Value() != before, c.Editable);
    }
    w.Press(Qt::Key_Up);
    ASSERT_TRUE(w.Window.SaveCurrent());
    const QString x = w.Grid()->Items()->FindByPath("[Journal].net.ipv4.x")->Value();
    const QString compress = w.Grid()->Items()->FindByPath("[Journal].Compress")->Value();
    EXPECT_EQ(
        TTempFileFolder::Read(path),
        ("[Journal]\n#Storage=auto\nnet.ipv4.x=" + x + "\nCompress=" + compress + "\n").toUtf8());
}

// In the plain format, a bar below the grid says when a save would rewrite
// lines of the file, and offers to keep its layout.
TEST(LayoutNoticeTest, ShownForAFileThePlainSaveWouldRewrite) {
    struct TCase {
        const char* What;
        QByteArray File;
        bool Shown;
    };
    const TCase cases[] = {
        {"a comment", "; settings\r\nName=Old\r\n", true},
        {"a section", "[General]\r\nName=Old\r\n", true},
        {"a blank line", "Name=Old\r\n\r\nOther=1\r\n", true},
        {"a line without =", "Name=Old\r\nflag\r\n", true},
        {"LF line ends", "Name=Old\nOther=1\n", true},
        {"round trips", "Name=Old\r\nWindow=\r\nWindow.Width=800\r\n", false},
    };
    TTempFileFolder folder;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TEditedWindow w;
        const QString path = folder.Write("settings.ini", c.File);
        w.Window.LoadFile(path);
        w.ShowActive();
        EXPECT_EQ(w.Window.LayoutBar->isVisible(), c.Shown);
        if (!c.Shown) continue;
        const int gridBottom = w.Grid()->geometry().bottom();
        EXPECT_LT(gridBottom, w.Window.LayoutBar->geometry().top()) << "below the grid";
        w.Window.LayoutBar->Action->click();
        EXPECT_TRUE(w.Window.cbKeepLayout->isChecked());
        EXPECT_NE(w.Window.LayoutDocument(), nullptr);
        EXPECT_FALSE(w.Window.LayoutBar->isVisible());
        w.Window.cbKeepLayout->setChecked(false);
        EXPECT_TRUE(w.Window.LayoutBar->isVisible()) << "the plain format again";
        w.Window.LayoutBar->Dismiss->click();
        EXPECT_FALSE(w.Window.LayoutBar->isVisible());
        EXPECT_EQ(TTempFileFolder::Read(path), c.File) << "the bar writes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, SaveQuestionsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "KeepingTheLayout" : "ThroughTheLineView";
                         });

} // namespace
