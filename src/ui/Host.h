#pragma once

#include <optional>
#include <string>

namespace ui {

class Window;

// What changed on a window, so that the host can mirror it.
enum class Change {
    Text,
    Visible,
    Enabled,
    Checked,
    Items,      // combo box entries or tab items
    Selection,  // combo box or tab selection
    Geometry,
    Focus,
    ShowState,   // minimised, maximised, restored
    Redraw,      // paint again, once the running handler has returned
    Content,     // a Screen's title, body or shade; a picture's pixels; a bar's position
    Activate,    // bring the top-level window to the front
    Menu,        // the system menu
    FullScreen,  // a frame window entered or left full screen
    Icon,        // a frame window's icon, a button's theme icon
    Font,        // a static text's size and weight
};

// The window system behind the model: it mirrors every window and serves
// the modal boxes. The Qt host is the real one; RecordingHost serves tests.
class Host {
public:
    virtual ~Host() = default;

    virtual void WindowCreated(Window& window) = 0;
    virtual void WindowDestroyed(Window& window) = 0;
    virtual void WindowChanged(Window& window, Change change) = 0;

    // A modal box with one OK button and the caption "Deskwand".
    virtual void MessageBox(Window* owner, const std::string& text) = 0;
    // A modal Yes/No question with the caption "Deskwand"; true for Yes.
    // No is the default button: Enter, or a box closed otherwise, is a No.
    virtual bool AskYesNo(Window* owner, const std::string& text) = 0;
    // filter: "Name (*.ext)|*.ext|...||"; returns the chosen full path.
    virtual std::optional<std::string> GetOpenFileName(Window* owner, const std::string& filter,
                                                       const std::string& defaultExtension) = 0;

    // Paints whatever is pending now, before a slow operation blocks the loop.
    virtual void FlushPaint() = 0;
};

}  // namespace ui
