/*
 * Turns automation calls on a view into calls on the show behind it. The presenter's keys act on
 * the same show, so position and state can change between two calls of a script.
 */
#include "targets/slideshow/SlideShowViewObject.h"

#include "targets/slideshow/SlideObject.h"

namespace slideshow {

namespace {
constexpr int kCurrentShowPosition = 2027;
// One DISPID serves reading and writing; the call kind tells them apart.
constexpr int kState = 2006;
constexpr int kFirst = 2017;
constexpr int kLast = 2018;
constexpr int kNext = 2019;
constexpr int kPrevious = 2020;
constexpr int kExit = 2025;
constexpr int kSlide = 2004;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

SlideShowViewObject::SlideShowViewObject(std::shared_ptr<SlideShowInstance> instance,
                                         std::shared_ptr<SlideShow> show)
    : ProgramObject(ObjectType::SlideShowView, std::move(instance)), m_show(std::move(show)) {}

Variant SlideShowViewObject::Answer(MemberCall& call) {
    // Tested before the member is looked up, so once the show has ended even an unknown member
    // gets this failure.
    if (!m_show->IsOpen()) {
        call.Fail("the slide show has ended.");
    }
    SlideShow& show = *m_show;
    if (call.Is(kCurrentShowPosition, CallKind::PropertyGet, "CurrentShowPosition")) {
        // With 3 slides, Next on the last one leaves this at 3 and sets State to 5, so the end
        // shows only in State.
        return show.Position();
    }
    if (call.Is(kState, CallKind::PropertyGet, "State")) {
        return show.GetState();
    }
    if (call.Is(kState, CallKind::PropertyPut, "State", 1)) {
        const std::int32_t state = call.IntArg(0);
        // Writing 5 brings up the end screen, and 1 then returns to the same slide; 0 or 6 fails
        // and changes nothing.
        if (!show.SetState(state)) {
            call.Fail("the value " + std::to_string(state) + " is out of range (1 to 5).");
        }
        return {};
    }
    if (call.Is(kFirst, CallKind::Method, "First")) {
        show.First();
        return {};
    }
    if (call.Is(kLast, CallKind::Method, "Last")) {
        show.Last();
        return {};
    }
    if (call.Is(kNext, CallKind::Method, "Next")) {
        show.Next();
        return {};
    }
    if (call.Is(kPrevious, CallKind::Method, "Previous")) {
        show.Previous();
        return {};
    }
    if (call.Is(kExit, CallKind::Method, "Exit")) {
        show.Exit();
        return {};
    }
    if (call.Is(kSlide, CallKind::PropertyGet, "Slide")) {
        // Position 3 gives index 2. The object keeps that index and does not follow the show to
        // later slides.
        return DispatchRef(std::make_shared<SlideObject>(
            Instance(), show.Presentation(), static_cast<std::size_t>(show.SlideIndex())));
    }
    call.NotFound();
}

}  // namespace slideshow
