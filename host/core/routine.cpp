#include "host/core/routine.hpp"

#include <new>
#include <vector>

namespace Host {
namespace {

// Frames are grouped by size in steps of 64 bytes; larger ones go to the heap directly.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 16;

struct FreeLists {
    std::vector<void*> lists[kClasses];
    ~FreeLists() {
        for (auto& list : lists)
            for (void* p : list) ::operator delete(p);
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
    auto& list = Lists().lists[c];
    if (list.empty()) return ::operator new((c + 1) * kStep);
    void* frame = list.back();
    list.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto& list = Lists().lists[c];
    try {
        list.push_back(frame);
    } catch (...) {
        ::operator delete(frame); // no room to keep it: give it back
    }
}

} // namespace Host
