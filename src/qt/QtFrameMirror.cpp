#include "qt/QtFrameMirror.h"

#include "qt/QtHost.h"
#include "qt/QtIcon.h"
#include "qt/ScreenFit.h"

namespace qt {

namespace {

// Frame rects are pixels: one unit is one pixel both ways.
const DialogUnits kPixels(4, 8);

}  // namespace

QtFrameMirror::QtFrameMirror(QtHost& host, ui::FrameWindow& frame)
    : QtMirror(host, frame, new QtFrameWidget(), kPixels), m_frame(frame) {
    QtFrameWidget* widget = FrameWidget();
    widget->setWindowIcon(QIcon(IconPixmap(frame.IconId())));
    widget->onResize = [this](int width, int height) {
        const ui::Rect rect = m_frame.GetWindowRect();
        // An event with the size the model already has ends here: with a model of 800 by 600, a
        // report of 800 by 600 is no user action.
        if (m_applying || (rect.Width() == width && rect.Height() == height)) {
            return;
        }
        UserAction(
            [width, height](ui::Window& w) {
                static_cast<ui::FrameWindow&>(w).SizeFromHost(width, height);
            },
            ui::Change::Geometry);
    };
    widget->onWindowState = [this](Qt::WindowStates states) {
        // Full screen is the model's to set; the other states follow the user.
        m_frame.SetShowStateFromHost(ShowStateOf(states));
    };
    widget->onClose = [this] {
        UserAction([](ui::Window& w) { static_cast<ui::FrameWindow&>(w).CloseFromHost(); },
                   ui::Change::Visible);
    };
}

QtFrameMirror::~QtFrameMirror() {
    // The base destructor hides the widget but leaves its deletion to the event loop, so the
    // widget outlives this mirror. Callbacks that captured this must go first.
    if (QtFrameWidget* widget = FrameWidget()) {
        widget->onResize = nullptr;
        widget->onClose = nullptr;
        widget->onWindowState = nullptr;
    }
}

void QtFrameMirror::Apply(ui::Change change) {
    QtFrameWidget* widget = FrameWidget();
    if (widget == nullptr) {
        return;
    }
    switch (change) {
        case ui::Change::Text:
            widget->setWindowTitle(QString::fromStdString(m_frame.GetWindowText()));
            widget->setWindowIconText(widget->windowTitle());
            break;
        case ui::Change::Icon:
            widget->setWindowIcon(QIcon(IconPixmap(m_frame.IconId())));
            break;
        case ui::Change::FullScreen:
        case ui::Change::ShowState:
            ApplyVisible();
            break;
        case ui::Change::Activate:
            if (widget->isVisible()) {
                widget->raise();
                widget->activateWindow();
            }
            break;
        default:
            QtMirror::Apply(change);
            break;
    }
}

void QtFrameMirror::ApplyGeometry() {
    QtFrameWidget* widget = FrameWidget();
    if (widget == nullptr || m_frame.IsFullScreen()) {
        return;
    }
    // Only the size: the window system places the frame.
    const ui::Rect rect = m_frame.GetWindowRect();
    // A visible widget gets its resize event inside this call, while the flag is up. A hidden one
    // gets it when shown, and the equal size stops it then.
    m_applying = true;
    widget->resize(rect.Width(), rect.Height());
    m_applying = false;
}

void QtFrameMirror::ApplyVisible() {
    QtFrameWidget* widget = FrameWidget();
    if (widget == nullptr) {
        return;
    }
    if (!m_frame.IsWindowVisible()) {
        widget->hide();
        return;
    }
    const bool maximized = m_frame.GetShowState() == ui::ShowState::Maximized;
    if (m_frame.IsFullScreen() || maximized) {
        if (!widget->isFullScreen() && !widget->isMaximized()) {
            m_normalSize = widget->size();
        }
        // The main window's screen, or its free area, given as the geometry
        // too: without a window manager the request alone changes nothing.
        const QRect room = m_frame.IsFullScreen() ? ScreenFit::ScreenOf(m_host.MainWidget())
                                                  : ScreenFit::AreaOf(m_host.MainWidget());
        if (room.isValid()) {
            widget->setGeometry(room);
        }
        m_placed = true;
        if (m_frame.IsFullScreen()) {
            widget->showFullScreen();
        } else {
            widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
            widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
            widget->showMaximized();
        }
        return;
    }
    if ((widget->isFullScreen() || widget->isMaximized()) && m_normalSize.isValid()) {
        widget->showNormal();
        widget->resize(m_normalSize);
        m_placed = false;  // centred again, as when it first opened
    }
    const bool placing = !m_placed;
    const QRect area = ScreenFit::AreaOf(m_host.MainWidget());
    if (placing && area.isValid()) {
        // Centred on the main window's screen and wholly on it, however
        // large it was made.
        widget->move(area.center() - QPoint(widget->width() / 2, widget->height() / 2));
        ScreenFit::Fit(*widget, area);
    }
    m_placed = true;
    // A window shown minimised is only in the task bar: it takes no focus.
    const bool minimized = m_frame.GetShowState() == ui::ShowState::Minimized;
    widget->setAttribute(Qt::WA_ShowWithoutActivating, minimized);
    widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, minimized);
    ShowWithState(*widget, m_frame.GetShowState());
    if (placing) {
        ScreenFit::Fit(*widget, area);  // again, now that its frame is known
    }
}

}  // namespace qt
