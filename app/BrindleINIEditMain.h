#pragma once
// The main window of Brindle INI Editor.

#include <QMainWindow>

class TfrmEditINI : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmEditINI(QWidget* parent = nullptr);
};
