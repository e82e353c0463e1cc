/*
 * Declares the automation object for a presentation's slides, which keeps the presentation's
 * content alive through a shared pointer and cannot change it.
 */
#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// The slides of a presentation.
class SlidesObject : public ProgramObject {
public:
    SlidesObject(std::shared_ptr<SlideShowInstance> instance,
                 std::shared_ptr<const PresentationContent> presentation);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<const PresentationContent> m_presentation;
};

}  // namespace slideshow
