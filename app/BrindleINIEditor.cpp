// Program start: the application object, the main window, the event loop.
// Any error that reaches the event loop is shown in a message box and the
// program goes on.
#include "app/BrindleINIEditMain.h"
#include "platform/controls/Application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TfrmEditINI window;
    window.show();
    return app.exec();
}
