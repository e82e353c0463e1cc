/*
 * Answers automation calls on a single shape: whether it can hold text, and the object that leads
 * to that text.
 */
#include "targets/slideshow/ShapeObject.h"

#include "targets/slideshow/TextFrameObject.h"

namespace slideshow {

namespace {
constexpr int kHasTextFrame = 2014;
constexpr int kTextFrame = 121;
// Automation's boolean true is -1, so HasTextFrame gives -1 or 0.
constexpr std::int32_t kTrue = -1;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

ShapeObject::ShapeObject(std::shared_ptr<SlideShowInstance> instance,
                         std::shared_ptr<const ShapeContent> shape)
    : ProgramObject(ObjectType::Shape, std::move(instance)), m_shape(std::move(shape)) {}

Variant ShapeObject::Answer(MemberCall& call) {
    if (call.Is(kHasTextFrame, CallKind::PropertyGet, "HasTextFrame")) {
        return m_shape->hasTextFrame ? kTrue : std::int32_t{0};
    }
    if (call.Is(kTextFrame, CallKind::PropertyGet, "TextFrame")) {
        // Asking for the frame of a shape without one is an error here, so scripts should check
        // HasTextFrame first.
        if (!m_shape->hasTextFrame) {
            call.Fail("this type of shape cannot have any text.");
        }
        return DispatchRef(std::make_shared<TextFrameObject>(Instance(), m_shape));
    }
    call.NotFound();
}

}  // namespace slideshow
