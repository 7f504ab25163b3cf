// brindle-showcase: the settings dialog of a made-up program, built on the
// item list editor. TApplication reports errors that reach the event loop
// (such as a value refused by validation) in a message box.
#include "ShowcaseWindow.h"
#include "platform/controls/Application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TShowcaseWindow window;
    window.show();
    return app.exec();
}
