#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pelmora::detail {

// Standard Base64 with "=" padding.
std::string Base64Encode(const std::vector<uint8_t>& bytes);
// None for text that is not canonical padded Base64.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

} // namespace Pelmora::detail
