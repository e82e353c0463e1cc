/*
 * Reads the text frame flag as an integer and the frame itself as a wrapped reference.
 */
#include "powerpoint/CPPShape.h"

namespace {

constexpr int kHasTextFrame = 2014;
constexpr int kTextFrame = 121;

}  // namespace

std::int32_t CPPShape::GetHasTextFrame() const {
    return GetInt(kHasTextFrame);
}

CPPTextFrame CPPShape::GetTextFrame() const {
    return CPPTextFrame(GetRef(kTextFrame));
}
