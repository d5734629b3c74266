#include "host/core/routine.hpp"

#include <new>

namespace Host {
namespace {

// Frames are grouped by size in steps of 64 bytes; larger ones go to the heap directly.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 16;

// A freed frame holds the link to the next free one of its class, so keeping a frame never
// allocates.
struct FreeFrame {
    FreeFrame* next;
};

struct FreeLists {
    FreeFrame* lists[kClasses] = {};
    ~FreeLists() {
        for (FreeFrame*& list : lists)
            while (FreeFrame* f = list) {
                list = f->next;
                ::operator delete(f);
            }
    }
};

// Per thread, as engines are; never shared.
FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeFrame*& list = Lists().lists[c];
    FreeFrame* frame = list;
    if (!frame) return ::operator new((c + 1) * kStep);
    list = frame->next;
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& list = Lists().lists[c];
    list = ::new (frame) FreeFrame{list};
}

void Routine::ReserveFrames(int perClass) {
    FreeLists& lists = Lists();
    for (std::size_t c = 0; c < kClasses; ++c) {
        int free = 0;
        for (FreeFrame* f = lists.lists[c]; f; f = f->next) ++free;
        for (; free < perClass; ++free) lists.lists[c] = ::new (::operator new((c + 1) * kStep)) FreeFrame{lists.lists[c]};
    }
}

} // namespace Host
