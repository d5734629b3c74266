#pragma once
#include <string_view>

namespace Host {

// A path of a resource under the asset root, as data names it: relative, with no ".." part,
// no backslash and no NUL, so data can never point outside the asset folder.
bool IsSafeResourcePath(std::string_view path);

// The gate every loader passes a path from data through before it builds a file name: true
// when the path is safe; otherwise the refusal is logged as an error naming `kind` and the
// path, and the caller opens nothing.
bool AcceptResourcePath(std::string_view kind, std::string_view path);

} // namespace Host
