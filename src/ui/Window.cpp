/*
 * Models windows as plain objects and reports their changes to a host. The setters for text,
 * enabling and geometry return early when the value is unchanged; otherwise they store it and call
 * Notify, which reaches the host only while the window exists. Creation links a window to its
 * desktop and parent, and destruction takes the tree down children first. Sent messages run the
 * handler at once, while posted messages and timers go through the desktop's loop and do nothing
 * before the first creation.
 */
#include "ui/Window.h"

#include <algorithm>

namespace ui {

void Desktop::SetFocus(Window* window) {
    if (m_focus == window) {
        return;
    }
    // The new focus is stored before either call, so a host that asks for the focus during the
    // first one already gets the new window.
    Window* old = m_focus;
    m_focus = window;
    if (old != nullptr) {
        m_host.WindowChanged(*old, Change::Focus);
    }
    if (window != nullptr) {
        m_host.WindowChanged(*window, Change::Focus);
    }
}

// Clears the focus without a Change::Focus, unlike SetFocus; DestroyWindow calls it before telling
// the host that the window is gone.
void Desktop::Forget(Window* window) {
    if (m_focus == window) {
        m_focus = nullptr;
    }
}

// Handles are weak pointers to this anchor, so they expire with the object, not with
// DestroyWindow.
Window::Window() : m_anchor(std::make_shared<Window*>(this)) {}

Window::~Window() {
    // Derived classes destroy their windows in their own destructors; this
    // only catches a window that was left standing.
    if (m_exists) {
        Window::DestroyWindow();
    }
    *m_anchor = nullptr;
}

void Window::CreateWindow(Desktop& desktop, Window* parent, int id, const Rect& rect,
                          std::uint32_t style, bool visible, bool enabled) {
    m_desktop = &desktop;
    m_parent = parent;
    m_id = id;
    m_rect = rect;
    m_style = style;
    m_visible = visible;
    m_enabled = enabled;
    m_showState = ShowState::Normal;
    m_exists = true;
    if (parent != nullptr) {
        parent->m_children.push_back(this);
    }
    // The host is told last, when the fields and the parent's list are set. m_text is not touched,
    // so text set before creation is kept.
    desktop.GetHost().WindowCreated(*this);
}

void Window::DestroyWindow() {
    if (!m_exists) {
        return;
    }
    // Children go first; each removes itself from m_children.
    while (!m_children.empty()) {
        Window* child = m_children.back();
        child->DestroyWindow();
        // A child whose window does not exist returns at once and stays in the list; without this
        // removal the loop would never end.
        if (!m_children.empty() && m_children.back() == child) {
            m_children.pop_back();
        }
    }
    m_desktop->Forget(this);
    m_desktop->GetHost().WindowDestroyed(*this);
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_exists = false;
    m_visible = false;
}

void Window::Notify(Change change) {
    if (m_exists) {
        m_desktop->GetHost().WindowChanged(*this, change);
    }
}

void Window::SetWindowText(const std::string& text) {
    if (m_text == text) {
        return;
    }
    m_text = text;
    Notify(Change::Text);
}

void Window::EnableWindow(bool enable) {
    if (m_enabled == enable) {
        return;
    }
    m_enabled = enable;
    Notify(Change::Enabled);
}

void Window::ShowWindow(int command) {
    bool visible = m_visible;
    ShowState state = m_showState;
    switch (command) {
        case SW_HIDE:
            visible = false;
            break;
        case SW_SHOW:
            visible = true;
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            visible = true;
            state = ShowState::Normal;
            break;
        case SW_MINIMIZE:
            visible = true;
            state = ShowState::Minimized;
            break;
        case SW_MAXIMIZE:
            visible = true;
            state = ShowState::Maximized;
            break;
        default:
            return;
    }
    // Visibility is reported before the show state: SW_MAXIMIZE on a hidden normal window gives
    // Visible, then ShowState.
    if (visible != m_visible) {
        m_visible = visible;
        // The focus goes first, so the host hears of its loss before the window is reported
        // hidden.
        if (!visible && m_desktop != nullptr && HasFocus()) {
            m_desktop->SetFocus(nullptr);
        }
        Notify(Change::Visible);
    }
    if (state != m_showState) {
        m_showState = state;
        Notify(Change::ShowState);
    }
}

void Window::MoveWindow(const Rect& rect) {
    if (m_rect == rect) {
        return;
    }
    m_rect = rect;
    Notify(Change::Geometry);
}

void Window::SetFocus() {
    if (m_exists) {
        m_desktop->SetFocus(this);
    }
}

bool Window::HasFocus() const {
    return m_desktop != nullptr && m_desktop->GetFocus() == this;
}

void Window::BringWindowToTop() {
    Notify(Change::Activate);
}

void Window::RedrawWindow() {
    Notify(Change::Redraw);
}

LRESULT Window::SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Stays 0 when OnMessage leaves the result alone, as the base version does.
    LRESULT result = 0;
    OnMessage(Message{message, wParam, lParam}, result);
    return result;
}

void Window::PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (m_desktop != nullptr) {
        m_desktop->Loop().Post(*this, Message{message, wParam, lParam});
    }
}

void Window::SetTimer(std::uintptr_t id, unsigned periodMs) {
    if (m_desktop != nullptr) {
        m_desktop->Loop().SetTimer(*this, id, periodMs);
    }
}

void Window::KillTimer(std::uintptr_t id) {
    if (m_desktop != nullptr) {
        m_desktop->Loop().KillTimer(*this, id);
    }
}

void Window::MessageBox(const std::string& text) {
    if (m_desktop != nullptr) {
        m_desktop->GetHost().MessageBox(this, text);
    }
}

bool Window::OnMessage(const Message&, LRESULT&) {
    return false;
}

}  // namespace ui
