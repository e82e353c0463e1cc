/*
 * Runs the main window: fills the connection panel from the settings, keeps the tabs in step with
 * the pages in use and shows the page of the current tab. Page objects are made with the dialog,
 * their windows only when a tab first needs them. Each tab carries its page's template id as item
 * data, which PageOfTemplate turns back into the object. m_nCurTab (0 is Setup) and m_nPageTabs
 * (the tabs after Setup) are shared state: WM_ACTIVATEPAGE adds and removes tabs, and a selection
 * goes through OnSelChangeTab to ShowCurrentPage.
 */
#include "app/CRemoteDlg.h"

#include <utility>

#include "app/CAboutDlg.h"
#include "app/CPairPhoneDlg.h"
#include "itunes/CITunesPage.h"
#include "link/CListenSocket.h"
#include "link/DefaultSerialPort.h"
#include "link/SerialPort.h"
#include "link/WebLink.h"
#include "mediaplayer/CMediaPlayerPage.h"
#include "pages/CControlPage.h"
#include "pages/CSetupPage.h"
#include "pages/RemoteMessages.h"
#include "powerpoint/CPowerPointPage.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/SettingsStore.h"

using namespace resources;

namespace {

// The low four bits must stay clear, because OnSysCommand masks them off before comparing.
constexpr ui::WPARAM IDM_ABOUTBOX = 0x0010;

}  // namespace

CRemoteDlg::CRemoteDlg(ui::Desktop& desktop, SettingsStore& settings,
                       automation::ObjectRegistry& automation)
    : CRemoteDlg(desktop, settings, settings, automation) {}

CRemoteDlg::CRemoteDlg(ui::Desktop& desktop, SettingsStore& settings, SettingsStore& hotSyncStore,
                       automation::ObjectRegistry& automation)
    : ui::Dialog(IDD_REMOTE, desktop),
      m_hIcon(IDR_MAINFRAME),
      m_desktop(desktop),
      m_settings(settings),
      m_hotSyncStore(hotSyncStore),
      m_automation(automation) {
    m_pSetupPage = std::make_unique<CSetupPage>(this, this);
    // The array order must follow the template ids from IDD_POWERPOINT on, since PageOfTemplate
    // takes the distance from that id as the index.
    m_pPages[0] = std::make_unique<CPowerPointPage>(this, this);
    m_pPages[1] = std::make_unique<CMediaPlayerPage>(this, this);
    m_pPages[2] = std::make_unique<CITunesPage>(this, this);
    m_frames.SetDropReport(
        [this](std::uint64_t link, std::size_t dropped) { ReportDroppedFrames(link, dropped); });
}

CRemoteDlg::~CRemoteDlg() {
    // A window that ends without the close sequence still lets go of its
    // port, while the desktop that the sockets' watches live on is there.
    m_pListen.reset();
    // The pairing window holds a reference to the web link, so it goes first.
    m_pPairDlg.reset();
    m_pWeb.reset();
    CloseSerial();
    // Members would go in reverse order; the pages go in the order they came.
    m_pSetupPage.reset();
    for (auto& page : m_pPages) {
        page.reset();
    }
}

std::span<const ui::MessageEntry<CRemoteDlg>> CRemoteDlg::MessageMap() {
    using Entry = ui::MessageEntry<CRemoteDlg>;
    // Static, so the span returned below stays valid after the call.
    static constexpr Entry kMap[] = {
        Entry::OnMessage(WM_ACTIVATEPAGE, &CRemoteDlg::OnActivatePage),
        Entry::OnMessage(WM_SETIGNOREDISCONNECT, &CRemoteDlg::OnSetIgnoreDisconnect),
        Entry::OnCommand(IDC_LINKKIND, &CRemoteDlg::OnSelChangeLinkKind, ui::CBN_SELCHANGE),
        Entry::OnNotify(IDC_TAB, ui::TCN_SELCHANGE, &CRemoteDlg::OnSelChangeTab),
        Entry::OnMessage(ui::WM_SYSCOMMAND, &CRemoteDlg::OnSysCommand),
        Entry::OnCommand(IDC_CONNECT, &CRemoteDlg::OnConnect),
        Entry::OnCommand(IDC_PAIRPHONE, &CRemoteDlg::OnPairPhone),
        Entry::OnMessage(ui::WM_TIMER, &CRemoteDlg::OnTimer),
    };
    return kMap;
}

