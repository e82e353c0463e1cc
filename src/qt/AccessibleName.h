#pragma once

#include <QString>

namespace ui {
class Window;
}

namespace qt {

// The name under which assistive tools know a control that shows no text
// of its own: an edit or a list is named by what it holds, or, as the
// window system names it, by the label that stands before it in its
// dialog. Empty when the control's own text names it.
class AccessibleName {
public:
    static QString Of(const ui::Window& control);
};

}  // namespace qt
