/*
 * Each getter fetches a child object through one dispatch call and hands its reference to a typed
 * wrapper.
 */
#include "powerpoint/CPPPresentation.h"

namespace {

constexpr int kSlides = 2011;
constexpr int kSlideShowSettings = 2015;

}  // namespace

CPPSlides CPPPresentation::GetSlides() const {
    return CPPSlides(GetRef(kSlides));
}

CPPSlideShowSettings CPPPresentation::GetSlideShowSettings() const {
    return CPPSlideShowSettings(GetRef(kSlideShowSettings));
}