// The base class sees a message only if the map has not handled it.
bool CRemoteDlg::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    return ui::DispatchMessageMap<CRemoteDlg>(MessageMap(), *this, message, result) ||
           ui::Dialog::OnMessage(message, result);
}

bool CRemoteDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_tab = Item<ui::TabControl>(IDC_TAB);

    const std::string about = LoadString(IDS_ABOUTBOX);
    if ((Style() & ds::SysMenu) != 0 && !about.empty()) {
        AppendSystemMenu(0, std::string());
        AppendSystemMenu(static_cast<int>(IDM_ABOUTBOX), about);
    }
    // m_hIcon: the host gives every top-level window the application icon.

    SetDlgItemText(IDC_COMPORT, m_settings.GetProfileString(SettingsStore::kOptions, "ComPort",
                                                            DefaultSerialPort(m_strDeviceFolder)));
    SetDlgItemText(IDC_IPPORT,
                   m_settings.GetProfileString(SettingsStore::kOptions, "IPPort", "6363"));
    SetDlgItemText(IDC_WEBPORT,
                   m_settings.GetProfileString(SettingsStore::kOptions, "WebPort", "6364"));
    // A stored value outside 0..2 (4294967295 for -1 among them) selects
    // nothing and hides the port edits.
    const int kind =
        static_cast<int>(m_settings.GetProfileInt(SettingsStore::kOptions, "IPSerial", 0));
    if (auto* combo = Item<ui::ComboBox>(IDC_LINKKIND)) {
        combo->SetCurSel(kind);
    }
    ShowPortEdit(kind);

    m_nPageTabs = 0;
    m_nCurTab = 0;
    AddPageTab(IDD_SETUP, IDS_TAB_SETUP);

    // Key maps are loaded for every application page here, before any of them has a tab or a
    // window.
    for (auto& page : m_pPages) {
        page->LoadKeyMap();
    }

    if (ui::Window* connect = GetDlgItem(IDC_CONNECT)) {
        connect->SetFocus();
    }
    // Posted after the Setup page's messages, so the tabs are there first.
    if (m_bConnectAtStart) {
        PostMessage(ui::WM_COMMAND, ui::MakeWParam(IDC_CONNECT, ui::BN_CLICKED), 0);
    }
    // Connect was given the focus above; by the Windows dialog convention, false leaves it there.
    return false;
}

void CRemoteDlg::DestroyWindow() {
    // The tab control goes with the window; a message that comes later must
    // not reach it.
    m_tab = nullptr;
    ui::Dialog::DestroyWindow();
}

// Relies on the application pages' template ids being consecutive: IDD_POWERPOINT + 1 gives
// m_pPages[1], the Media Player page. An id outside the range gives null, which callers must
// check.
ui::Dialog* CRemoteDlg::PageOfTemplate(std::intptr_t templateId) const {
    if (templateId == IDD_SETUP) {
        return m_pSetupPage.get();
    }
    if (templateId >= IDD_POWERPOINT && templateId < IDD_POWERPOINT + kPageCount) {
        return m_pPages[static_cast<std::size_t>(templateId - IDD_POWERPOINT)].get();
    }
    return nullptr;
}

