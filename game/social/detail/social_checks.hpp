#pragma once
#include <string>
#include <string_view>

namespace SocialChecks {

// A social id as the network hands it out: 1 to 32 ASCII digits. Only such an id is put into
// an address, so an id holding "/", "..", "?" or "#" can never change where a request goes.
bool IsSocialId(std::string_view id);
// Exactly two ASCII letters.
bool IsCountryCode(std::string_view code);
// "Flags/" + the lower-case code, or "Flags/default" for any code that is not two letters.
std::string FlagResource(std::string_view code);
// A name from another player's record as it is shown: at most kMaxNameBytes bytes, cut on a
// UTF-8 character boundary, control characters dropped.
inline constexpr size_t kMaxNameBytes = 64;
std::string ShownName(std::string_view name);

} // namespace SocialChecks
