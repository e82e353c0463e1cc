#pragma once

#include "automation/Dispatch.h"
#include "ui/Window.h"

// The player window's event sink: the two player events that change what
// the page lists become one posted message to the page each. A page that
// is gone meanwhile hears nothing.
class CWinPlayerEvents : public automation::Dispatch {
public:
    static constexpr int kCdromMediaChange = 5701;
    static constexpr int kPlaylistCollectionChange = 5810;

    explicit CWinPlayerEvents(ui::Window::Handle page) : m_page(std::move(page)) {}

    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::span<const automation::Variant> args) override;

private:
    ui::Window::Handle m_page;
};
