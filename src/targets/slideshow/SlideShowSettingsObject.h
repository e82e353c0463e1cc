#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// A presentation's slide show settings, which run its show.
class SlideShowSettingsObject : public ProgramObject {
public:
    SlideShowSettingsObject(std::shared_ptr<SlideShowInstance> instance,
                            std::shared_ptr<const PresentationContent> presentation);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<const PresentationContent> m_presentation;
};

}  // namespace slideshow
