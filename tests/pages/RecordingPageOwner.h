#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "pages/IPageOwner.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/MemorySettingsStore.h"

// The main window as a page sees it, on any desktop: a created top-level
// window, an in-memory settings store, and senders that record every frame
// as the bytes the handheld would receive.
class RecordingPageOwner : public IPageOwner {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit RecordingPageOwner(ui::Desktop& desktop);
    virtual ~RecordingPageOwner() = default;

    void SendStatusWord(std::uint32_t value) override;
    void SendStatusText(const std::string& text) override;
    void SendNotesText(const std::string& text) override;
    void SendCapabilities(std::uint32_t value) override;
    void SendKeyMap(const wire::KeyMap& keyMap) override;

    bool IgnoreDisconnect() const override { return ignoreDisconnect; }
    ui::Dialog& MainWindow() override { return mainWindow; }
    SettingsStore& Settings() override { return settings; }
    automation::ObjectRegistry& Automation() override { return registry; }

    ui::Dialog mainWindow;
    MemorySettingsStore settings;
    automation::ObjectRegistry registry;
    bool ignoreDisconnect = false;

    // Every frame sent, header and payload, in order.
    std::vector<Bytes> frames;

private:
    void Record(wire::FrameType type, const Bytes& payload);
};
