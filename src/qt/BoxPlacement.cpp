/*
 * Tracks open boxes as a stack and shown windows as a list, and works out from both where each box
 * goes. Opening a box pushes it and Refresh later walks the stack from the outermost box inwards,
 * placing each against the one below it. Widgets are held through QPointer, so a destroyed one
 * reads as null and is passed over.
 */
#include "qt/BoxPlacement.h"

#include <QWindow>
#include <algorithm>

namespace qt {

namespace {

bool InSight(const QWidget* window) {
    return window != nullptr && window->isVisible() && !window->isMinimized();
}

}  // namespace

BoxPlacement::OpenBox::OpenBox(BoxPlacement& placement, QWidget& box, QWidget* ownerWindow)
    : m_placement(placement) {
    QWidget* above = placement.Target(ownerWindow);
    if (above != nullptr && above != ownerWindow) {
        PlaceAbove(box, *above);
    }
    // Recorded even when nothing was moved, as Refresh compares against it to see a change.
    placement.m_boxes.push_back({&box, ownerWindow, above});
}

BoxPlacement::OpenBox::~OpenBox() {
    // Takes off the last box, whichever it is, so OpenBox objects must end in the reverse order of
    // their making.
    m_placement.m_boxes.pop_back();
}

void BoxPlacement::Shown(QWidget& window) {
    // Dropping the earlier entry keeps each window in the list once and makes it the latest.
    std::erase_if(m_shown, [&](const QPointer<QWidget>& w) { return w.isNull() || w == &window; });
    m_shown.emplace_back(&window);
}

QWidget* BoxPlacement::WindowTarget(QWidget* ownerWindow) const {
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it) {
        if (InSight(*it) && (*it)->isFullScreen()) {
            return *it;
        }
    }
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it) {
        if (InSight(*it)) {
            return *it;
        }
    }
    return ownerWindow;
}

QWidget* BoxPlacement::Target(QWidget* ownerWindow) const {
    for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it) {
        if (InSight(it->box)) {
            return it->box;
        }
    }
    return WindowTarget(ownerWindow);
}

void BoxPlacement::Refresh(bool raise) {
    QWidget* below = nullptr;
    for (Box& open : m_boxes) {
        QWidget* above = below != nullptr ? below : WindowTarget(open.owner);
        const bool moved = above != nullptr && above != open.above.data();
        if (open.box && moved) {
            PlaceAbove(*open.box, *above);
            open.above = above;
        }
        if (open.box && (moved || raise)) {
            open.box->raise();
        }
        // A hidden box leaves below as it was, so the next one stands above the nearest box in
        // sight.
        if (InSight(open.box)) {
            below = open.box;
        }
    }
}

void BoxPlacement::PlaceAbove(QWidget& box, QWidget& window) {
    box.winId();  // the box's own window, to name its transient parent
    if (QWindow* handle = box.windowHandle(); handle != nullptr && window.windowHandle()) {
        handle->setTransientParent(window.windowHandle());
    }
    box.adjustSize();
    // Needs the final size, hence adjustSize first. An 800x600 frame at (100,100) has its centre
    // at (499,399); a 200x100 box has (99,49), so it goes to (400,350).
    box.move(window.frameGeometry().center() - box.rect().center());
}

}  // namespace qt
