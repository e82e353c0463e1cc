#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// The whole text of a text frame.
class TextRangeObject : public ProgramObject {
public:
    TextRangeObject(std::shared_ptr<SlideShowInstance> instance,
                    std::shared_ptr<const ShapeContent> shape);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<const ShapeContent> m_shape;
};

}  // namespace slideshow
