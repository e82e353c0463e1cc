#include "app/CRemoteApp.h"

#include <utility>

#include "app/AppPlatform.h"
#include "app/CRemoteDlg.h"
#include "app/RegisterTargets.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Desktop.h"
#include "ui/Host.h"
#include "ui/SettingsStore.h"

CRemoteApp::CRemoteApp(ui::Desktop& desktop, SettingsStore& settings, SettingsStore& hotSyncStore,
                       AppPlatform& platform, StartupOptions options)
    : m_desktop(desktop),
      m_settings(settings),
      m_hotSyncStore(hotSyncStore),
      m_platform(platform),
      m_options(std::move(options)) {}

std::string CRemoteApp::SettingsFilePath(const std::string& configFolder) {
    return configFolder + "/" + kRegistryKey + "/" + kAppName + ".conf";
}

bool CRemoteApp::InitInstance() {
    if (!m_platform.InitAutomation()) {
        m_desktop.GetHost().MessageBox(nullptr, resources::LoadString(resources::IDS_ERR_OLE));
        m_bStartFailed = true;
        return false;
    }
    m_previews = RegisterTargets(m_automation, m_desktop, m_settings);

    if (!m_platform.InitSockets()) {
        m_desktop.GetHost().MessageBox(nullptr, resources::LoadString(resources::IDS_ERR_SOCKETS));
        m_bStartFailed = true;
        return false;
    }

    // Control hosting and the three-dimensional look have nothing to do
    // here: the host renders every control itself.

    // An automation call may wait long for PowerPoint or iTunes; no dialog
    // of the platform is to come up meanwhile.
    m_messageFilter.pendingDelayMs = 120000;
    m_messageFilter.notRespondingDialog = false;
    m_messageFilter.busyDialog = false;

    // The settings root is kRegistryKey, part of the store's file path
    // (SettingsFilePath). What is wrong with the store is said before the
    // main window reads it, and for the rest of the run when a write finds it.
    m_settings.Open([host = &m_desktop.GetHost()](const std::string& text) {
        host->MessageBox(nullptr, text);
    });

    // A link chosen on the command line is stored before the main window
    // reads the panel, which then shows and saves it as its own.
    m_options.Store(m_settings);
    CRemoteDlg dlg(m_desktop, m_settings, m_hotSyncStore, m_automation);
    dlg.RequestAtStart(m_options.ConnectAtStart(), m_options.presentation);
    dlg.SetPreviews(m_previews.get());
    dlg.DoModal();
    return false;
}
