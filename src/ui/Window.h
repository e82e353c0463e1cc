#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Desktop.h"
#include "ui/Message.h"
#include "ui/Rect.h"

namespace ui {

enum class WindowKind {
    Dialog,
    Button,
    Edit,
    ComboBox,
    TabControl,
    Static,
    Picture,
    Progress,
    ListView,
    Screen,
    Frame,  // a top-level frame window that hosts a control's view
};

enum class ShowState { Normal, Minimized, Maximized };

// A window of the model. Its state lives here; the host mirrors it. A window
// object exists before and after its window: Exists() tells whether the
// window is created.
class Window {
public:
    using Handle = std::weak_ptr<Window*>;

    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual WindowKind Kind() const = 0;

    bool Exists() const { return m_exists; }
    Desktop* GetDesktop() const { return m_desktop; }
    Window* GetParent() const { return m_parent; }
    const std::vector<Window*>& Children() const { return m_children; }
    int GetDlgCtrlID() const { return m_id; }
    std::uint32_t Style() const { return m_style; }
    // A handle that expires with the window object; for deferred delivery.
    Handle GetHandle() const { return m_anchor; }

    const std::string& GetWindowText() const { return m_text; }
    void SetWindowText(const std::string& text);

    bool IsWindowVisible() const { return m_visible; }
    bool IsWindowEnabled() const { return m_enabled; }
    void EnableWindow(bool enable);
    void ShowWindow(int command);
    ShowState GetShowState() const { return m_showState; }
    // The user minimised, maximised or restored the window through the window
    // system: the model follows without echo, so a later ShowWindow is not
    // taken for "no change".
    void SetShowStateFromHost(ShowState state) { m_showState = state; }

    Rect GetWindowRect() const { return m_rect; }
    void MoveWindow(const Rect& rect);
    Rect GetClientRect() const { return {0, 0, m_rect.Width(), m_rect.Height()}; }

    void SetFocus();
    bool HasFocus() const;
    void BringWindowToTop();
    void RedrawWindow();  // paints it again as soon as the running handler returns

    LRESULT SendMessage(std::uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostMessage(std::uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetTimer(std::uintptr_t id, unsigned periodMs);
    void KillTimer(std::uintptr_t id);

    void MessageBox(const std::string& text);

    // The window's message map; true when handled, with the result set.
    virtual bool OnMessage(const Message& message, LRESULT& result);

protected:
    // Makes the window exist as a child of parent (or top-level when null).
    void CreateWindow(Desktop& desktop, Window* parent, int id, const Rect& rect,
                      std::uint32_t style, bool visible, bool enabled);
    // Destroys the window (children first); the object stays.
    virtual void DestroyWindow();
    void Notify(Change change);
    // State changes that came from the user through the host: no echo back.
    void SetTextQuietly(const std::string& text) { m_text = text; }
    void SetRectQuietly(const Rect& rect) { m_rect = rect; }

private:
    std::shared_ptr<Window*> m_anchor;
    Desktop* m_desktop = nullptr;
    Window* m_parent = nullptr;
    std::vector<Window*> m_children;
    int m_id = 0;
    std::uint32_t m_style = 0;
    std::string m_text;
    Rect m_rect;
    bool m_exists = false;
    bool m_visible = false;
    bool m_enabled = true;
    ShowState m_showState = ShowState::Normal;
};

}  // namespace ui
