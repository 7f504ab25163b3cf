#include "cli/LineDiff.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace {

constexpr qsizetype Context = 3;
// Above this many cells the middle part is shown as one replacement rather
// than matched line by line.
constexpr qsizetype MatchCellLimit = qsizetype(1) << 22;

// The lines of Text, each with its line end.
QList<QByteArrayView> SplitLines(const QByteArray& Text) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < Text.size()) {
        qsizetype end = Text.indexOf('\n', start);
        end = end < 0 ? Text.size() : end + 1;
        lines.append(QByteArrayView(Text).sliced(start, end - start));
        start = end;
    }
    return lines;
}

enum class TOp : char { Same = ' ', Del = '-', Add = '+' };

struct TStep {
    TOp Op;
    qsizetype Old; // line in the old text (Same, Del)
    qsizetype New; // line in the new text (Same, Add)
};

// The steps that turn A into B: the longest common subsequence of the part
// between the common head and tail.
std::vector<TStep> Steps(const QList<QByteArrayView>& A, const QList<QByteArrayView>& B) {
    qsizetype head = 0;
    while (head < A.size() && head < B.size() && A[head] == B[head])
        ++head;
    qsizetype tail = 0;
    while (tail < A.size() - head && tail < B.size() - head &&
           A[A.size() - 1 - tail] == B[B.size() - 1 - tail])
        ++tail;
    std::vector<TStep> steps;
    for (qsizetype i = 0; i < head; ++i)
        steps.push_back({TOp::Same, i, i});
    const qsizetype n = A.size() - head - tail;
    const qsizetype m = B.size() - head - tail;
    if (n > 0 && m > 0 && n * m <= MatchCellLimit) {
        // Lengths of the common subsequences of the suffixes.
        std::vector<quint32> len((n + 1) * (m + 1), 0);
        const auto at = [&](qsizetype i, qsizetype j) -> quint32& { return len[i * (m + 1) + j]; };
        for (qsizetype i = n - 1; i >= 0; --i)
            for (qsizetype j = m - 1; j >= 0; --j)
                at(i, j) = A[head + i] == B[head + j] ? at(i + 1, j + 1) + 1
                                                      : std::max(at(i + 1, j), at(i, j + 1));
        qsizetype i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && A[head + i] == B[head + j]) {
                steps.push_back({TOp::Same, head + i++, head + j++});
            } else if (j < m && (i == n || at(i, j + 1) > at(i + 1, j))) {
                steps.push_back({TOp::Add, -1, head + j++});
            } else {
                steps.push_back({TOp::Del, head + i++, -1});
            }
        }
    } else {
        for (qsizetype i = 0; i < n; ++i)
            steps.push_back({TOp::Del, head + i, -1});
        for (qsizetype j = 0; j < m; ++j)
            steps.push_back({TOp::Add, -1, head + j});
    }
    for (qsizetype k = 0; k < tail; ++k)
        steps.push_back({TOp::Same, A.size() - tail + k, B.size() - tail + k});
    return steps;
}

QByteArray Range(qsizetype First, qsizetype Count) {
    // diff -u: a range of no lines names the line before it.
    const qsizetype start = Count == 0 ? First : First + 1;
    if (Count == 1) return QByteArray::number(start);
    return QByteArray::number(start) + ',' + QByteArray::number(Count);
}

} // namespace

QByteArray UnifiedDiff(const QByteArray& Old, const QByteArray& New, const QByteArray& OldName,
                       const QByteArray& NewName) {
    if (Old == New) return QByteArray();
    const QList<QByteArrayView> a = SplitLines(Old);
    const QList<QByteArrayView> b = SplitLines(New);
    const std::vector<TStep> steps = Steps(a, b);
    QByteArray out = "--- " + OldName + "\n+++ " + NewName + "\n";
    const qsizetype total = static_cast<qsizetype>(steps.size());
    qsizetype k = 0;
    while (k < total) {
        while (k < total && steps[k].Op == TOp::Same)
            ++k;
        if (k == total) break;
        // A hunk: from Context lines before this change to Context lines
        // after the last change that is no more than 2 * Context apart.
        const qsizetype first = std::max<qsizetype>(0, k - Context);
        qsizetype last = k;
        qsizetype scan = k;
        while (scan < total) {
            if (steps[scan].Op != TOp::Same) {
                last = scan;
                ++scan;
                continue;
            }
            qsizetype same = scan;
            while (same < total && steps[same].Op == TOp::Same)
                ++same;
            if (same == total || same - scan > 2 * Context) break;
            scan = same;
        }
        const qsizetype end = std::min(total, last + 1 + Context);
        qsizetype oldFirst = -1, newFirst = -1, oldCount = 0, newCount = 0;
        QByteArray body;
        for (qsizetype s = first; s < end; ++s) {
            const TStep& step = steps[s];
            const QByteArrayView line = step.Op == TOp::Add ? b[step.New] : a[step.Old];
            if (step.Op != TOp::Add) {
                if (oldFirst < 0) oldFirst = step.Old;
                ++oldCount;
            }
            if (step.Op != TOp::Del) {
                if (newFirst < 0) newFirst = step.New;
                ++newCount;
            }
            body += char(step.Op);
            body += line;
            if (!line.endsWith('\n')) body += "\n\\ No newline at end of file\n";
        }
        // Where a side has no lines in the hunk, its place is the line before.
        if (oldFirst < 0) {
            oldFirst = 0;
            for (qsizetype s = first; s >= 0; --s)
                if (steps[s].Op != TOp::Add) {
                    oldFirst = steps[s].Old + 1;
                    break;
                }
        }
        if (newFirst < 0) {
            newFirst = 0;
            for (qsizetype s = first; s >= 0; --s)
                if (steps[s].Op != TOp::Del) {
                    newFirst = steps[s].New + 1;
                    break;
                }
        }
        out += "@@ -" + Range(oldFirst, oldCount) + " +" + Range(newFirst, newCount) + " @@\n";
        out += body;
        k = end;
    }
    return out;
}
