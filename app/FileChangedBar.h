#pragma once
// The bar above the grid that tells the user the file open in the editor
// was changed on disk by another program, and offers to load it again or
// to go on with what the editor holds.

#include <QFrame>

class QLabel;
class QPushButton;

class TFileChangedBar : public QFrame {
    Q_OBJECT
public:
    explicit TFileChangedBar(QWidget* parent);

    // Shows Text; Reload is offered only when the file can be loaded.
    void ShowMessage(const QString& Text, bool CanReload);

    QLabel* Message = nullptr;
    QPushButton* Reload = nullptr;
    QPushButton* Ignore = nullptr;
};
