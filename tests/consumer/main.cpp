// Creates the component, loads a few lines through its line view and checks
// what the tree and the grid make of them. Exits 0 when all is as expected.
#include "itemlisteditor/LxHintWindow.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "platform/controls/Application.h"
#include "platform/runtime/Picture.h"

#include <cstdio>

// The item model's internals stay out of the installation: the name index,
// the path hint and the helpers its files share.
#if __has_include("itemlisteditor/model/LxNameIndex.h")
#error "the name index is installed"
#elif __has_include("itemlisteditor/model/LxItemPropsDetail.h")
#error "the helpers of the model's files are installed"
#elif __has_include("itemlisteditor/model/LxTreeWalk.h")
#error "the tree walks are installed"
#endif

namespace {

int failures = 0;

void Check(bool Ok, const char* What) {
    std::printf("%s: %s\n", Ok ? "ok" : "FAILED", What);
    if (!Ok) ++failures;
}

} // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TLxItemListEditor editor;
    editor.resize(400, 300);
    editor.show();

    editor.Strings()->SetText(
        QStringLiteral("[General]\r\nWindow.Width=800\r\nWindow.Height=600\r\n"));
    Check(editor.Items()->Count() == 2, "two top-level items");
    TLxItemProp* width = editor.Items()->FindByPath(QStringLiteral("Window.Width"));
    Check(width && width->Value() == QStringLiteral("800"), "Window.Width is 800");
    Check(editor.Strings()->ToStringList() ==
              QStringList({"[General]=", "Window=", "Window.Width=800", "Window.Height=600"}),
          "the line view gives the lines back");
    editor.FullExpand();
    Check(editor.VisibleItemCount() == 4, "four rows once expanded");
    Check(editor.GetCellText(1, 3) == QStringLiteral("800"), "the grid shows the value");
    Check(editor.HintWindow() != nullptr, "the hint window is there");
    Check(!editor.PlusGlyph()->Empty() && !editor.MinusGlyph()->Empty(),
          "the glyphs come from the component's own resources");

    TLxItemProp* port = editor.Items()->Add();
    port->SetName(QStringLiteral("Port"));
    port->SetOnValidate([](TObject*, TLxItemProp* Item, int) {
        if (Item->Value().toInt() <= 0) throw Exception(QStringLiteral("Port must be positive"));
    });
    port->SetValue(QStringLiteral("0"));
    bool refused = false;
    try {
        port->Validate();
    } catch (const Exception& E) {
        refused = ExceptionMessage(E) == QStringLiteral("Port must be positive");
    }
    Check(refused, "validation refuses a bad value with its message");

    return failures == 0 ? 0 : 1;
}
