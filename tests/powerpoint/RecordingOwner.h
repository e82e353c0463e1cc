#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "link/Frame.h"
#include "pages/IPageOwner.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/MemorySettingsStore.h"
#include "ui/RecordingHost.h"

// The main window as a page sees it, for the tests: it records every frame
// the page sends (as its payload bytes) and owns a desktop with a manual
// loop and a recording host, a main window, settings and a registry.
class RecordingOwner : public IPageOwner {
public:
    struct Frame {
        wire::FrameType type;
        std::vector<std::uint8_t> payload;
    };

    RecordingOwner();
    virtual ~RecordingOwner() = default;

    void SendStatusWord(std::uint32_t value) override;
    void SendStatusText(const std::string& text) override;
    void SendNotesText(const std::string& text) override;
    void SendCapabilities(std::uint32_t value) override;
    void SendKeyMap(const wire::KeyMap& keyMap) override;

    bool IgnoreDisconnect() const override { return ignoreDisconnect; }
    ui::Dialog& MainWindow() override { return mainWindow; }
    SettingsStore& Settings() override { return settings; }
    automation::ObjectRegistry& Automation() override { return registry; }

    // The texts of the text frames of one type, in order, without their zero.
    std::vector<std::string> Texts(wire::FrameType type) const;
    // The words of the number frames of one type, in order.
    std::vector<std::uint32_t> Words(wire::FrameType type) const;

    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
    ui::Dialog mainWindow;
    MemorySettingsStore settings;
    automation::ObjectRegistry registry;
    bool ignoreDisconnect = false;
    std::vector<Frame> frames;
};
