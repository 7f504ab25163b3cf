// The program's end: once the event loop is over the main window hides and
// its grid leaves the item tree to the operating system rather than free
// it item by item.
#include "app/ProgramEnd.h"
#include "app/BrindleINIEditMain.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/app/WindowTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ProgramEndTest, TheWindowHidesAndItsTreeIsLeftToTheSystem) {
    const windowtest::TCleanSettings clean;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("end.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\r\nWindow.Width=800\r\nWindow.Height=600\r\n");
    }
    auto window = std::make_unique<TfrmEditINI>();
    window->show();
    window->LoadFile(path);
    TLxItemListEditor* grid = window->LxItemListEditor1;
    ASSERT_EQ(grid->AllItemCount(), 4);
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    for (int i = 0; i < grid->AllItemCount(); ++i)
        grid->AllItems(i)->SetOnValidate([token](TObject*, TLxItemProp*, int) {});
    token.reset();

    PrepareProgramEnd(*window);
    EXPECT_FALSE(window->isVisible());
    window.reset();
    EXPECT_FALSE(watch.expired());
}

} // namespace
