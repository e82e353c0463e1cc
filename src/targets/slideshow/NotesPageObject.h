#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// A slide's notes page (a SlideRange of one notes slide).
class NotesPageObject : public ProgramObject {
public:
    NotesPageObject(std::shared_ptr<SlideShowInstance> instance,
                    std::shared_ptr<const SlideContent> slide);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<const SlideContent> m_slide;
};

}  // namespace slideshow
