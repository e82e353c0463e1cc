/*
 * Reaches PowerPoint through fixed dispatch ids: the two collections are property reads wrapped in
 * their own classes, and Quit is a method call.
 */
#include "powerpoint/CPPApplication.h"

namespace {

constexpr int kPresentations = 2001;
constexpr int kSlideShowWindows = 2006;
constexpr int kQuit = 2021;

}  // namespace

CPPPresentations CPPApplication::GetPresentations() const {
    return CPPPresentations(GetRef(kPresentations));
}

CPPSlideShowWindows CPPApplication::GetSlideShowWindows() const {
    return CPPSlideShowWindows(GetRef(kSlideShowWindows));
}

void CPPApplication::Quit() const {
    Call(kQuit);
}
