#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace qt {

// Where the host's modal boxes stand: above the window the user is looking
// at, so that a presenter sees them over a full-screen slide show. That is a
// visible full-screen window, else the top-level window shown last that is
// still visible and not minimised, else the owner's window. A box keeps its
// owner as parent (it must outlive the window it stands above) and is made
// transient for that window instead; boxes opened inside a box stand above it.
class BoxPlacement {
public:
    // While it lives, the box is placed and kept above the right window.
    class OpenBox {
    public:
        OpenBox(BoxPlacement& placement, QWidget& box, QWidget* ownerWindow);
        ~OpenBox();
        OpenBox(const OpenBox&) = delete;
        OpenBox& operator=(const OpenBox&) = delete;

    private:
        BoxPlacement& m_placement;
    };

    // A top-level window was shown, restored or brought to the front.
    void Shown(QWidget& window);
    // Windows came, went or changed: an open box whose window is no longer
    // the one to stand above moves to the one that is. After a window was
    // brought to the front, the open boxes are raised above it again.
    void Refresh(bool raise);

    // The window a new box stands above.
    QWidget* Target(QWidget* ownerWindow) const;

private:
    struct Box {
        QPointer<QWidget> box;
        QPointer<QWidget> owner;
        QPointer<QWidget> above;
    };

    // Without looking at the open boxes.
    QWidget* WindowTarget(QWidget* ownerWindow) const;
    static void PlaceAbove(QWidget& box, QWidget& window);

    std::vector<QPointer<QWidget>> m_shown;  // oldest first
    std::vector<Box> m_boxes;                // innermost last
};

}  // namespace qt
