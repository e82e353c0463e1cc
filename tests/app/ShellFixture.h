#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CRemoteDlg.h"
#include "automation/ObjectRegistry.h"
#include "support/TempFolder.h"
#include "ui/Desktop.h"
#include "ui/ManualEventLoop.h"
#include "ui/MemorySettingsStore.h"
#include "ui/RecordingHost.h"

using Bytes = std::vector<std::uint8_t>;

// The main window with every WriteLink call recorded before it goes on to
// the link; a write can be made to fail without reaching the link.
class RecordingRemoteDlg : public CRemoteDlg {
public:
    using CRemoteDlg::CRemoteDlg;
    using CRemoteDlg::HotSyncSuspended;
    using CRemoteDlg::InPoll;
    using CRemoteDlg::ListenSocket;
    using CRemoteDlg::ReplacePage;
    using CRemoteDlg::SerialHandle;
    using CRemoteDlg::SerialWaitingBytes;
    using CRemoteDlg::SetDeviceFolder;

    // WriteLink as the frame senders call it.
    bool Write(const Bytes& bytes) { return WriteLink(bytes.data(), bytes.size()); }

    std::vector<Bytes> writes;
    // Off for a test that sends far more than it looks at: every frame a
    // socket takes would stay here until the test ends.
    bool recordWrites = true;
    bool failWrites = false;
    // Runs with each write once it has gone on to the link, as the wait of
    // a write that cannot finish at once: may run a nested loop.
    std::function<void(const Bytes&)> duringWrite;

protected:
    bool WriteLink(const std::uint8_t* bytes, std::size_t count) override;
};

// The host of these tests: it also tells which dialogs went, in order, which
// controls were disabled, in order, and runs a hook whenever pending paint
// is flushed.
class ShellHost : public ui::RecordingHost {
public:
    void WindowDestroyed(ui::Window& window) override;
    void WindowChanged(ui::Window& window, ui::Change change) override;
    void FlushPaint() override;

    std::vector<int> destroyedDialogs;
    std::vector<int> disabledControls;
    std::function<void()> onFlush;
};

// The in-memory store, noting each write in a journal when it has one.
class JournalingStore : public MemorySettingsStore {
public:
    void WriteProfileInt(const std::string& section, const std::string& name,
                         std::uint32_t value) override;
    void WriteProfileString(const std::string& section, const std::string& name,
                            const std::string& value) override;
    void WriteProfileBinary(const std::string& section, const std::string& name,
                            const std::vector<std::uint8_t>& value) override;

    std::vector<std::string>* journal = nullptr;

private:
    void Note(const std::string& section, const std::string& name);
};

// A desktop with the manual loop, an in-memory store and the main window.
class ShellTest : public ::testing::Test {
protected:
    // Creates the main window, modeless so that the test can look at it,
    // without delivering what its initialisation posted.
    RecordingRemoteDlg& Create();
    // Creates it and delivers what the Setup page posted.
    RecordingRemoteDlg& Open();

    ui::TabControl& Tabs() const;
    std::vector<std::string> TabTexts() const;
    // A click on a Setup page check box, and what it posted delivered.
    void ClickSetup(int id);
    // The posted messages that wait for the main window.
    std::vector<ui::Message> PostedToMain() const;

    void StoreInt(const std::string& name, std::uint32_t value);
    std::optional<std::uint32_t> StoredInt(const std::string& name) const;

    ui::ManualEventLoop loop;
    ShellHost host;
    ui::Desktop desktop{loop, host};
    JournalingStore store;
    // Where the HotSync manager's key would be.
    MemorySettingsStore hotSyncStore;
    automation::ObjectRegistry registry;
    std::unique_ptr<RecordingRemoteDlg> dlg;
    // The serial devices the main window finds (none unless a test adds one).
    fixtures::TempFolder devices;
};

// For comparing and printing posted messages; found by lookup in their namespace.
namespace ui {
bool operator==(const Message& a, const Message& b);
void PrintTo(const Message& m, std::ostream* os);
void PrintTo(const Rect& r, std::ostream* os);
}  // namespace ui
