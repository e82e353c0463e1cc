#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "link/Frame.h"
#include "pages/IPageOwner.h"
#include "ui/Dialog.h"
#include "ui/MessageMap.h"

class CControlPage;
class CListenSocket;
class CSetupPage;
class SettingsStore;

// The main window: the connection panel, the tab host of the Setup page and
// the three application pages, and the owner of the link to the handheld.
class CRemoteDlg : public ui::Dialog, public IPageOwner {
  public:
    static constexpr int kPageCount = 3;

    CRemoteDlg(ui::Desktop& desktop, SettingsStore& settings,
               automation::ObjectRegistry& automation);
    ~CRemoteDlg() override;

    // The page of the current tab; null while the Setup tab is current.
    CControlPage* GetCurrentPage() const;
    // The selected link kind; with nothing selected, selects 0 first.
    int GetLinkKind();
    // Shows the port edit of the link kind and hides the other.
    void ShowPortEdit(int kind);

    // Frames to the handheld: the header, then the payload only if the
    // header went out.
    bool SendFrameHeader(wire::FrameType type, std::uint16_t length);
    void SendStatusWord(std::uint32_t value) override;
    void SendStatusText(const std::string& text) override;
    void SendNotesText(const std::string& text) override;
    void SendCapabilities(std::uint32_t value) override;
    void SendKeyMap(const wire::KeyMap& keyMap) override;

    bool IgnoreDisconnect() const override { return m_bIgnoreDisconnect; }
    ui::Dialog& MainWindow() override { return *this; }
    SettingsStore& Settings() override { return m_settings; }
    automation::ObjectRegistry& Automation() override { return m_automation; }

    CSetupPage& SetupPage() const { return *m_pSetupPage; }
    // The application page with that page index (0 PowerPoint, 1 Media
    // Player, 2 iTunes).
    CControlPage& Page(int index) const { return *m_pPages[static_cast<std::size_t>(index)]; }

    bool OnInitDialog() override;
    void DestroyWindow() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

  protected:
    // The one way out to the handheld: true when written, and when no link
    // is open.
    virtual bool WriteLink(const std::uint8_t* bytes, std::size_t count);

    void AddPageTab(int templateId, int nameId);
    ui::LRESULT OnActivatePage(ui::WPARAM index, ui::LPARAM activate);
    ui::LRESULT OnSetIgnoreDisconnect(ui::WPARAM, ui::LPARAM ignore);
    void ShowCurrentPage();
    void OnSelChangeTab();
    void OnSelChangeLinkKind();
    ui::LRESULT OnSysCommand(ui::WPARAM command, ui::LPARAM lParam);

  private:
    static std::span<const ui::MessageEntry<CRemoteDlg>> MessageMap();
    // The page object of a tab's item data (a template id), or null.
    ui::Dialog* PageOfTemplate(std::intptr_t templateId) const;
    void SendWordFrame(wire::FrameType type, std::uint32_t value);
    void SendTextFrame(wire::FrameType type, const std::string& text);

    bool m_bIgnoreDisconnect = false;
    int m_hIcon;
    int m_hSerial = -1;
    std::unique_ptr<CListenSocket> m_pListen;
    bool m_bHotSyncSuspended = false;
    ui::TabControl* m_tab = nullptr;
    int m_nPageTabs = 0;
    int m_nCurTab = 0;
    std::unique_ptr<CSetupPage> m_pSetupPage;
    std::array<std::unique_ptr<CControlPage>, kPageCount> m_pPages;
    bool m_bInPoll = false;

    SettingsStore& m_settings;
    automation::ObjectRegistry& m_automation;
};
