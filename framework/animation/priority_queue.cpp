#include "framework/animation/priority_queue.hpp"

namespace Kinetra {

void PriorityQueue::EnqueueAndPromote(int item) {
    if (items_.Full()) items_.Dequeue(); // make room first, so the promotion walks what stays
    for (int i = items_.Count() - 1; i >= 0 && items_[i] < item; --i)
        items_[i] = item - 1;
    items_.Enqueue(item);
}

} // namespace Kinetra
