/*
 * Reads a range's text as a string.
 */
#include "powerpoint/CPPTextRange.h"

namespace {

constexpr int kText = 0;

}  // namespace

std::string CPPTextRange::GetText() const {
    // Qualified because this GetText hides the base one.
    return CPPObject::GetText(kText);
}
