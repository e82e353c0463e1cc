/*
 * Answers a read of Count from the parsed content, which it shares and so keeps alive for as long
 * as a caller holds this object.
 */
#include "targets/slideshow/SlidesObject.h"

namespace slideshow {

namespace {
constexpr int kCount = 11;
}  // namespace

using automation::CallKind;
using automation::Variant;

SlidesObject::SlidesObject(std::shared_ptr<SlideShowInstance> instance,
                           std::shared_ptr<const PresentationContent> presentation)
    : ProgramObject(ObjectType::Slides, std::move(instance)),
      m_presentation(std::move(presentation)) {}

Variant SlidesObject::Answer(MemberCall& call) {
    if (call.Is(kCount, CallKind::PropertyGet, "Count")) {
        // Narrowed explicitly from the container's size type to a signed 32-bit value.
        return static_cast<std::int32_t>(m_presentation->slides->size());
    }
    call.NotFound();
}

}  // namespace slideshow
