/*
 * Answers calls on the root object of the slide show program. The two collections are made anew on
 * each get and are given the same SlideShowInstance, so they work on one state. Quit goes straight
 * to that instance.
 */
#include "targets/slideshow/ApplicationObject.h"

#include "targets/slideshow/PresentationsObject.h"
#include "targets/slideshow/SlideShowWindowsObject.h"

namespace slideshow {

namespace {
constexpr int kPresentations = 2001;
constexpr int kSlideShowWindows = 2006;
constexpr int kQuit = 2021;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

ApplicationObject::ApplicationObject(std::shared_ptr<SlideShowInstance> instance)
    : ProgramObject(ObjectType::Application, std::move(instance)) {}

Variant ApplicationObject::Answer(MemberCall& call) {
    if (call.Is(kPresentations, CallKind::PropertyGet, "Presentations")) {
        return DispatchRef(std::make_shared<PresentationsObject>(Instance()));
    }
    if (call.Is(kSlideShowWindows, CallKind::PropertyGet, "SlideShowWindows")) {
        return DispatchRef(std::make_shared<SlideShowWindowsObject>(Instance()));
    }
    if (call.Is(kQuit, CallKind::Method, "Quit")) {
        Instance()->Quit();
        return {};
    }
    // No return follows, so NotFound has to end by throwing.
    call.NotFound();
}

}  // namespace slideshow
