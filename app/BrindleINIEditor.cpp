// Program start: the application object, the main window, the event loop.
// Any error that reaches the event loop is shown in a message box and the
// program goes on.
#include "app/BrindleINIEditMain.h"
#include "app/ProgramEnd.h"
#include "platform/controls/Application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TfrmEditINI window;
    window.show();
    const int result = app.exec();
    PrepareProgramEnd(window);
    return result;
}
