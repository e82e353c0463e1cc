/*
 * Declares the text frame's automation object, which holds the whole shape by shared pointer so
 * that it can hand it on.
 */
#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// The text frame of a shape.
class TextFrameObject : public ProgramObject {
public:
    TextFrameObject(std::shared_ptr<SlideShowInstance> instance,
                    std::shared_ptr<const ShapeContent> shape);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<const ShapeContent> m_shape;
};

}  // namespace slideshow
