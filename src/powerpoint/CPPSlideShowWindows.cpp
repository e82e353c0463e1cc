/*
 * Counts the running shows and fetches one by number; callers read the count before they ask for
 * an item.
 */
#include "powerpoint/CPPSlideShowWindows.h"

namespace {

constexpr int kCount = 11;
constexpr int kItem = 0;

}  // namespace

std::int32_t CPPSlideShowWindows::GetCount() const {
    return GetInt(kCount);
}

CPPSlideShowWindow CPPSlideShowWindows::Item(std::int32_t index) const {
    return CPPSlideShowWindow(Call(kItem, {index}).AsDispatch());
}
