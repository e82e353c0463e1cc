#pragma once

#include <QWidget>
#include <functional>

namespace qt {

// The widget of a dialog: a top-level window or a child pane (a tab page).
// It turns the window system's close box, window-state changes and the
// system menu request into callbacks; the model decides what follows.
class QtDialogWidget : public QWidget {
public:
    explicit QtDialogWidget(QWidget* parent, Qt::WindowFlags flags = {});

    // The close box (or the window manager's close): the window stays unless
    // the model destroys or hides it.
    std::function<void()> onClose;
    // Minimised, maximised or restored by the window system.
    std::function<void(Qt::WindowStates)> onWindowState;
    // The system menu was asked for, at that global position.
    std::function<void(QPoint)> onSystemMenu;

    // A window without caption draws its own border, as the sizing border
    // the window manager would give it.
    void SetOwnBorder(bool border);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_ownBorder = false;
};

}  // namespace qt
