#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qt/BoxPlacement.h"
#include "qt/QtEventLoop.h"
#include "qt/QtMirror.h"
#include "ui/Host.h"
#include "ui/Window.h"

namespace qt {

class QtKeyboard;
class QtPaintPacer;

// The window system behind the model: every model window gets a mirror
// with its widget, and the modal boxes are Qt's.
class QtHost final : public ui::Host {
public:
    explicit QtHost(QtEventLoop& loop);
    ~QtHost() override;

    void WindowCreated(ui::Window& window) override;
    void WindowDestroyed(ui::Window& window) override;
    void WindowChanged(ui::Window& window, ui::Change change) override;

    void MessageBox(ui::Window* owner, const std::string& text) override;
    bool AskYesNo(ui::Window* owner, const std::string& text) override;
    std::optional<std::string> GetOpenFileName(ui::Window* owner, const std::string& filter,
                                               const std::string& defaultExtension) override;
    void FlushPaint() override;

    // The widget that shows the window; null when it has none.
    QWidget* WidgetOf(const ui::Window& window) const;
    QtMirror* MirrorOf(const ui::Window* window) const;
    // The window shown by this widget or its nearest mirrored ancestor.
    ui::Window* WindowAt(const QWidget* widget) const;
    // After a user's action: shows the model's state again, if the window is
    // still there, and lets a nested loop end whose condition now holds.
    void Resync(const ui::Window::Handle& handle, ui::Change change);
    void UserActed();
    // The widget has the keyboard focus now: the model's focus follows to
    // its control (a dialog's own focus stays the widgets' business).
    void FocusMoved(QWidget* now);
    const QtPaintPacer& Pacer() const { return *m_pacer; }
    // The widget of the program's main window (the first top-level dialog
    // without an owner), while it is there.
    QWidget* MainWidget() const { return m_main.data(); }

private:
    std::unique_ptr<QtMirror> MakeMirror(ui::Window& window);
    void ApplyChange(ui::Window& window, ui::Change change);
    // The text, content and enabled changes that waited while the
    // handheld's bytes were coming, shown now.
    void ApplyDeferred();
    QWidget* OwnerWidget(const ui::Window* owner) const;
    // After a top-level window was made, shown, hidden or brought forward:
    // the open boxes stay above the window in sight.
    void FollowTopWindow(QWidget* widget, bool broughtForward);

    QtEventLoop& m_loop;
    std::unordered_map<const ui::Window*, std::unique_ptr<QtMirror>> m_mirrors;
    std::unordered_map<const QWidget*, ui::Window*> m_windows;
    std::unique_ptr<QtKeyboard> m_keyboard;
    std::unique_ptr<QtPaintPacer> m_pacer;
    std::vector<std::pair<ui::Window*, ui::Change>> m_deferred;
    QMetaObject::Connection m_focusConnection;
    BoxPlacement m_boxes;
    QPointer<QWidget> m_main;
};

}  // namespace qt
