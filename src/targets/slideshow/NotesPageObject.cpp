/*
 * Answers calls on a slide's notes page, whose one member is Shapes; a call that doesn't match it
 * ends in NotFound.
 */
#include "targets/slideshow/NotesPageObject.h"

#include "targets/slideshow/ShapesObject.h"

namespace slideshow {

namespace {
constexpr int kShapes = 2003;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

NotesPageObject::NotesPageObject(std::shared_ptr<SlideShowInstance> instance,
                                 std::shared_ptr<const SlideContent> slide)
    : ProgramObject(ObjectType::NotesPage, std::move(instance)), m_slide(std::move(slide)) {}

Variant NotesPageObject::Answer(MemberCall& call) {
    if (call.Is(kShapes, CallKind::PropertyGet, "Shapes")) {
        // This shared_ptr points at notesShapes but shares ownership of the whole slide, so
        // whoever holds it keeps the slide alive.
        return DispatchRef(std::make_shared<ShapesObject>(
            Instance(),
            std::shared_ptr<const std::vector<ShapeContent>>(m_slide, &m_slide->notesShapes)));
    }
    call.NotFound();
}

}  // namespace slideshow
