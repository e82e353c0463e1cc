/*
 * Turns each operation on a running show into one dispatch call: position, state and slide are
 * read as properties, while movement and exit are method calls whose result is dropped.
 */
#include "powerpoint/CPPSlideShowView.h"

namespace {

constexpr int kCurrentShowPosition = 2027;
constexpr int kState = 2006;
constexpr int kFirst = 2017;
constexpr int kLast = 2018;
constexpr int kNext = 2019;
constexpr int kPrevious = 2020;
constexpr int kExit = 2025;
constexpr int kSlide = 2004;

}  // namespace

std::int32_t CPPSlideShowView::GetCurrentShowPosition() const {
    return GetInt(kCurrentShowPosition);
}

std::int32_t CPPSlideShowView::GetState() const {
    return GetInt(kState);
}

// Writes the dispatch id that GetState reads, so blanking and resuming a show are state changes,
// not methods.
void CPPSlideShowView::SetState(std::int32_t state) const {
    Put(kState, state);
}

void CPPSlideShowView::First() const {
    Call(kFirst);
}

void CPPSlideShowView::Last() const {
    Call(kLast);
}

void CPPSlideShowView::Next() const {
    Call(kNext);
}

void CPPSlideShowView::Previous() const {
    Call(kPrevious);
}

void CPPSlideShowView::Exit() const {
    Call(kExit);
}

CPPSlide CPPSlideShowView::GetSlide() const {
    return CPPSlide(GetRef(kSlide));
}