void CRemoteDlg::AddPageTab(int templateId, int nameId) {
    ui::Dialog* page = PageOfTemplate(templateId);
    if (page == nullptr || m_tab == nullptr) {
        return;
    }
    // Tabs stand in template order whatever the order of activation.
    int position = 0;
    // Counts the application tabs with a smaller id. With PowerPoint and iTunes present, Media
    // Player finds one, so position goes from 1 to 2 and the new tab lands between them.
    if (templateId != IDD_SETUP) {
        position = 1;
        for (int i = 1; i <= m_nPageTabs; ++i) {
            if (m_tab->GetItemData(i) < templateId) {
                ++position;
            }
        }
    }

    // The page fills the area below the tab labels. For a client area of 400 by 300 and a first
    // label with left 2 and bottom 20, left is 3, top 23, width 395 and height 273, so the page
    // ends at 398 and 296, leaving 2 pixels at the right and 4 at the bottom.
    const ui::Rect client = m_tab->GetClientRect();
    const ui::Rect item = m_tab->GetItemRect(0);
    const int left = item.left + 1;
    const int top = item.bottom + 3;
    const int width = client.right - left - 2;
    const int height = client.bottom - top - 4;

    m_tab->InsertItem(position, LoadString(nameId), templateId);
    // A page window is made once and reused, with whatever state it had.
    if (!page->Exists()) {
        page->Create(m_tab);
    }
    page->MoveWindow(ui::Rect{left, top, left + width, top + height});
    page->ShowWindow(ui::SW_HIDE);

    // An insertion must not change which page is shown.
    m_tab->SetCurSel(m_nCurTab);
    ShowCurrentPage();
}

ui::LRESULT CRemoteDlg::OnActivatePage(ui::WPARAM index, ui::LPARAM activate) {
    // Compared unsigned and before the cast to int, so a negative index sent as WPARAM is a huge
    // value and is turned away too.
    if (index >= static_cast<ui::WPARAM>(kPageCount)) {
        return 0;
    }
    const int templateId = IDD_POWERPOINT + static_cast<int>(index);
    if (activate != 0) {
        // Counted after the insertion, so that the position sees only the
        // tabs that were there before.
        AddPageTab(templateId, IDS_TAB_FIRST + static_cast<int>(index));
        ++m_nPageTabs;
        // The presentation from the command line waits for this tab. Opening it empties the
        // string, so a later activation does not open it again.
        if (templateId == IDD_POWERPOINT && !m_strOpenAtStart.empty()) {
            OpenRequestedPresentation();
        }
        return 0;
    }
    if (m_tab == nullptr) {
        return 0;
    }
    // Found by item data, because a page's position depends on which other tabs are present.
    for (int i = 1; i <= m_nPageTabs; ++i) {
        if (m_tab->GetItemData(i) == templateId) {
            m_tab->DeleteItem(i);
            --m_nPageTabs;
            break;
        }
    }
    m_pSetupPage->RedrawWindow();
    return 0;
}

ui::LRESULT CRemoteDlg::OnSetIgnoreDisconnect(ui::WPARAM, ui::LPARAM ignore) {
    m_bIgnoreDisconnect = ignore != 0;
    return 0;
}

// Hides every page, then shows the current one. The Setup page is used without an Exists check, so
// its window must be made first; OnInitDialog sees to that by adding its tab before any other.
// With an application page current, each call sends that page's full state again, even when only a
// tab was inserted.
void CRemoteDlg::ShowCurrentPage() {
    m_pSetupPage->ShowWindow(ui::SW_HIDE);
    for (auto& page : m_pPages) {
        if (page->Exists()) {
            page->ShowWindow(ui::SW_HIDE);
        }
    }
    if (m_nCurTab > 0) {
        if (CControlPage* page = GetCurrentPage()) {
            page->ShowWindow(ui::SW_SHOW);
            page->SetFocus();
            ShowingFailure([page] { page->SendFullState(); });
        }
    } else {
        m_pSetupPage->ShowWindow(ui::SW_SHOW);
        m_pSetupPage->SetFocus();
    }
}

