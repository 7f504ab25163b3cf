#include "app/BrindleINIEditMain.h"

TfrmEditINI::TfrmEditINI(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Brindle INI Editor"));
    setGeometry(203, 126, 773, 676);
}
