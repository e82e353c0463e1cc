#pragma once

#include <span>

namespace resources {

// The icon with that resource id as XPM text (header, colours, one string a
// row), or an empty span when there is none.
std::span<const char* const> IconXpm(int id);

}  // namespace resources
