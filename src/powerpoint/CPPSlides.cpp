/*
 * Reads the number of slides as an integer property.
 */
#include "powerpoint/CPPSlides.h"

namespace {

constexpr int kCount = 11;

}  // namespace

std::int32_t CPPSlides::GetCount() const {
    return GetInt(kCount);
}
