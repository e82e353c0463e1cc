#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/CListenSocket.h"
#include "link/INetLinkOwner.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/MemorySettingsStore.h"
#include "ui/RecordingHost.h"

// The main window as the network link sees it: it closes the connection on
// 'X' as the main window does, records every byte and error, and lets a test
// act in the middle of a byte's handling (as a page would).
class LinkTestOwner : public INetLinkOwner {
public:
    LinkTestOwner();
    ~LinkTestOwner() override;

    void OnNetByte(std::uint8_t byte) override;
    void ReportNetReadError(int errorCode) override;
    void ReportNetWriteError(int errorCode) override;
    void OnHandheldLeft() override {
        ++leaves;
        if (onLeft) {
            onLeft();
        }
    }
    ui::Desktop& LinkDesktop() override { return desktop; }
    ui::Dialog& MainWindow() override { return window; }
    SettingsStore& Settings() override { return settings; }

    // Listens on a free loopback-reachable port; false on failure.
    bool Listen();
    std::uint16_t Port() const { return listen ? listen->LocalPort() : 0; }
    CLinkSocket* Client() const { return listen ? listen->Client() : nullptr; }

    // Polls the watched descriptors until done() holds, for at most 3 s.
    bool PollUntil(const std::function<bool()>& done);
    // The bytes received so far, as text.
    std::string Received() const { return std::string(bytes.begin(), bytes.end()); }

    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop;
    ui::Dialog window;
    MemorySettingsStore settings;
    std::unique_ptr<CListenSocket> listen;

    std::vector<std::uint8_t> bytes;
    std::vector<int> readErrors;
    std::vector<int> writeErrors;
    // Runs after each byte has been recorded, as the page's handler would.
    std::function<void(std::uint8_t)> onByte;
    // Leaves without 'X', and what runs in one, as the page's handler would
    // (a message box that lets a nested loop run).
    int leaves = 0;
    std::function<void()> onLeft;
};
