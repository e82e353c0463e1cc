#pragma once

#include <span>
#include <string>

#include "automation/Dispatch.h"
#include "ui/Window.h"

// The page's sink for the jukebox's events: member 1,
// "OnDatabaseChangedEvent", asks the page to rebuild its playlist list;
// member 8, "OnQuittingEvent", to join the jukebox again. It only posts the
// request, so nothing is rebuilt inside a callback.
class CITunesEvents : public automation::Dispatch {
public:
    static constexpr int kArgumentCount = 2;

    // A page that is gone meanwhile hears nothing.
    explicit CITunesEvents(ui::Window::Handle page) : m_page(std::move(page)) {}

    // True for the standard dispatch interface, the jukebox's event
    // interface and the sink's own dispatch interface.
    bool QueryInterface(const std::string& interfaceId) const;

    // Member 1 with two arguments or member 8 with none posts its request;
    // any other member id, kind or argument count is refused with
    // AutomationError.
    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::span<const automation::Variant> args) override;

private:
    ui::Window::Handle m_page;
};
