#include "app/WindowLayout.h"

#include "app/BrindleINIEditMain.h"
#include "app/FindBar.h"
#include "app/MessageBar.h"
#include "itemlisteditor/LxItemListEditor.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// The stored layout, in the client area above the status bar: margins
// around everything, the gap between the grid and the right-hand column,
// and the grid's width at the default size.
constexpr int LeftMargin = 40;
constexpr int TopMargin = 16;
constexpr int RightMargin = 20;
constexpr int BottomMargin = 15;
constexpr int ColumnGap = 15;
constexpr int DefaultGridWidth = 449;
constexpr int DefaultWindowHeight = 638;
// The right-hand column: never narrower than the layout's, wider when an
// option's caption needs it. The help text keeps the layout's width.
constexpr int ColumnWidth = 241;
constexpr int ButtonWidth = 113;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 8;
constexpr int HelpToButtons = 23;
constexpr int LoadToSave = 7;
constexpr int SaveToOptions = 15;
// From the top of one option to the next; an option is at least this tall.
constexpr int OptionPitch = 24;
constexpr int OptionHeight = 17;
// Between the grid and a bar above or below it.
constexpr int BarGap = 4;

std::vector<QCheckBox*> Options(const TfrmEditINI& W) {
    return {W.cbPathDelimiter, W.cbReadOnlyNames, W.cbAddDeleteRows, W.cbDisplayTitles,
            W.cbKeepLayout};
}

// The right-hand column's width: the layout's, or what its widest option
// or the row of Load and Recent Files needs.
int RightColumnWidth(const TfrmEditINI& W) {
    int width = ColumnWidth;
    for (QCheckBox* box : Options(W))
        width = std::max(width, box->sizeHint().width());
    const int buttons = std::max(ButtonWidth, W.Load->sizeHint().width()) + ButtonGap +
                        std::max(ButtonWidth, W.RecentButton->sizeHint().width());
    return std::max(width, buttons);
}

QBoxLayout* MakeLeftColumn(TfrmEditINI& W) {
    auto* column = new QVBoxLayout;
    column->setSpacing(BarGap);
    column->addWidget(W.FileChangedBar);
    column->addWidget(W.LxItemListEditor1, 1);
    column->addWidget(W.FindBar1);
    column->addWidget(W.LayoutBar);
    return column;
}

// How far the options reach below the grid's bottom: they keep the
// layout's pitch from the top, so a check box taller than the layout's
// reaches into the bottom margin by the difference, as it always did.
int OptionsOverhang(const TfrmEditINI& W) {
    int height = OptionHeight;
    for (QCheckBox* box : Options(W))
        height = std::max(height, box->sizeHint().height());
    return std::min(height - OptionHeight, BottomMargin);
}

QWidget* MakeRightColumn(TfrmEditINI& W, QWidget* Client) {
    auto* column = new QWidget(Client);
    column->setObjectName(QStringLiteral("RightColumn"));
    column->setFixedWidth(RightColumnWidth(W));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    W.Memo1->setFixedWidth(ColumnWidth);
    layout->addWidget(W.Memo1, 1, Qt::AlignLeft);
    layout->addSpacing(HelpToButtons);

    for (QWidget* button : {static_cast<QWidget*>(W.Load), static_cast<QWidget*>(W.RecentButton),
                            static_cast<QWidget*>(W.Save)}) {
        button->setMinimumSize(ButtonWidth, ButtonHeight);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    auto* fileButtons = new QHBoxLayout;
    fileButtons->setSpacing(ButtonGap);
    fileButtons->addWidget(W.Load);
    fileButtons->addWidget(W.RecentButton);
    fileButtons->addStretch();
    layout->addLayout(fileButtons);
    layout->addSpacing(LoadToSave);
    layout->addWidget(W.Save, 0, Qt::AlignLeft);
    layout->addSpacing(SaveToOptions);

    // The options at their pitch: the gap below each is what its height
    // leaves of the pitch.
    for (QCheckBox* box : Options(W)) {
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        if (box->sizeHint().height() < OptionHeight) box->setFixedHeight(OptionHeight);
    }
    auto* options = new QVBoxLayout;
    options->setSpacing(std::max(0, OptionPitch - OptionHeight - OptionsOverhang(W)));
    for (QCheckBox* box : Options(W))
        options->addWidget(box);
    layout->addLayout(options);
    return column;
}

// The controls inside Bar that Tab stops at, in the order they were made
// (which is the order they show in).
void AddTabStops(std::vector<QWidget*>& Order, QWidget* Bar) {
    for (QWidget* w : Bar->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) Order.push_back(w);
}

void SetTabOrder(const std::vector<QWidget*>& Order) {
    for (size_t i = 1; i < Order.size(); ++i)
        QWidget::setTabOrder(Order[i - 1], Order[i]);
}

} // namespace

void LayOutMainWindow(TfrmEditINI& W) {
    QWidget* client = W.centralWidget();
    auto* layout = new QHBoxLayout(client);
    const int overhang = OptionsOverhang(W);
    layout->setContentsMargins(LeftMargin, TopMargin, RightMargin, BottomMargin - overhang);
    layout->setSpacing(ColumnGap);
    QBoxLayout* left = MakeLeftColumn(W);
    left->setContentsMargins(0, 0, 0, overhang);
    layout->addLayout(left, 1);
    QWidget* right = MakeRightColumn(W, client);
    layout->addWidget(right);

    std::vector<QWidget*> order;
    AddTabStops(order, W.FileChangedBar);
    order.push_back(W.LxItemListEditor1);
    AddTabStops(order, W.FindBar1);
    AddTabStops(order, W.LayoutBar);
    order.insert(order.end(), {W.Load, W.RecentButton, W.Save});
    for (QCheckBox* box : Options(W))
        order.push_back(box);
    order.push_back(W.Memo1);
    SetTabOrder(order);
}

QSize DefaultWindowSize(const TfrmEditINI& W) {
    return QSize(LeftMargin + DefaultGridWidth + ColumnGap + RightColumnWidth(W) + RightMargin,
                 DefaultWindowHeight);
}
