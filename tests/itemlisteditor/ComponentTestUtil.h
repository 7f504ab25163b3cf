#pragma once
// Helpers of the component's own tests: building trees by path, reading the
// flat lists, and a shown editor with a given client width.

#include "itemlisteditor/LxItemListEditor.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

namespace lxtest {

// Adds one item along a dotted path ("A.B.C"); parents are reused.
inline TLxItemProp* AddPath(TLxCustomItemListEditor& E, const QString& Path,
                            const QString& Value = QString()) {
    return E.Items()->AddByPath(Path, Value, false);
}

inline std::vector<TLxItemProp*> AllList(const TLxCustomItemListEditor& E) {
    std::vector<TLxItemProp*> Out;
    for (int I = 0; I < E.AllItemCount(); ++I)
        Out.push_back(E.AllItems(I));
    return Out;
}

inline std::vector<TLxItemProp*> VisibleList(const TLxCustomItemListEditor& E) {
    std::vector<TLxItemProp*> Out;
    for (int I = 0; I < E.VisibleItemCount(); ++I)
        Out.push_back(E.VisibleItems(I));
    return Out;
}

// Names of the displayed items, in row order, joined by spaces.
inline QString VisibleNames(const TLxCustomItemListEditor& E) {
    QStringList Names;
    for (TLxItemProp* I : VisibleList(E))
        Names << I->Name();
    return Names.join(QLatin1Char(' '));
}

// Pre-order walk of the whole tree, computed afresh (without recursion, so
// that deep trees can be walked).
inline void Walk(const TLxItemProps* C, std::vector<TLxItemProp*>& Out) {
    std::vector<std::pair<const TLxItemProps*, int>> Stack{{C, 0}};
    while (!Stack.empty()) {
        auto& [Coll, Next] = Stack.back();
        if (Next >= Coll->Count()) {
            Stack.pop_back();
            continue;
        }
        TLxItemProp* Item = Coll->Items(Next++);
        Out.push_back(Item);
        if (Item->ItemCount() > 0) Stack.emplace_back(Item->Items(), 0);
    }
}

inline std::vector<TLxItemProp*> PreOrder(const TLxCustomItemListEditor& E) {
    std::vector<TLxItemProp*> Out;
    Walk(E.Items(), Out);
    return Out;
}

// Shows E as a top-level window whose client area is Width x Height.
inline void ShowSized(TLxCustomItemListEditor& E, int Width = 445, int Height = 300) {
    E.resize(Width + 2, Height + 2);
    E.show();
    (void)QTest::qWaitForWindowExposed(&E);
    for (int Try = 0; Try < 3; ++Try) {
        const int DW = Width - E.ClientWidth();
        const int DH = Height - E.ClientHeight();
        if (DW == 0 && DH == 0) break;
        E.resize(E.width() + DW, E.height() + DH);
        QCoreApplication::processEvents();
    }
}

inline std::unique_ptr<TLxItemListEditor> ShownEditor(int Width = 445, int Height = 300) {
    auto E = std::make_unique<TLxItemListEditor>();
    ShowSized(*E, Width, Height);
    return E;
}

} // namespace lxtest
