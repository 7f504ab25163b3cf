// Matcher cost: one attempt walks the text once and takes each state at most
// once per position, so it grows linearly with the text for a fixed pattern,
// also when the pattern holds cycles that can match the empty text.

#include "support/KRegularExpression.h"

#include <benchmark/benchmark.h>

namespace {

// About fifty states, with alternatives, optional parts and repeated parts
// that can match the empty text; it never matches the texts below, which
// hold no "z".
const QString FailingPattern =
    QStringLiteral("((a|b|c|d|e|f|g|h)(i|j)?(a*b*c*)*|[k-y]+|(0|1|2|3)?)*z");

QString Text(int length) {
    const QString unit = QStringLiteral("abcdefghi0123klmn");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    return text;
}

// One attempt from the first position: it stays alive to the end of the text
// and then fails.
void BM_MatchAtFailing(benchmark::State& state) {
    TKRegularExpression rx(FailingPattern);
    const QString text = Text(static_cast<int>(state.range(0)));
    int length = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rx.MatchAt(text, 1, length));
    state.SetComplexityN(state.range(0));
    state.counters["states"] = static_cast<double>(rx.States().size());
}
BENCHMARK(BM_MatchAtFailing)->RangeMultiplier(2)->Range(625, 10000)->Complexity(benchmark::oN);

// The in-place editor's check of a long value: the text between a line-feed
// and a carriage-return against an anchored pattern; the last character
// makes it fail.
void BM_AnchoredCheckFailing(benchmark::State& state) {
    TKRegularExpression rx(QStringLiteral("^") + FailingPattern.chopped(1) + QStringLiteral("$"));
    const QString text =
        QStringLiteral("\n") + Text(static_cast<int>(state.range(0))) + QStringLiteral("!\r");
    for (auto _ : state)
        benchmark::DoNotOptimize(rx.FindMatch(text));
    state.SetComplexityN(state.range(0));
    state.counters["states"] = static_cast<double>(rx.States().size());
}
BENCHMARK(BM_AnchoredCheckFailing)
    ->RangeMultiplier(2)
    ->Range(625, 10000)
    ->Complexity(benchmark::oN);

// The same check ignoring case, with classes of letters above 255: a
// Cyrillic word check on a long Cyrillic value that fails at its end.
void BM_AnchoredWideClassesFailing(benchmark::State& state) {
    TKRegularExpression rx;
    rx.SetCaseSensitive(false);
    rx.SetExpression(QString::fromUtf8("^([а-яё]+[ \\-]?|[0-9])+$"));
    const QString unit = QString::fromUtf8("Привет Мир-ёж 42 ");
    QString text = QStringLiteral("\n");
    while (text.size() < state.range(0))
        text += unit;
    text += QStringLiteral("!\r");
    for (auto _ : state)
        benchmark::DoNotOptimize(rx.FindMatch(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AnchoredWideClassesFailing)
    ->RangeMultiplier(2)
    ->Range(625, 10000)
    ->Complexity(benchmark::oN);

void BM_Compile(benchmark::State& state) {
    TKRegularExpression rx;
    for (auto _ : state) {
        rx.SetExpression(QString());
        rx.SetExpression(FailingPattern);
    }
}
BENCHMARK(BM_Compile);

} // namespace
