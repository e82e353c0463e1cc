#pragma once

#include <vector>

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// The shapes of a slide or of a notes page.
class ShapesObject : public ProgramObject {
public:
    ShapesObject(std::shared_ptr<SlideShowInstance> instance,
                 std::shared_ptr<const std::vector<ShapeContent>> shapes);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<const std::vector<ShapeContent>> m_shapes;
};

}  // namespace slideshow
