/*
 * Identifies a slide by presentation and index, so it can still answer after the show it came from
 * has ended.
 */
#pragma once

#include <cstddef>

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// One slide of a presentation.
class SlideObject : public ProgramObject {
public:
    SlideObject(std::shared_ptr<SlideShowInstance> instance,
                std::shared_ptr<const PresentationContent> presentation, std::size_t index);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<const PresentationContent> m_presentation;
    // Counts from 0, unlike the show positions scripts see.
    std::size_t m_index;
};

}  // namespace slideshow
