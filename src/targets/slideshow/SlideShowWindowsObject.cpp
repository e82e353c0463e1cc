/*
 * Answers calls on the collection of running slide show windows: Count gives its size and Item
 * wraps one window in a new object. A call that matches neither ends in NotFound.
 */
#include "targets/slideshow/SlideShowWindowsObject.h"

#include "targets/slideshow/SlideShowWindowObject.h"

namespace slideshow {

namespace {
constexpr int kCount = 11;
constexpr int kItem = 0;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

SlideShowWindowsObject::SlideShowWindowsObject(std::shared_ptr<SlideShowInstance> instance)
    : ProgramObject(ObjectType::SlideShowWindows, std::move(instance)) {}

Variant SlideShowWindowsObject::Answer(MemberCall& call) {
    const auto& windows = Instance()->Windows();
    const auto count = static_cast<std::int32_t>(windows.size());
    if (call.Is(kCount, CallKind::PropertyGet, "Count")) {
        return count;
    }
    if (call.Is(kItem, CallKind::Method, "Item", 1)) {
        const std::int32_t index = call.IntArg(0);
        // Item counts from 1: with 3 windows, 1 to 3 are valid and 3 reads windows[2]. The lookup
        // below relies on Fail not returning.
        if (index < 1 || index > count) {
            call.Fail("integer out of range. " + std::to_string(index) +
                      " is not in the valid range of 1 to " + std::to_string(count) + ".");
        }
        return DispatchRef(std::make_shared<SlideShowWindowObject>(
            Instance(), windows[static_cast<std::size_t>(index - 1)]));
    }
    call.NotFound();
}

}  // namespace slideshow
