#pragma once

#include "targets/slideshow/ProgramObject.h"

namespace slideshow {

// The application's running slide show windows, oldest first.
class SlideShowWindowsObject : public ProgramObject {
public:
    explicit SlideShowWindowsObject(std::shared_ptr<SlideShowInstance> instance);

protected:
    automation::Variant Answer(MemberCall& call) override;
};

}  // namespace slideshow
