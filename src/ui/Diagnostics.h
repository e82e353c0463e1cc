#pragma once

#include <string>

namespace ui {

// Malformed template data, an unknown control id, a wrong control kind:
// asserts in debug builds and logs to standard error otherwise.
void ReportLayerError(const std::string& what);

}  // namespace ui
