// Program start: the application object, the main window, the event loop.
#include "app/BrindleINIEditMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TfrmEditINI window;
    window.show();
    return app.exec();
}
