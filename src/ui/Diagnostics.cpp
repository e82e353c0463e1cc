/*
 * Writes an error to standard error first, as the failing assert may abort.
 */
#include "ui/Diagnostics.h"

#include <cassert>
#include <cstdio>

namespace ui {

void ReportLayerError(const std::string& what) {
    std::fprintf(stderr, "deskwand: window layer: %s\n", what.c_str());
    assert(!"window layer error");
}

}  // namespace ui
