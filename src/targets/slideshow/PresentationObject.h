/*
 * Declares the automation object that stands for one opened presentation.
 */
#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// One opened presentation.
class PresentationObject : public ProgramObject {
public:
    PresentationObject(std::shared_ptr<SlideShowInstance> instance,
                       std::shared_ptr<const PresentationContent> presentation);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    // Handed on to the objects Answer makes; const, as the content is shared.
    std::shared_ptr<const PresentationContent> m_presentation;
};

}  // namespace slideshow
