#pragma once
#include <array>
#include <cstddef>

namespace Kinetra {

// A first-in first-out queue held in place, so queueing never allocates. A full queue makes
// room by dropping its oldest entry: the newest entries are the ones that still matter.
template <class T, int N> class FixedQueue {
public:
    static constexpr int kCapacity = N;

    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    bool Full() const { return count_ == N; }

    void Enqueue(T item) {
        if (Full()) Dequeue();
        items_[Slot(count_)] = item;
        ++count_;
    }
    // The oldest entry; the queue must not be empty.
    const T& Peek() const { return items_[Slot(0)]; }
    // The newest entry; the queue must not be empty.
    const T& Back() const { return items_[Slot(count_ - 1)]; }
    T& Back() { return items_[Slot(count_ - 1)]; }
    T Dequeue() {
        T item = items_[Slot(0)];
        head_ = (head_ + 1) % N;
        --count_;
        return item;
    }
    // Entry `i` counted from the oldest.
    const T& operator[](int i) const { return items_[Slot(i)]; }
    T& operator[](int i) { return items_[Slot(i)]; }
    void Clear() {
        head_ = 0;
        count_ = 0;
    }

private:
    static_assert(N > 0);
    std::size_t Slot(int i) const { return static_cast<std::size_t>((head_ + i) % N); }
    std::array<T, N> items_{};
    int head_ = 0;
    int count_ = 0;
};

// The priorities of queued animation states, parallel to the queue of states. Promoting makes
// the entries queued before a higher priority wait no less than it minus one, so a burst of
// states leading up to an important one is not held back behind a long animation.
class PriorityQueue {
public:
    static constexpr int kCapacity = 8;

    void Enqueue(int item) { items_.Enqueue(item); }
    // Walks back from the newest entry while it is lower than `item`, setting each such entry
    // to item - 1; stops at the first entry >= item; then appends `item`.
    void EnqueueAndPromote(int item);
    // The oldest priority, 0 when empty.
    int Peek() const { return items_.Empty() ? 0 : items_.Peek(); }
    // Removes and returns the oldest priority, 0 when empty.
    int Dequeue() { return items_.Empty() ? 0 : items_.Dequeue(); }
    int Count() const { return items_.Count(); }
    bool Full() const { return items_.Full(); }
    int operator[](int i) const { return items_[i]; }
    void Clear() { items_.Clear(); }

private:
    FixedQueue<int, kCapacity> items_;
};

} // namespace Kinetra
