/*
 * Both getters wrap the reference they read; a null reference gives a wrapper whose IsNull is
 * true.
 */
#include "powerpoint/CPPSlide.h"

namespace {

constexpr int kShapes = 2003;
constexpr int kNotesPage = 2022;

}  // namespace

CPPShapes CPPSlide::GetShapes() const {
    return CPPShapes(GetRef(kShapes));
}

CPPSlideRange CPPSlide::GetNotesPage() const {
    return CPPSlideRange(GetRef(kNotesPage));
}
