/*
 * Reaches a notes page's shapes through the same dispatch id that CPPSlide uses.
 */
#include "powerpoint/CPPSlideRange.h"

namespace {

constexpr int kShapes = 2003;

}  // namespace

CPPShapes CPPSlideRange::GetShapes() const {
    return CPPShapes(GetRef(kShapes));
}
