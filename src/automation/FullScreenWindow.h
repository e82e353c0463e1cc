#pragma once

namespace automation {

// The top-level window that holds a hosted control's view, when it can fill
// the screen: the control finds it by walking up from its view's parent and
// asks it to go full screen and back.
class FullScreenWindow {
public:
    virtual ~FullScreenWindow() = default;

    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual bool IsFullScreen() const = 0;
};

}  // namespace automation
