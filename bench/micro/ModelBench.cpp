// Item model costs that must not grow with the size or depth of the tree:
// looking a name up among many siblings, building the full name of a deep
// item, and adding a line along a path whose parents exist. Also what an
// item costs on the system heap.

#include "itemlisteditor/model/LxItemTree.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// A tree whose top collection holds Count items key0, key1, ...
std::unique_ptr<TLxItemTree> WideTree(int Count) {
    auto tree = std::make_unique<TLxItemTree>();
    QString text;
    for (int i = 0; i < Count; ++i)
        text += QStringLiteral("key%1=value %1\r\n").arg(i);
    tree->Strings()->SetText(text);
    return tree;
}

// A chain of Depth items named n0, n1, ... one under the other.
std::unique_ptr<TLxItemTree> DeepTree(int Depth) {
    auto tree = std::make_unique<TLxItemTree>();
    QStringList steps;
    for (int i = 0; i < Depth; ++i)
        steps << QStringLiteral("n%1").arg(i);
    tree->Strings()->Add(steps.join(QLatin1Char('.')) + QStringLiteral("=v"));
    return tree;
}

// The last sibling, spelled as it was added: found through the index.
void BM_IndexOfNameExact(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto tree = WideTree(n);
    const QString name = QStringLiteral("key%1").arg(n - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->Items()->IndexOfName(name));
}
BENCHMARK(BM_IndexOfNameExact)->Range(8, 1 << 17);

// Another case: the comparison decides among the items with the same key.
void BM_IndexOfNameOtherCase(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto tree = WideTree(n);
    const QString name = QStringLiteral("KEY%1").arg(n - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->Items()->IndexOfName(name));
}
BENCHMARK(BM_IndexOfNameOtherCase)->Range(8, 1 << 17);

// A name no sibling has.
void BM_IndexOfNameMissing(benchmark::State& state) {
    auto tree = WideTree(static_cast<int>(state.range(0)));
    const QString name = QStringLiteral("absent");
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->Items()->IndexOfName(name));
}
BENCHMARK(BM_IndexOfNameMissing)->Range(8, 1 << 17);

// Full name of the deepest item: one step per level, nothing more.
void BM_FullName(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    auto tree = DeepTree(depth);
    const TLxItemProp* deepest = tree->AllItems(depth - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(deepest->FullName());
    state.SetComplexityN(depth);
}
BENCHMARK(BM_FullName)->RangeMultiplier(4)->Range(4, 1 << 14)->Complexity(benchmark::oN);

// A new key under a group that exists, among Count groups: the cost of one
// line of a load, which must not grow with the number of siblings.
void BM_AddByPathUnderExistingParent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TLxItemTree tree;
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("group%1.sub.key=1\r\n").arg(i);
    tree.Strings()->SetText(text);
    const QString path = QStringLiteral("group%1.sub.extra").arg(n / 2);
    int added = 0;
    for (auto _ : state) {
        tree.Items()->AddByPath(path, QStringLiteral("v"), true);
        ++added;
    }
    state.counters["siblings"] = n;
    benchmark::DoNotOptimize(added);
}
BENCHMARK(BM_AddByPathUnderExistingParent)->Range(8, 1 << 15);

// A whole line through the line view, as a load adds it, into a flat tree
// of Count items: the last step always makes a new item.
void BM_AddFlatLine(benchmark::State& state) {
    auto tree = WideTree(static_cast<int>(state.range(0)));
    const QString line = QStringLiteral("another=value");
    for (auto _ : state)
        tree->Strings()->Add(line);
}
BENCHMARK(BM_AddFlatLine)->Range(8, 1 << 15);

// Line I of the tree file of brindle-bench: a section line every 1000
// lines, keys three or four levels deep between.
QString TreeLine(int I) {
    if (I % 1000 == 0) return QStringLiteral("[section%1]").arg(I / 1000);
    QString line = QStringLiteral("group%1.sub%2").arg(I / 5000).arg((I / 100) % 50);
    if (I % 4 == 0) line += QStringLiteral(".item%1").arg(I % 7);
    return line + QStringLiteral(".key%1=value %1").arg(I);
}

// Bytes the system heap holds for the tree of Lines lines of the tree file
// (or KeyN=value N lines with flat), per item; the item's own size beside.
void HeapPerItem(benchmark::State& state, bool Flat) {
    const int lines = static_cast<int>(state.range(0));
    QString text;
    for (int i = 0; i < lines; ++i)
        text +=
            (Flat ? QStringLiteral("Key%1=value %1").arg(i) : TreeLine(i)) + QStringLiteral("\r\n");
    double perItem = 0;
    int items = 0;
    for (auto _ : state) {
        auto tree = std::make_unique<TLxItemTree>();
        const size_t before = mallinfo2().uordblks;
        tree->Strings()->SetText(text);
        const size_t after = mallinfo2().uordblks;
        items = tree->AllItemCount();
        perItem = double(after - before) / items;
    }
    state.counters["heap/item"] = perItem;
    state.counters["items"] = items;
    state.counters["sizeof"] = sizeof(TLxItemProp);
}
void BM_HeapPerItemTree(benchmark::State& state) {
    HeapPerItem(state, false);
}
void BM_HeapPerItemFlat(benchmark::State& state) {
    HeapPerItem(state, true);
}
BENCHMARK(BM_HeapPerItemTree)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeapPerItemFlat)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
