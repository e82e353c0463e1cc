/*
 * Gives scripts a show's view and lets them bring its window to the front.
 */
#include "targets/slideshow/SlideShowWindowObject.h"

#include "targets/slideshow/SlideShowViewObject.h"

namespace slideshow {

namespace {
constexpr int kView = 2003;
constexpr int kActivate = 2012;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

SlideShowWindowObject::SlideShowWindowObject(std::shared_ptr<SlideShowInstance> instance,
                                             std::shared_ptr<SlideShow> show)
    : ProgramObject(ObjectType::SlideShowWindow, std::move(instance)), m_show(std::move(show)) {}

Variant SlideShowWindowObject::Answer(MemberCall& call) {
    if (call.Is(kView, CallKind::PropertyGet, "View")) {
        // The presenter can close the window while a script still holds this object, so both
        // members check first.
        if (!m_show->IsOpen()) {
            call.Fail("the slide show window is closed.");
        }
        return DispatchRef(std::make_shared<SlideShowViewObject>(Instance(), m_show));
    }
    if (call.Is(kActivate, CallKind::Method, "Activate")) {
        // SlideShow::Activate silently does nothing on a closed window; this check is what tells
        // the script.
        if (!m_show->IsOpen()) {
            call.Fail("the slide show window is closed.");
        }
        m_show->Activate();
        return {};
    }
    call.NotFound();
}

}  // namespace slideshow
