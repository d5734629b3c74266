/*
 * Tests ids and country codes and filters names before they go into addresses, file paths or
 * labels.
 */
#include "game/social/detail/social_checks.hpp"

namespace SocialChecks {

namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
} // namespace

bool IsSocialId(std::string_view id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsCountryCode(std::string_view code) {
    return code.size() == 2 && IsAsciiLetter(code[0]) && IsAsciiLetter(code[1]);
}

// The code is checked before it becomes part of a path, then lowercased: "FR" gives "Flags/fr",
// "F/" gives "Flags/default".
std::string FlagResource(std::string_view code) {
    if (!IsCountryCode(code)) return "Flags/default";
    std::string path = "Flags/";
    for (char c : code) path += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return path;
}

std::string ShownName(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        // The lead byte's high bits give the character's length: 0xC3 means 2 bytes, 0xE2 means 3.
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > name.size()) break; // not UTF-8 from here on
        if (len == 1 && (lead < 0x20 || lead == 0x7f)) {
            ++i;
            continue;
        }
        // Stops before a character that would pass the limit, so none is cut in half.
        if (out.size() + len > kMaxNameBytes) break;
        out.append(name.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace SocialChecks
