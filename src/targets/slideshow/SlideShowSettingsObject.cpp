/*
 * Answers the Run call by starting the presentation's show, or starting it over if its window is
 * open, and returns a window object tied to that show.
 */
#include "targets/slideshow/SlideShowSettingsObject.h"

#include "targets/slideshow/SlideShowWindowObject.h"

namespace slideshow {

namespace {
constexpr int kRun = 2008;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

SlideShowSettingsObject::SlideShowSettingsObject(
    std::shared_ptr<SlideShowInstance> instance,
    std::shared_ptr<const PresentationContent> presentation)
    : ProgramObject(ObjectType::SlideShowSettings, std::move(instance)),
      m_presentation(std::move(presentation)) {}

Variant SlideShowSettingsObject::Answer(MemberCall& call) {
    if (call.Is(kRun, CallKind::Method, "Run")) {
        // An empty deck is reported as a failure, since a show of it would have only the end text
        // to draw.
        if (m_presentation->slides->empty()) {
            call.Fail("the presentation has no slides to show.");
        }
        return DispatchRef(
            std::make_shared<SlideShowWindowObject>(Instance(), Instance()->Run(m_presentation)));
    }
    call.NotFound();
}

}  // namespace slideshow