void CRemoteDlg::OnSelChangeTab() {
    if (m_tab == nullptr) {
        return;
    }
    const int selection = m_tab->GetCurSel();
    // Selecting the tab that is already current neither redraws the page nor sends its state
    // again.
    if (selection != m_nCurTab) {
        m_nCurTab = selection;
        ShowCurrentPage();
    }
}

CControlPage* CRemoteDlg::GetCurrentPage() const {
    if (m_nCurTab <= 0 || m_tab == nullptr) {
        return nullptr;
    }
    const std::intptr_t templateId = m_tab->GetItemData(m_nCurTab);
    if (templateId == IDD_SETUP) {
        return nullptr;
    }
    // The cast holds because, with IDD_SETUP ruled out above, PageOfTemplate returns either an
    // entry of m_pPages or null.
    return static_cast<CControlPage*>(PageOfTemplate(templateId));
}

// Not a plain getter: a combo box with nothing selected (-1) is set to 0 as a side effect. A
// missing combo box also counts as kind 0.
int CRemoteDlg::GetLinkKind() {
    auto* combo = Item<ui::ComboBox>(IDC_LINKKIND);
    if (combo == nullptr) {
        return 0;
    }
    if (combo->GetCurSel() < 0) {
        combo->SetCurSel(0);
        return 0;
    }
    return combo->GetCurSel();
}

void CRemoteDlg::ShowPortEdit(int kind) {
    ShowDlgItem(IDC_COMPORT, kind == 0);
    ShowDlgItem(IDC_IPPORT, kind == 1);
    ShowDlgItem(IDC_WEBPORT, kind == 2);
}

void CRemoteDlg::OnSelChangeLinkKind() {
    ShowPortEdit(GetLinkKind());
}

ui::LRESULT CRemoteDlg::OnSysCommand(ui::WPARAM command, ui::LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so 0x0013 must still match
    // 0x0010.
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return 0;
    }
    ui::LRESULT result = 0;
    // Calls the base class by name: this class's own OnMessage would dispatch WM_SYSCOMMAND
    // straight back here without end.
    ui::Dialog::OnMessage(ui::Message{ui::WM_SYSCOMMAND, command, lParam}, result);
    return result;
}

// The link is closed before the modal loop is told to end, while the window is still there;
// OnCancel keeps the same order.
void CRemoteDlg::OnOK() {
    CloseLink();
    EndDialog(ui::IDOK);
}

void CRemoteDlg::OnCancel() {
    CloseLink();
    EndDialog(ui::IDCANCEL);
}

// Only stores the wishes: OnInitDialog reads the first, OnActivatePage the second.
void CRemoteDlg::RequestAtStart(bool connect, std::string presentation) {
    m_bConnectAtStart = connect;
    m_strOpenAtStart = std::move(presentation);
}

void CRemoteDlg::OpenRequestedPresentation() {
    // ReplacePage may have put another kind of page at index 0; then nothing is opened and the
    // path is kept.
    auto* page = dynamic_cast<CPowerPointPage*>(m_pPages[0].get());
    if (page == nullptr || m_tab == nullptr) {
        return;
    }
    const std::string path = std::exchange(m_strOpenAtStart, std::string());
    for (int i = 1; i <= m_nPageTabs; ++i) {
        if (m_tab->GetItemData(i) == IDD_POWERPOINT) {
            // OnSelChangeTab is called directly to bring m_nCurTab and the shown page in line with
            // the new selection before the presentation opens.
            m_tab->SetCurSel(i);
            OnSelChangeTab();
        }
    }
    ShowingFailure([page, &path] { page->OpenPresentation(path); });
}

// An index outside 0..2, a null page or an existing main window leaves the old page in place
// without a report. Once the window exists, a tab may already hold the old page's window.
void CRemoteDlg::ReplacePage(int index, std::unique_ptr<CControlPage> page) {
    if (index >= 0 && index < kPageCount && page && !Exists()) {
        m_pPages[static_cast<std::size_t>(index)] = std::move(page);
    }
}
