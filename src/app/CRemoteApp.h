#pragma once

#include <memory>
#include <string>

#include "app/StartupOptions.h"
#include "automation/MessageFilter.h"
#include "automation/ObjectRegistry.h"

class AppPlatform;
class SettingsStore;
namespace ui {
class Desktop;
class PreviewSource;
}  // namespace ui

// The application object: brings up the platform services, then runs the
// main window modally; the process ends when the main window has ended.
class CRemoteApp {
public:
    // The root of the settings, named before any value is read.
    static constexpr const char* kRegistryKey = "Deskwand";
    // The application name, the executable's base name.
    static constexpr const char* kAppName = "Deskwand";

    // hotSyncStore: the per-user store that holds the HotSync manager's key.
    // options: what the command line asked of this start.
    CRemoteApp(ui::Desktop& desktop, SettingsStore& settings, SettingsStore& hotSyncStore,
               AppPlatform& platform, StartupOptions options = {});

    // False in every case: on a failed start-up (message 9000 or 9001, no
    // window, no settings touched) and after the main window has ended.
    bool InitInstance();
    // The process's exit status once InitInstance has returned: 1 after a
    // failed start-up, 0 after the main window has ended.
    int ExitInstance() const { return m_bStartFailed ? 1 : 0; }

    // The settings file under the user's configuration folder: the root,
    // then the application name.
    static std::string SettingsFilePath(const std::string& configFolder);

    const automation::ObjectRegistry& Automation() const { return m_automation; }
    const automation::MessageFilter& MessageFilterSettings() const { return m_messageFilter; }

private:
    ui::Desktop& m_desktop;
    SettingsStore& m_settings;
    SettingsStore& m_hotSyncStore;
    AppPlatform& m_platform;
    StartupOptions m_options;
    automation::ObjectRegistry m_automation;
    std::shared_ptr<ui::PreviewSource> m_previews;
    automation::MessageFilter m_messageFilter;
    bool m_bStartFailed = false;
};
