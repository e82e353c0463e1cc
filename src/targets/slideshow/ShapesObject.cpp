/*
 * Answers calls on a list of shapes: its title, its size, or one shape by number. No shape is
 * copied: a ShapeObject gets a pointer into the vector that shares the vector's ownership, so it
 * stays valid after this object is gone.
 */
#include "targets/slideshow/ShapesObject.h"

#include <algorithm>

#include "targets/slideshow/ShapeObject.h"

namespace slideshow {

namespace {
constexpr int kTitle = 2006;
constexpr int kCount = 2;  // not 11, as on the other collections
// DISPID 0 is the default member in automation, so a script's Shapes(1) means Item(1).
constexpr int kItem = 0;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

ShapesObject::ShapesObject(std::shared_ptr<SlideShowInstance> instance,
                           std::shared_ptr<const std::vector<ShapeContent>> shapes)
    : ProgramObject(ObjectType::Shapes, std::move(instance)), m_shapes(std::move(shapes)) {}

Variant ShapesObject::Answer(MemberCall& call) {
    const auto count = static_cast<std::int32_t>(m_shapes->size());
    if (call.Is(kTitle, CallKind::PropertyGet, "Title")) {
        // Searches the top level only, not the children of shapes; the first shape marked as title
        // wins.
        auto it = std::find_if(m_shapes->begin(), m_shapes->end(),
                               [](const ShapeContent& shape) { return shape.isTitle; });
        if (it == m_shapes->end()) {
            call.Fail("invalid request. This slide has no title.");
        }
        return DispatchRef(std::make_shared<ShapeObject>(
            Instance(), std::shared_ptr<const ShapeContent>(m_shapes, &*it)));
    }
    if (call.Is(kCount, CallKind::PropertyGet, "Count")) {
        return count;
    }
    if (call.Is(kItem, CallKind::Method, "Item", 1)) {
        const std::int32_t index = call.IntArg(0);
        // Item counts from 1: with 3 shapes, 1 to 3 become vector indexes 0 to 2, while 0 and 4
        // fail.
        if (index < 1 || index > count) {
            call.Fail("integer out of range. " + std::to_string(index) +
                      " is not in the valid range of 1 to " + std::to_string(count) + ".");
        }
        return DispatchRef(std::make_shared<ShapeObject>(
            Instance(), std::shared_ptr<const ShapeContent>(
                            m_shapes, &(*m_shapes)[static_cast<std::size_t>(index - 1)])));
    }
    call.NotFound();
}

}  // namespace slideshow
