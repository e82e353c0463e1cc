#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/MemorySettingsStore.h"
#include "automation/ObjectRegistry.h"
#include "pages/IPageOwner.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

// The main window as a page sees it: a created top-level window on a manual
// loop, an in-memory settings store, and senders that record every frame as
// the bytes the handheld would receive.
class FakePageOwner final : public IPageOwner {
  public:
    using Bytes = std::vector<std::uint8_t>;

    FakePageOwner();

    void SendStatusWord(std::uint32_t value) override;
    void SendStatusText(const std::string& text) override;
    void SendNotesText(const std::string& text) override;
    void SendCapabilities(std::uint32_t value) override;
    void SendKeyMap(const wire::KeyMap& keyMap) override;

    bool IgnoreDisconnect() const override { return ignoreDisconnect; }
    ui::Dialog& MainWindow() override { return mainWindow; }
    SettingsStore& Settings() override { return settings; }
    automation::ObjectRegistry& Automation() override { return registry; }

    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
    ui::Dialog mainWindow;
    MemorySettingsStore settings;
    automation::ObjectRegistry registry;
    bool ignoreDisconnect = false;

    // Every frame sent, header and payload, in order.
    std::vector<Bytes> frames;

  private:
    void Record(wire::FrameType type, const Bytes& payload);
};
