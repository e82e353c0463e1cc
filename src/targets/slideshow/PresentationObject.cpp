/*
 * Answers property gets on an opened presentation by handing out child objects. Slides and
 * SlideShowSettings are made anew for each call, but they are given the same instance and the same
 * content.
 */
#include "targets/slideshow/PresentationObject.h"

#include "targets/slideshow/SlideShowSettingsObject.h"
#include "targets/slideshow/SlidesObject.h"

namespace slideshow {

namespace {
constexpr int kSlides = 2011;
constexpr int kSlideShowSettings = 2015;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

PresentationObject::PresentationObject(std::shared_ptr<SlideShowInstance> instance,
                                       std::shared_ptr<const PresentationContent> presentation)
    : ProgramObject(ObjectType::Presentation, std::move(instance)),
      m_presentation(std::move(presentation)) {}

Variant PresentationObject::Answer(MemberCall& call) {
    if (call.Is(kSlides, CallKind::PropertyGet, "Slides")) {
        return DispatchRef(std::make_shared<SlidesObject>(Instance(), m_presentation));
    }
    if (call.Is(kSlideShowSettings, CallKind::PropertyGet, "SlideShowSettings")) {
        return DispatchRef(std::make_shared<SlideShowSettingsObject>(Instance(), m_presentation));
    }
    // Reached by an unknown DISPID and also by these two with another kind, such as a put.
    // NotFound doesn't return, so no Variant is needed after it.
    call.NotFound();
}

}  // namespace slideshow
