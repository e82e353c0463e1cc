#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// The presentations collection, through which files are opened.
class PresentationsObject : public ProgramObject {
public:
    explicit PresentationsObject(std::shared_ptr<SlideShowInstance> instance);

protected:
    automation::Variant Answer(MemberCall& call) override;
};

}  // namespace slideshow
