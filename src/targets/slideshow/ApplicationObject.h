#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// The application object: what "Powerpoint.Application" creates.
class ApplicationObject : public ProgramObject {
public:
    explicit ApplicationObject(std::shared_ptr<SlideShowInstance> instance);

protected:
    automation::Variant Answer(MemberCall& call) override;
};

}  // namespace slideshow
