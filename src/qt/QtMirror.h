#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "qt/DialogUnits.h"
#include "ui/Host.h"
#include "ui/Window.h"

namespace qt {

class QtHost;

// One model window and the widget that shows it. The model's state goes
// into the widget (Apply); the user's actions go to the model as the same
// calls a test makes (Click, TypeText, SelectFromUser), never as widget
// state that the model would have to read back.
class QtMirror : public QObject {
public:
    // widget: made by the derived mirror; the mirror deletes it (later, as
    // it may be inside one of its own events) when the window goes.
    QtMirror(QtHost& host, ui::Window& window, QWidget* widget, const DialogUnits& units);
    ~QtMirror() override;

    ui::Window& Model() const { return m_window; }
    QWidget* Widget() const { return m_widget.data(); }

    // Where the widgets of child windows go, and the units of their rects.
    virtual QWidget* Container() const { return m_widget.data(); }
    virtual const DialogUnits& ChildUnits() const { return m_units; }
    // The widget that takes the keyboard focus for the window.
    virtual QWidget* FocusWidget() const { return m_widget.data(); }

    // Shows the model's state of that kind.
    virtual void Apply(ui::Change change);
    // The whole state, once the mirror is made.
    void ApplyAll();

protected:
    // Runs the user's action on the model and then shows the model's state
    // of that kind again, as the model may have refused. The action may end
    // the window and this mirror with it.
    void UserAction(const std::function<void(ui::Window&)>& action, ui::Change resync);

    // A top-level window's states as the model names them, and back: the
    // model's state shown on the widget.
    static ui::ShowState ShowStateOf(Qt::WindowStates states);
    static void ShowWithState(QWidget& widget, ui::ShowState state);

    const DialogUnits& Units() const { return m_units; }
    virtual void ApplyGeometry();
    virtual void ApplyVisible();
    void ApplyFocus();

    QtHost& m_host;
    ui::Window& m_window;

private:
    QPointer<QWidget> m_widget;
    DialogUnits m_units;
};

}  // namespace qt
