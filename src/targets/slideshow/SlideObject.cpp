/*
 * Answers automation calls on one slide by wrapping its stored shapes or notes page in a new
 * object for each request, without copying the content.
 */
#include "targets/slideshow/SlideObject.h"

#include "targets/slideshow/NotesPageObject.h"
#include "targets/slideshow/ShapesObject.h"

namespace slideshow {

namespace {
constexpr int kShapes = 2003;
constexpr int kNotesPage = 2022;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

SlideObject::SlideObject(std::shared_ptr<SlideShowInstance> instance,
                         std::shared_ptr<const PresentationContent> presentation, std::size_t index)
    : ProgramObject(ObjectType::Slide, std::move(instance)),
      m_presentation(std::move(presentation)),
      m_index(index) {}

// The index counts from 0 and is checked on every call: at() throws std::out_of_range when it lies
// past the last slide.
Variant SlideObject::Answer(MemberCall& call) {
    // The references share the presentation's ownership, so they stay valid
    // whatever happens to this slide object.
    const std::shared_ptr<const SlideContent> slide(m_presentation,
                                                    &m_presentation->slides->at(m_index));
    if (call.Is(kShapes, CallKind::PropertyGet, "Shapes")) {
        // Points at the shapes but shares the ownership held by slide, which keeps the whole
        // presentation alive.
        return DispatchRef(std::make_shared<ShapesObject>(
            Instance(), std::shared_ptr<const std::vector<ShapeContent>>(slide, &slide->shapes)));
    }
    if (call.Is(kNotesPage, CallKind::PropertyGet, "NotesPage")) {
        // A slide without a notes page answers with an empty reference, not with an error.
        if (!slide->hasNotesPage) {
            return DispatchRef();
        }
        return DispatchRef(std::make_shared<NotesPageObject>(Instance(), slide));
    }
    call.NotFound();
}

}  // namespace slideshow
