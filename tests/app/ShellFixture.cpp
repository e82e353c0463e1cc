/*
 * Backs the shell tests with a main window, host and settings store that behave as their base
 * classes do and also record what passes through them. The fixture builds the window on its own
 * manual loop, so posted messages wait until a helper delivers them. Helpers other than the two
 * that use only the store dereference the window, so it must be created first.
 */
#include "ShellFixture.h"

#include <ostream>

#include "pages/CSetupPage.h"
#include "resources/ResourceIds.h"
#include "ui/Button.h"
#include "ui/TabControl.h"

bool RecordingRemoteDlg::WriteLink(const std::uint8_t* bytes, std::size_t count) {
    // One copy serves both the record and the hook, so neither depends on the caller's buffer.
    const Bytes written(bytes, bytes + count);
    if (recordWrites) {
        writes.push_back(written);
    }
    // A forced failure is still recorded, but neither the link nor the hook sees it.
    if (failWrites) {
        return false;
    }
    // The result is taken before the hook runs, so nothing the hook does can change what the
    // caller gets.
    const bool ok = CRemoteDlg::WriteLink(bytes, count);
    if (duringWrite) {
        // A copy: the hook may clear itself.
        const auto hook = duringWrite;
        hook(written);
    }
    return ok;
}

void ShellHost::WindowDestroyed(ui::Window& window) {
    ui::RecordingHost::WindowDestroyed(window);
    // The cast succeeds only while the window's Dialog part still exists; other windows are passed
    // over.
    if (auto* dialog = dynamic_cast<ui::Dialog*>(&window)) {
        destroyedDialogs.push_back(dialog->TemplateId());
    }
}

void ShellHost::WindowChanged(ui::Window& window, ui::Change change) {
    ui::RecordingHost::WindowChanged(window, change);
    // The change alone doesn't give the direction, so the window's present state decides; a
    // control reported twice while disabled is listed twice.
    if (change == ui::Change::Enabled && !window.IsWindowEnabled()) {
        disabledControls.push_back(window.GetDlgCtrlID());
    }
}

void JournalingStore::WriteProfileInt(const std::string& section, const std::string& name,
                                      std::uint32_t value) {
    Note(section, name);
    MemorySettingsStore::WriteProfileInt(section, name, value);
}

void JournalingStore::WriteProfileString(const std::string& section, const std::string& name,
                                         const std::string& value) {
    Note(section, name);
    MemorySettingsStore::WriteProfileString(section, name, value);
}

void JournalingStore::WriteProfileBinary(const std::string& section, const std::string& name,
                                         const std::vector<std::uint8_t>& value) {
    Note(section, name);
    MemorySettingsStore::WriteProfileBinary(section, name, value);
}

void JournalingStore::Note(const std::string& section, const std::string& name) {
    if (journal != nullptr) {
        // Section "Options" and name "Port" give "store Options/Port"; the value is left out.
        journal->push_back("store " + section + "/" + name);
    }
}

void ShellHost::FlushPaint() {
    ui::RecordingHost::FlushPaint();
    if (onFlush) {
        onFlush();
    }
}

RecordingRemoteDlg& ShellTest::Create() {
    dlg = std::make_unique<RecordingRemoteDlg>(desktop, store, hotSyncStore, registry);
    // Set before Create() so that initialisation already has the test's folder.
    dlg->SetDeviceFolder(devices.Path().string());
    EXPECT_TRUE(dlg->Create());
    return *dlg;
}

RecordingRemoteDlg& ShellTest::Open() {
    Create();
    loop.DeliverPosted();
    return *dlg;
}

ui::TabControl& ShellTest::Tabs() const {
    return *dlg->Item<ui::TabControl>(resources::IDC_TAB);
}

std::vector<std::string> ShellTest::TabTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < Tabs().GetItemCount(); ++i) {
        texts.push_back(Tabs().GetItemText(i));
    }
    return texts;
}

void ShellTest::ClickSetup(int id) {
    dlg->SetupPage().Item<ui::Button>(id)->Click();
    loop.DeliverPosted();
}

std::vector<ui::Message> ShellTest::PostedToMain() const {
    std::vector<ui::Message> messages;
    for (const auto& [handle, message] : loop.Posted()) {
        // The handle is weak: a message whose window has gone fails to lock and is skipped. The
        // queue itself is left as it was.
        if (auto anchor = handle.lock(); anchor && *anchor == dlg.get()) {
            messages.push_back(message);
        }
    }
    return messages;
}

void ShellTest::StoreInt(const std::string& name, std::uint32_t value) {
    // Goes through the journaling override, so a journal already attached notes this write too.
    store.WriteProfileInt("Options", name, value);
}

std::optional<std::uint32_t> ShellTest::StoredInt(const std::string& name) const {
    auto it = store.Values().find({"Options", name});
    if (it == store.Values().end()) {
        return std::nullopt;
    }
    // A value of another type reads as empty, just like a missing one, while a stored 0 comes back
    // as 0.
    const auto* value = std::get_if<std::uint32_t>(&it->second);
    return value != nullptr ? std::optional<std::uint32_t>(*value) : std::nullopt;
}

namespace ui {

bool operator==(const Message& a, const Message& b) {
    return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

void PrintTo(const Message& m, std::ostream* os) {
    *os << "{message " << m.message << ", wParam " << m.wParam << ", lParam " << m.lParam << "}";
}

void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace ui
