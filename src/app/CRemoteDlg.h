#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameQueue.h"
#include "link/Frame.h"
#include "link/INetLinkOwner.h"
#include "link/LinkOutput.h"
#include "pages/IPageOwner.h"
#include "ui/Dialog.h"
#include "ui/MessageMap.h"

class CControlPage;
class CLinkSocket;
class CListenSocket;
class CSetupPage;
class SettingsStore;
class WebLink;
class CPairPhoneDlg;

// The main window: the connection panel, the tab host of the Setup page and
// the three application pages, and the owner of the link to the handheld.
class CRemoteDlg : public ui::Dialog, public IPageOwner, public INetLinkOwner {
public:
    static constexpr int kPageCount = 3;
    // The poll timer, the main window's only timer.
    static constexpr std::uintptr_t kPollTimer = 1;
    static constexpr unsigned kPollPeriodMs = 50;

    // The HotSync manager's key is looked for in settings.
    CRemoteDlg(ui::Desktop& desktop, SettingsStore& settings,
               automation::ObjectRegistry& automation);
    // hotSyncStore: the per-user store that holds the HotSync manager's key.
    CRemoteDlg(ui::Desktop& desktop, SettingsStore& settings, SettingsStore& hotSyncStore,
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
    void BeginFrames() override;
    void EndFrames() override;

    // The link: Connect, the handheld's bytes, the way out, the close.
    void OnConnect();
    void OnNetByte(std::uint8_t byte) override;
    void ReportNetReadError(int errorCode) override;
    void OnHandheldArrived(std::uint32_t address) override;
    void OnHandheldLeft() override;
    void ReportNetWriteError(int errorCode) override;
    void CloseLink();
    // Around the serial link: HotSync's serial communication off, and on
    // again if it was this program that switched it off.
    void SuspendHotSync();
    void RestoreHotSync();

    bool IgnoreDisconnect() const override { return m_bIgnoreDisconnect; }
    bool LinkIsOpen() const override { return LinkOpen(); }
    // Serve both the pages and the network link.
    ui::Dialog& MainWindow() override { return *this; }
    SettingsStore& Settings() override { return m_settings; }
    automation::ObjectRegistry& Automation() override { return m_automation; }
    ui::Desktop& LinkDesktop() override { return m_desktop; }
    ui::PreviewSource* Previews() override { return m_pPreviews; }
    // Where the web link's phone gets its slide previews; before Connect.
    void SetPreviews(ui::PreviewSource* previews) { m_pPreviews = previews; }

    // What the command line asked for: Connect pressed once the window is
    // up, and a presentation opened on the PowerPoint page once that page
    // has its tab (empty: none). Called before the window is created.
    void RequestAtStart(bool connect, std::string presentation);

    CSetupPage& SetupPage() const { return *m_pSetupPage; }
    // The web link while it is open.
    WebLink* GetWebLink() const { return m_pWeb.get(); }
    // The pairing window once it has been shown.
    CPairPhoneDlg* GetPairPhoneDlg() const { return m_pPairDlg.get(); }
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
    // The poll tick, for every timer message.
    ui::LRESULT OnTimer(ui::WPARAM id, ui::LPARAM lParam);

    // An application page object of the caller's making in place of the one
    // built for that index, before the window is created (tests put
    // recording pages here).
    void ReplacePage(int index, std::unique_ptr<CControlPage> page);
    // Where the default serial port is looked for, before the window is
    // created.
    void SetDeviceFolder(std::string folder) { m_strDeviceFolder = std::move(folder); }

    CListenSocket* ListenSocket() const { return m_pListen.get(); }
    int SerialHandle() const { return m_hSerial; }
    // Bytes waiting for the serial port to take them.
    std::size_t SerialWaitingBytes() const { return m_pSerialOut ? m_pSerialOut->Waiting() : 0; }
    bool HotSyncSuspended() const { return m_bHotSyncSuspended; }
    bool InPoll() const { return m_bInPoll; }

    void AddPageTab(int templateId, int nameId);
    ui::LRESULT OnActivatePage(ui::WPARAM index, ui::LPARAM activate);
    ui::LRESULT OnSetIgnoreDisconnect(ui::WPARAM, ui::LPARAM ignore);
    void ShowCurrentPage();
    void OnSelChangeTab();
    void OnSelChangeLinkKind();
    // The pairing window of the web link, on request.
    void OnPairPhone();
    ui::LRESULT OnSysCommand(ui::WPARAM command, ui::LPARAM lParam);

private:
    static std::span<const ui::MessageEntry<CRemoteDlg>> MessageMap();
    // The page object of a tab's item data (a template id), or null.
    ui::Dialog* PageOfTemplate(std::intptr_t templateId) const;
    bool LinkOpen() const;
    // The link's state in the title, after the program's name (the
    // template's caption, which is the title before Connect).
    void ShowLinkState(const std::string& state);
    // The connection that network writes go to now; null otherwise.
    const CLinkSocket* DataConnection() const;
    // The link that a frame made now is for: the serial port, the data
    // connection while it takes output, or 0 (the frame goes nowhere).
    std::uint64_t CurrentLink() const;
    void SendFrame(wire::FrameType type, std::vector<std::uint8_t> payload);
    // Frames dropped at the queue's bound, said once for a link.
    void ReportDroppedFrames(std::uint64_t link, std::size_t dropped);
    void WriteFrame(const FrameQueue::Frame& frame);
    // WriteLink's work: more, and the bytes wait for the rest of their write.
    bool PutLink(const std::uint8_t* bytes, std::size_t count, bool more);

    // The serial port once it is open: its output and its readiness.
    void OpenSerialOutput();
    // One slice of the port's bytes to the shown page, on a tick or when the
    // port is readable; returns how many were read.
    int ReadSerialSlice();
    void OnSerialReadable();
    // Reads the port while the page is held, keeping what it reads.
    void HoldSerialBytes();
    void WatchSerial(bool watch);
    // Closes the port; what it has not taken goes with it.
    void CloseSerial();
    // A serial failure is shown once: the same error code again is not,
    // until a read or a write has succeeded.
    void ShowSerialError(int stringId, int error);
    // Every link error box goes through here: the close sequence shows one
    // at most.
    void ShowLinkError(const std::string& text);
    // What a network error box names: the port listened on.
    std::string NetSubject() const;
    // An error box, unless one is open already: then the error is counted
    // in the title instead.
    void ShowOneBox(const std::string& text);
    // Runs a call into a page; a failure that escapes it is shown in an
    // error box, and the caller goes on.
    void ShowingFailure(const std::function<void()>& call);
    void ShowFailure(const std::exception& failure);
    // The presentation asked for at start, on the PowerPoint page, shown.
    void OpenRequestedPresentation();

    bool m_bIgnoreDisconnect = false;
    int m_hIcon;
    int m_hSerial = -1;
    // The device the serial link opened, for its error boxes.
    std::string m_strSerialPath;
    std::string m_strDeviceFolder = "/dev";
    std::unique_ptr<LinkOutput> m_pSerialOut;
    std::optional<ui::EventLoop::WatchId> m_serialWatch;
    bool m_bSerialReading = false;
    // Bytes read while a tick or slice was held, for the page.
    std::deque<std::uint8_t> m_serialHeld;
    int m_nSerialError = 0;
    std::uint64_t m_nSerialSentAtError = 0;
    // Set by the frame writer for a header: it goes out with its payload.
    bool m_bMoreFollows = false;
    // An open group of frames and the link it was opened on: only frames of
    // that link wait for its end, so that a newer connection is not held up.
    int m_nFrameGroups = 0;
    std::uint64_t m_nGroupLink = 0;
    bool m_bClosing = false;
    bool m_bClosingBoxShown = false;
    bool m_bBoxOpen = false;
    // Errors that came while the box was open; shown in the title until the
    // next box.
    int m_nErrorsMeanwhile = 0;
    std::string m_strLinkState;
    std::unique_ptr<CListenSocket> m_pListen;
    std::unique_ptr<WebLink> m_pWeb;
    ui::PreviewSource* m_pPreviews = nullptr;
    // Made at the first showing; goes before the link it shows.
    std::unique_ptr<CPairPhoneDlg> m_pPairDlg;
    bool m_bHotSyncSuspended = false;
    ui::TabControl* m_tab = nullptr;
    int m_nPageTabs = 0;
    int m_nCurTab = 0;
    std::unique_ptr<CSetupPage> m_pSetupPage;
    std::array<std::unique_ptr<CControlPage>, kPageCount> m_pPages;
    bool m_bInPoll = false;
    bool m_bConnectAtStart = false;
    std::string m_strOpenAtStart;

    ui::Desktop& m_desktop;
    SettingsStore& m_settings;
    SettingsStore& m_hotSyncStore;
    automation::ObjectRegistry& m_automation;
    FrameQueue m_frames;
    std::uint64_t m_nDropReportedLink = 0;
};
