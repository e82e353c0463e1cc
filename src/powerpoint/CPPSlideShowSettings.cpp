/*
 * Starts the show by a method call and wraps the window it returns.
 */
#include "powerpoint/CPPSlideShowSettings.h"

namespace {

constexpr int kRun = 2008;

}  // namespace

CPPSlideShowWindow CPPSlideShowSettings::Run() const {
    return CPPSlideShowWindow(Call(kRun).AsDispatch());
}
