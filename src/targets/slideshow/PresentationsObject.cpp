#include "targets/slideshow/PresentationsObject.h"

#include "targets/slideshow/PresentationObject.h"

namespace slideshow {

namespace {
constexpr int kOpen = 2004;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

PresentationsObject::PresentationsObject(std::shared_ptr<SlideShowInstance> instance)
    : ProgramObject(ObjectType::Presentations, std::move(instance)) {}

Variant PresentationsObject::Answer(MemberCall& call) {
    if (call.Is(kOpen, CallKind::Method, "Open", 4)) {
        const std::string& path = call.TextArg(0);
        // ReadOnly, Untitled and WithWindow: every presentation here is
        // read-only and has no document window.
        for (std::size_t i = 1; i < 4; ++i) {
            call.IntArg(i);
        }
        return DispatchRef(
            std::make_shared<PresentationObject>(Instance(), Instance()->Open(path)));
    }
    call.NotFound();
}

}  // namespace slideshow
