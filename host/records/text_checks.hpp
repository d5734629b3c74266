#pragma once
#include <string_view>

namespace Host {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, at most U+10FFFF.
bool IsValidUtf8(std::string_view text);
// Holds only characters that XML 1.0 can carry (no NUL and no control characters but tab,
// line feed and carriage return).
bool IsXmlText(std::string_view text);

} // namespace Host
