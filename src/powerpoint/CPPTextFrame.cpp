/*
 * Follows one object property from the frame to its text range.
 */
#include "powerpoint/CPPTextFrame.h"

namespace {

constexpr int kTextRange = 2004;

}  // namespace

CPPTextRange CPPTextFrame::GetTextRange() const {
    return CPPTextRange(GetRef(kTextRange));
}
