/*
 * Answers the drive count and an item by index, both from the instance's drive list, which is
 * asked for at each call. Each item call makes a new CdromObject that holds the instance and the
 * index.
 */
#include "targets/player/CdromCollectionObject.h"

#include "targets/player/CdromObject.h"

namespace player {

namespace {
constexpr int kCount = 301;
constexpr int kItem = 302;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

Variant CdromCollectionObject::Answer(MemberCall& call) {
    const std::size_t count = Instance()->Drives().Drives().size();
    if (call.Is(kCount, CallKind::PropertyGet, "count")) {
        return static_cast<std::int32_t>(count);
    }
    if (call.Is(kItem, CallKind::Method, "item", 1)) {
        const std::int32_t index = call.IntArg(0);
        // The sign is tested before the cast, as -1 would become a huge size_t. With 2 drives, 0
        // and 1 pass.
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            call.Fail("the index " + std::to_string(index) + " is out of range.");
        }
        return DispatchRef(
            std::make_shared<CdromObject>(Instance(), static_cast<std::size_t>(index)));
    }
    call.NotFound();
}

}  // namespace player
