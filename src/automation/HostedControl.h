#pragma once

#include <memory>

#include "automation/EventSource.h"

namespace ui {
class Window;
struct Rect;
}  // namespace ui

namespace automation {

// A control that a window of ours hosts: the same object as the Dispatch the
// registry created, reached from it with dynamic_cast.
class HostedControl {
public:
    virtual ~HostedControl() = default;

    // The control's view as a child window of `parent` with child id `id`,
    // covering `rect`; the parent owns the returned window. The control
    // keeps drawing into it until it goes.
    virtual std::unique_ptr<ui::Window> CreateView(ui::Window& parent, int id,
                                                   const ui::Rect& rect) = 0;
    // The control's events: an advised sink is called by member id (5701
    // CdromMediaChange with one integer, 5810 PlaylistCollectionChange).
    virtual EventSource& Events() = 0;
};

}  // namespace automation
