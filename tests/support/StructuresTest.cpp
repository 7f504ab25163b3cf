/*
 * Tests TQQueue as a first-in, first-out list of raw pointers, directly and through a
 * TQOrderedList reference. Pop and Peek take from the head and raise EListError when the queue is
 * empty. Assign replaces the entries with a copy of any TList, and refuses other sources with an
 * EConvertError naming both classes. P turns integers into pointer values that are only compared,
 * never dereferenced.
 */
#include "support/Structures.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

Pointer P(std::intptr_t v) {
    return reinterpret_cast<Pointer>(v);
}

std::vector<Pointer> Entries(const TList& list) {
    return list.List();
}

// Expects Call to raise ExceptionType with exactly Message.
template <typename ExceptionType, typename Call>
void ExpectError(Call call, const QString& Message) {
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << Message.toStdString();
    } catch (const ExceptionType& e) {
        EXPECT_EQ(e.Message(), Message);
    }
}

TEST(QQueue, PopsInPushOrderAndRefusesWhenEmpty) {
    TQQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    // Push returns the index of the new entry, so three pushes give 0, 1 and 2.
    EXPECT_EQ(queue.Push(P(1)), 0);
    EXPECT_EQ(queue.Push(P(2)), 1);
    EXPECT_EQ(queue.Push(P(3)), 2);
    EXPECT_FALSE(queue.IsEmpty());
    EXPECT_EQ(queue.Pop(), P(1));
    EXPECT_EQ(queue.Pop(), P(2));
    EXPECT_EQ(queue.Pop(), P(3));
    EXPECT_TRUE(queue.IsEmpty());
    // ExpectError checks the whole message, not just the exception type.
    ExpectError<EListError>([&] { queue.Pop(); }, "List is empty");
    ExpectError<EListError>([&] { queue.Peek(); }, "List is empty");
    EXPECT_EQ(queue.Count(), 0);
}

TEST(QQueue, PeekLeavesTheHeadInPlace) {
    TQQueue queue;
    queue.Push(P(7));
    EXPECT_EQ(queue.Peek(), P(7));
    EXPECT_EQ(queue.Count(), 1);
    queue.Push(P(8));
    EXPECT_EQ(queue.Peek(), P(7));
    EXPECT_EQ(queue.Pop(), P(7));
    EXPECT_EQ(queue.Peek(), P(8));
}

TEST(QQueue, WorksThroughTheOrderedListInterface) {
    TQQueue queue;
    TQOrderedList& list = queue;
    list.Push(P(-2));
    list.Push(P(5));
    EXPECT_EQ(list.Pop(), P(-2));
    EXPECT_EQ(list.Peek(), P(5));
}

TEST(QQueueAssign, CopiesEntriesOfAnyPointerList) {
    TQQueue source;
    source.Push(P(10));
    source.Push(P(11));
    TQQueue target;
    target.Push(P(12));
    // The target's own entry 12 is discarded, and the source keeps its entries.
    target.Assign(&source);
    EXPECT_EQ(Entries(target), (std::vector<Pointer>{P(10), P(11)}));
    EXPECT_EQ(Entries(source), (std::vector<Pointer>{P(10), P(11)}));

    TList plain;
    plain.Add(P(3));
    plain.Add(nullptr);
    plain.Add(P(3));
    target.Assign(&plain);
    EXPECT_EQ(Entries(target), (std::vector<Pointer>{P(3), nullptr, P(3)}));

    // Self-assignment keeps every entry, including the null and the duplicate.
    target.Assign(&target);
    EXPECT_EQ(Entries(target), (std::vector<Pointer>{P(3), nullptr, P(3)}));
}

TEST(QQueueAssign, RefusesOtherSourcesAndKeepsItsEntries) {
    TQQueue target;
    target.Push(P(1));
    TStringList strings;
    ExpectError<EConvertError>([&] { target.Assign(&strings); },
                               "Error assigning TStringList to TQQueue");
    // A null source is reported as nil, and neither refusal touches the existing entry.
    ExpectError<EConvertError>([&] { target.Assign(nullptr); }, "Error assigning nil to TQQueue");
    EXPECT_EQ(Entries(target), (std::vector<Pointer>{P(1)}));
}

} // namespace
