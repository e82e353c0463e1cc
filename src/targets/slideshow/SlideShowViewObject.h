#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// The view of a slide show window: position, state and navigation.
class SlideShowViewObject : public ProgramObject {
public:
    SlideShowViewObject(std::shared_ptr<SlideShowInstance> instance,
                        std::shared_ptr<SlideShow> show);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<SlideShow> m_show;
};

}  // namespace slideshow
