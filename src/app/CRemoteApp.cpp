#include "app/CRemoteApp.h"

#include "app/AppPlatform.h"
#include "app/CRemoteDlg.h"
#include "app/RegisterTargets.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Desktop.h"

CRemoteApp::CRemoteApp(ui::Desktop& desktop, SettingsStore& settings, SettingsStore& hotSyncStore,
                       AppPlatform& platform)
    : m_desktop(desktop),
      m_settings(settings),
      m_hotSyncStore(hotSyncStore),
      m_platform(platform) {}

std::string CRemoteApp::SettingsFilePath(const std::string& configFolder) {
    return configFolder + "/" + kRegistryKey + "/" + kAppName + ".conf";
}

bool CRemoteApp::InitInstance() {
    if (!m_platform.InitAutomation()) {
        m_desktop.GetHost().MessageBox(nullptr, resources::LoadString(resources::IDS_ERR_OLE));
        return false;
    }
    RegisterTargets(m_automation, m_desktop);

    if (!m_platform.InitSockets()) {
        m_desktop.GetHost().MessageBox(nullptr, resources::LoadString(resources::IDS_ERR_SOCKETS));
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
    // (SettingsFilePath); the store is first read by the main window below.

    CRemoteDlg dlg(m_desktop, m_settings, m_hotSyncStore, m_automation);
    dlg.DoModal();
    return false;
}
