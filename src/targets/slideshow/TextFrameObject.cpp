/*
 * Leads from a shape to its text: TextRange, the one property handled here, builds a new
 * TextRangeObject at each call and passes on the same instance and shape. Other calls end in
 * NotFound.
 */
#include "targets/slideshow/TextFrameObject.h"

#include "targets/slideshow/TextRangeObject.h"

namespace slideshow {

namespace {
constexpr int kTextRange = 2004;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

TextFrameObject::TextFrameObject(std::shared_ptr<SlideShowInstance> instance,
                                 std::shared_ptr<const ShapeContent> shape)
    : ProgramObject(ObjectType::TextFrame, std::move(instance)), m_shape(std::move(shape)) {}

Variant TextFrameObject::Answer(MemberCall& call) {
    if (call.Is(kTextRange, CallKind::PropertyGet, "TextRange")) {
        return DispatchRef(std::make_shared<TextRangeObject>(Instance(), m_shape));
    }
    call.NotFound();
}

}  // namespace slideshow
