/*
 * Answers the Text property with the text stored in the shape, read at call time, and sends other
 * calls to NotFound; the shape is const, so nothing is written here.
 */
#include "targets/slideshow/TextRangeObject.h"

namespace slideshow {

namespace {
constexpr int kText = 0;
}  // namespace

using automation::CallKind;
using automation::Variant;

TextRangeObject::TextRangeObject(std::shared_ptr<SlideShowInstance> instance,
                                 std::shared_ptr<const ShapeContent> shape)
    : ProgramObject(ObjectType::TextRange, std::move(instance)), m_shape(std::move(shape)) {}

Variant TextRangeObject::Answer(MemberCall& call) {
    if (call.Is(kText, CallKind::PropertyGet, "Text")) {
        return m_shape->text;
    }
    call.NotFound();
}

}  // namespace slideshow
