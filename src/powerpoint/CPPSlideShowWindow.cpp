/*
 * Hands out the view that steers the show and activates the window by a method call.
 */
#include "powerpoint/CPPSlideShowWindow.h"

namespace {

constexpr int kView = 2003;
constexpr int kActivate = 2012;

}  // namespace

CPPSlideShowView CPPSlideShowWindow::GetView() const {
    return CPPSlideShowView(GetRef(kView));
}

void CPPSlideShowWindow::Activate() const {
    Call(kActivate);
}
