/*
 * Builds identifiers from two 64-bit draws of one shared generator, seeded on first use and kept
 * for the rest of the run. The version and variant bits are stamped over the random ones before
 * the digits are printed.
 */
#include "host/platform/guid.hpp"

#include <chrono>
#include <cstdint>
#include <random>

namespace Host {
namespace {

std::mt19937_64& Source() {
    static std::mt19937_64 source = [] {
        std::seed_seq::result_type words[4] = {};
        try {
            std::random_device device;
            for (auto& w : words)
                w = device();
        } catch (...) {
            auto now =
                static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
            words[0] = static_cast<uint32_t>(now);
            words[1] = static_cast<uint32_t>(now >> 32);
        }
        std::seed_seq seq(std::begin(words), std::end(words));
        return std::mt19937_64(seq);
    }();
    return source;
}

} // namespace

std::string NewGuid() {
    uint64_t hi = Source()(), lo = Source()();
    hi = (hi & ~0xF000ull) | 0x4000ull;                         // version 4
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
    lo = (lo & ~0xC000000000000000ull) | 0x8000000000000000ull; // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    auto put = [&](uint64_t v, int nibbles) {
        for (int i = nibbles - 1; i >= 0; --i)
            out += kHex[(v >> (i * 4)) & 0xF];
    };
    put(hi >> 32, 8);
    out += '-';
    put(hi >> 16, 4);
    out += '-';
    // No shift is needed: put masks out one digit at a time, so only the low 16 bits are printed.
    put(hi, 4);
    out += '-';
    put(lo >> 48, 4);
    out += '-';
    put(lo, 12);
    return out;
}

} // namespace Host
