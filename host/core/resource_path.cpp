/*
 * Judges a resource path by its text alone, without touching the disk, and logs each refusal made
 * through AcceptResourcePath with the path in printable form.
 */
#include "host/core/resource_path.hpp"

#include <cstdio>
#include <string>

#include "host/core/log.hpp"

namespace Host {
namespace {
// The path as it may be shown in one log line: control characters (a NUL, a newline) as \xNN.
std::string Printable(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; unsigned, UTF-8 text passes through unchanged.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Compares whole parts between slashes, so "a/../b" is refused at its second part while "a..b"
    // passes. The last part ends at path.size(), which sets start past the end and stops the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool AcceptResourcePath(std::string_view kind, std::string_view path) {
    if (IsSafeResourcePath(path)) return true;
    Log::Error(std::string(kind) + " '" + Printable(path) +
               "' refused: a resource path must be relative and stay inside the asset folder "
               "(no '..' part, no backslash, not absolute); nothing was opened");
    return false;
}

} // namespace Host
