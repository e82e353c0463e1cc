/*
 * Presents one shape's read-only content as an object that scripts can call.
 */
#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// One shape.
class ShapeObject : public ProgramObject {
public:
    ShapeObject(std::shared_ptr<SlideShowInstance> instance,
                std::shared_ptr<const ShapeContent> shape);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    // ShapesObject passes a pointer that also shares ownership of the whole shape list.
    std::shared_ptr<const ShapeContent> m_shape;
};

}  // namespace slideshow
