/*
 * Tests a bounded first-in, first-out queue of ints whose special enqueue also raises lower
 * entries waiting directly ahead of the new one. Small helpers fill a queue and read it back,
 * oldest entry first.
 */
#include "framework/animation/priority_queue.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

std::vector<int> Contents(const Kinetra::PriorityQueue& q) {
    std::vector<int> out;
    for (int i = 0; i < q.Count(); ++i)
        out.push_back(q[i]);
    return out;
}

// Fills by plain Enqueue, so nothing is promoted on the way.
Kinetra::PriorityQueue Of(std::initializer_list<int> items) {
    Kinetra::PriorityQueue q;
    for (int i : items)
        q.Enqueue(i);
    return q;
}

struct PromoteCase {
    std::vector<int> before;
    int item;
    std::vector<int> after;
};

// GoogleTest finds this by name and prints a failing case as, say, "[0 2 7 1] + 5".
void PrintTo(const PromoteCase& c, std::ostream* os) {
    *os << "[";
    for (size_t i = 0; i < c.before.size(); ++i)
        *os << (i ? " " : "") << c.before[i];
    *os << "] + " << c.item;
}

class Promote : public testing::TestWithParam<PromoteCase> {};

// The walk goes from the newest entry back. With 5 added to 0 2 7 1, the 1 becomes 4 (one below
// the item), then 7 stops the walk, so 2 stays.
TEST_P(Promote, RaisesTheLowerEntriesBeforeTheFirstHigherOne) {
    Kinetra::PriorityQueue q;
    for (int i : GetParam().before)
        q.Enqueue(i);
    q.EnqueueAndPromote(GetParam().item);
    EXPECT_EQ(Contents(q), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, Promote,
                         testing::Values(PromoteCase{{0, 2, 7, 1}, 5, {0, 2, 7, 4, 5}},
                                         PromoteCase{{}, 3, {3}}, PromoteCase{{1, 1}, 3, {2, 2, 3}},
                                         PromoteCase{{5, 5}, 5, {5, 5, 5}}, // equal entries stop the walk
                                         PromoteCase{
                                             {4, 0}, -2, {4, 0, -2}})); // a lower one promotes nothing

TEST(PriorityQueue, PeekAndDequeueOfAnEmptyQueueAreZero) {
    Kinetra::PriorityQueue q;
    EXPECT_EQ(q.Peek(), 0);
    EXPECT_EQ(q.Dequeue(), 0);
    q = Of({4, 9});
    EXPECT_EQ(q.Peek(), 4);
    EXPECT_EQ(q.Dequeue(), 4);
    EXPECT_EQ(q.Dequeue(), 9);
    // Zero can also be a real entry, so Count() tells whether the queue is empty.
    EXPECT_EQ(q.Dequeue(), 0);
}

TEST(PriorityQueue, AFullQueueDropsItsOldestEntry) {
    Kinetra::PriorityQueue q;
    // Two more than fit push out 1 and 2, leaving 3 as the oldest.
    for (int i = 1; i <= Kinetra::PriorityQueue::kCapacity + 2; ++i)
        q.Enqueue(i);
    ASSERT_EQ(q.Count(), Kinetra::PriorityQueue::kCapacity);
    EXPECT_EQ(q.Peek(), 3);
    q.EnqueueAndPromote(100); // makes room first, then promotes what stays
    EXPECT_EQ(q.Count(), Kinetra::PriorityQueue::kCapacity);
    EXPECT_EQ(q.Peek(), 99);
    EXPECT_EQ(q[q.Count() - 1], 100);
}

} // namespace
