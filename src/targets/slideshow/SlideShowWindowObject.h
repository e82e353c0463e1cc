/*
 * Declares the object that answers automation calls about one slide show, sharing ownership of
 * that show through m_show.
 */
#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// One slide show window.
class SlideShowWindowObject : public ProgramObject {
public:
    SlideShowWindowObject(std::shared_ptr<SlideShowInstance> instance,
                          std::shared_ptr<SlideShow> show);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<SlideShow> m_show;
};

}  // namespace slideshow
