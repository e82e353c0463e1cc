#pragma once

#include "ui/EventLoop.h"
#include "ui/Host.h"

namespace ui {

class Window;

// The loop and the host that every window of one program shares, and the
// window with the keyboard focus.
class Desktop {
public:
    Desktop(EventLoop& loop, Host& host) : m_loop(loop), m_host(host) {}

    EventLoop& Loop() const { return m_loop; }
    Host& GetHost() const { return m_host; }

    Window* GetFocus() const { return m_focus; }
    void SetFocus(Window* window);

private:
    friend class Window;
    void Forget(Window* window);

    EventLoop& m_loop;
    Host& m_host;
    Window* m_focus = nullptr;
};

}  // namespace ui
