/*
 * Opens a file with one method call and takes the presentation out of the returned variant as a
 * dispatch reference.
 */
#include "powerpoint/CPPPresentations.h"

namespace {

constexpr int kOpen = 2004;

}  // namespace

CPPPresentation CPPPresentations::Open(const std::string& fileName, std::int32_t readOnly,
                                       std::int32_t untitled, std::int32_t withWindow) const {
    return CPPPresentation(Call(kOpen, {fileName, readOnly, untitled, withWindow}).AsDispatch());
}
