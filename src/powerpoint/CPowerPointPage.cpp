/*
 * Runs a PowerPoint slide show through automation, driven by the page's buttons and by single
 * bytes from the handheld. Both routes share the same private commands, which act on slide show
 * window 1 and then call RefreshStatus. QueryStatus reduces the live show to a state key and a
 * slide position, and DescribeStatus turns these into the status word and line that UpdateControls
 * puts on the page. OpenPresentation has to succeed before Start has an application to work with.
 * No view or window is kept between calls, so a show that was ended in PowerPoint itself is
 * noticed at the next poll.
 */
#include "powerpoint/CPowerPointPage.h"

#include <filesystem>

#include "automation/AutomationError.h"
#include "automation/ObjectRegistry.h"
#include "pages/CWaitDlg.h"
#include "powerpoint/CSlideTextReader.h"
#include "resources/FormatString.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/MessageMap.h"

using namespace resources;

namespace {

constexpr const char* kProgId = "Powerpoint.Application";
// The first entry shows the office suites' presentations that can be read
// and PDFs, so a user's files are visible without choosing "All Files";
// binary .ppt files cannot be read and are not offered.
constexpr const char* kFileFilter =
    "PowerPoint, OpenDocument and PDF Presentations "
    "(*.pptx;*.odp;*.pdf)|*.pptx;*.odp;*.pdf|"
    "All Files (*.*)|*.*||";
constexpr const char* kDefaultExtension = ".pptx";

// Status word bits, one per page control.
constexpr std::uint32_t kOpenFileBit = 0x001;
constexpr std::uint32_t kStartBit = 0x002;
constexpr std::uint32_t kCloseBit = 0x004;
constexpr std::uint32_t kPauseBit = 0x008;
constexpr std::uint32_t kRestartBit = 0x010;
constexpr std::uint32_t kFirstBit = 0x020;
constexpr std::uint32_t kLastBit = 0x040;
constexpr std::uint32_t kNextBit = 0x080;
constexpr std::uint32_t kPreviousBit = 0x100;

using Entry = ui::MessageEntry<CPowerPointPage>;
constexpr Entry kMessageMap[] = {
    Entry::OnCommand(IDC_OPENFILE, &CPowerPointPage::OnOpenFile),
    Entry::OnCommand(IDC_START, &CPowerPointPage::OnStart),
    Entry::OnCommand(IDC_PAUSE, &CPowerPointPage::OnPause),
    Entry::OnCommand(IDC_RESTART, &CPowerPointPage::OnRestart),
    Entry::OnCommand(IDC_FIRST, &CPowerPointPage::OnFirst),
    Entry::OnCommand(IDC_PREVIOUS, &CPowerPointPage::OnPrevious),
    Entry::OnCommand(IDC_NEXT, &CPowerPointPage::OnNext),
    Entry::OnCommand(IDC_LAST, &CPowerPointPage::OnLast),
    Entry::OnCommand(IDC_CLOSE, &CPowerPointPage::OnClose),
};

std::string SlideText(std::int32_t position, std::int32_t count, const std::string& what) {
    return FormatString(IDS_SLIDE, static_cast<int>(position), static_cast<int>(count),
                        what.c_str());
}

}  // namespace

CPowerPointPage::CPowerPointPage(IPageOwner* owner, ui::Window* parent)
    : CControlPage(IDD_POWERPOINT, owner, parent) {
    m_strShortName = "PPT";
    m_dwCapabilities = 0x19FF;
    m_keyMap = {0, 0, 'P', 'N', 'S', 'P', 'N', 'S', 'S', 'P', 'N', 0};
    // Each letter added here has a case in ActOnCode; a new letter without one would fall into the
    // default there and do nothing.
    AddAction('S', IDS_ACTION_STARTPAUSE);
    AddAction('P', IDS_ACTION_PREVIOUS);
    AddAction('N', IDS_ACTION_NEXT);
    AddAction('F', IDS_ACTION_FIRST);
    AddAction('L', IDS_ACTION_LAST);
    AddAction('E', IDS_ACTION_STOP);
    AddAction('T', IDS_ACTION_NOTES);
}

bool CPowerPointPage::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    // A command found in the map stops here, because || does not evaluate the base class call
    // after a true result.
    return ui::DispatchMessageMap<CPowerPointPage>(kMessageMap, *this, message, result) ||
           CControlPage::OnMessage(message, result);
}

bool CPowerPointPage::OnInitDialog() {
    const bool focusFirst = CControlPage::OnInitDialog();
    // Runs after the base class has set up the dialog, so the buttons and the status line match
    // m_dwStatus from the start.
    UpdateControls();
    return focusFirst;
}

// ---- polling and describing -------------------------------------------------

bool CPowerPointPage::QueryStatus(std::uint32_t& word, std::string& text) {
    // Position 0 goes with both "no application" and "no show", so the end of a show also counts
    // as a change of position and drops the old notes.
    std::int32_t key = kNoPresentation;
    std::int32_t position = 0;
    if (!m_PPApp.IsNull()) {
        const CPPSlideShowWindows windows = m_PPApp.GetSlideShowWindows();
        if (windows.GetCount() <= 0) {
            key = kReady;
        } else {
            const CPPSlideShowView view = windows.Item(1).GetView();
            position = view.GetCurrentShowPosition();
            key = view.GetState();
        }
    }
    // Only the key and the position are compared: going from slide 3 to slide 4 is reported, an
    // edited title on the same slide is not.
    if (key == m_nStateKey && position == m_nItemPos) {
        return false;
    }
    // A new slide has other notes; a change of the state alone keeps them.
    if (position != m_nItemPos) {
        m_bClearNotes = 1;
        m_nNotesOffset = 0;
    }
    // Both members must be stored before DescribeStatus runs, since it reads them instead of
    // taking arguments.
    m_nStateKey = key;
    m_nItemPos = position;
    DescribeStatus(word, text);
    return true;
}

void CPowerPointPage::DescribeStatus(std::uint32_t& word, std::string& text) {
    switch (m_nStateKey) {
        case kNoConnection:
            word = 0x000;
            text = LoadString(IDS_NOCONNECTION);
            break;
        case kNoPresentation:
            word = 0x001;
            text = LoadString(IDS_NOPRESENTATION);
            break;
        case kReady:
            word = 0x003;
            text = LoadString(IDS_READY);
            break;
        case CPPSlideShowView::ppSlideShowPaused:
        case CPPSlideShowView::ppSlideShowBlackScreen:
        case CPPSlideShowView::ppSlideShowWhiteScreen:
            // 0x1F4 is Close, Restart, First, Last, Next and Previous. Slide 1 has nothing before
            // it, so First (0x020) and Previous (0x100) are dropped, which leaves 0x0D4.
            word = m_nItemPos > 1 ? 0x1F4 : 0x0D4;
            text = SlideText(m_nItemPos, m_nItemCount, LoadString(IDS_PAUSE));
            break;
        case CPPSlideShowView::ppSlideShowDone:
            // Close, First and Previous remain: from the end one can go back or leave. The line
            // shows the count twice, so it names the last slide whatever position the view
            // reports.
            word = 0x124;
            text = SlideText(m_nItemCount, m_nItemCount, LoadString(IDS_ENDED));
            break;
        default:
            // Running, or a state not listed above. The words are those of a paused show with
            // Pause (0x008) in place of Restart (0x010).
            word = m_nItemPos > 1 ? 0x1EC : 0x0CC;
            text = SlideText(m_nItemPos, m_nItemCount, CSlideTextReader(m_PPApp).ReadTitle());
            break;
    }
}

// Sends the notes piece by piece, one per call. With 1200 bytes the calls send 500, 500 and 200
// while the offset goes to 500, 1000 and 1500; a further call sends nothing. Offset 0 makes it
// read the slide's notes again, and the later pieces come from that stored copy.
void CPowerPointPage::SendNextNotesPiece() {
    if (m_nNotesOffset == 0) {
        m_strNotes = CSlideTextReader(m_PPApp).ReadNotes();
    }
    if (m_strNotes.size() > m_nNotesOffset) {
        const std::string piece = m_strNotes.substr(m_nNotesOffset, kNotesPiece);
        m_nNotesOffset += kNotesPiece;
        SendNotesText(piece);
    }
}

// ---- commands ---------------------------------------------------------------

void CPowerPointPage::OnOpenFile() {
    ui::Dialog& mainWindow = m_pOwner->MainWindow();
    const std::optional<std::string> path = mainWindow.GetDesktop()->GetHost().GetOpenFileName(
        &mainWindow, kFileFilter, kDefaultExtension);
    if (path) {
        OpenPresentation(*path);
    }
}

// Makes the chosen file the one Start will show, starting PowerPoint if needed. The file is opened
// here only as a test; Start opens it again by its path.
void CPowerPointPage::OpenPresentation(const std::string& path) {
    ui::Dialog& mainWindow = m_pOwner->MainWindow();
    CWaitDlg wait(&mainWindow);
    wait.SetText(FormatString(IDS_WAIT_STARTING, m_strShortName.c_str()));
    const std::string previous = m_strPresentation;
    m_strPresentation = path;
    // Remembers whether this call created the application, because only then may a failed open
    // release it.
    const bool started = m_PPApp.IsNull();
    if (started) {
        m_PPApp.Attach(m_pOwner->Automation().Create(kProgId));
        if (m_PPApp.IsNull()) {
            wait.DestroyWindow();
            mainWindow.MessageBox(LoadString(IDS_ERR_POWERPOINT));
            return;
        }
    }
    // Read now: a file that cannot be shown is told while the presenter is
    // at the PC, not at Start in front of the audience. The handheld keeps
    // what it had: the previous presentation, or none.
    try {
        m_PPApp.GetPresentations().Open(path, 1, 0, 0).GetSlides().GetCount();
    } catch (const automation::AutomationError& error) {
        m_strPresentation = previous;
        // QueryStatus reports kReady for any held application without a show, so one that has no
        // presentation must not be kept. An application from an earlier successful open stays,
        // together with its path.
        if (started) {
            m_PPApp.Release();
        }
        // The popup has to go before the message box opens, or "Wait..." would stay up until the
        // user answers.
        wait.DestroyWindow();
        mainWindow.MessageBox(error.Description());
        return;
    }
    wait.DestroyWindow();
    RefreshStatus();
}

void CPowerPointPage::Start() {
    if (m_PPApp.IsNull()) {
        return;
    }
    // A repeated start, for instance a second 'S' from the handheld, must not open another show
    // beside the running one.
    if (m_PPApp.GetSlideShowWindows().GetCount() > 0) {
        return;
    }
    {
        const CPPPresentation presentation =
            m_PPApp.GetPresentations().Open(m_strPresentation, 1, 0, 0);
        // Set before the refresh below, because DescribeStatus puts this count into the status
        // line.
        m_nItemCount = presentation.GetSlides().GetCount();
        // The show's window is not kept: the page finds it afresh each time.
        presentation.GetSlideShowSettings().Run();
    }
    RefreshStatus();
}

// Runs one command on the first show window and polls at once, so the new slide or state is
// reported without waiting for the next poll. Without a show the command is skipped but the poll
// still happens, which corrects a page that believes a show is running. A command that throws
// skips the poll.
template <class Command>
void CPowerPointPage::ShowCommand(Command command) {
    if (m_PPApp.IsNull()) {
        return;
    }
    {
        const CPPSlideShowWindows windows = m_PPApp.GetSlideShowWindows();
        if (windows.GetCount() > 0) {
            const CPPSlideShowWindow window = windows.Item(1);
            command(window, window.GetView());
        }
    }
    RefreshStatus();
}

void CPowerPointPage::First() {
    ShowCommand([](const CPPSlideShowWindow&, const CPPSlideShowView& view) { view.First(); });
}

void CPowerPointPage::Previous() {
    ShowCommand([](const CPPSlideShowWindow&, const CPPSlideShowView& view) { view.Previous(); });
}

void CPowerPointPage::Next() {
    ShowCommand([](const CPPSlideShowWindow&, const CPPSlideShowView& view) { view.Next(); });
}

void CPowerPointPage::Last() {
    ShowCommand([](const CPPSlideShowWindow&, const CPPSlideShowView& view) { view.Last(); });
}

// Pausing blacks out the screen; DescribeStatus treats this state like PowerPoint's own paused
// state.
void CPowerPointPage::Pause() {
    ShowCommand([](const CPPSlideShowWindow&, const CPPSlideShowView& view) {
        view.SetState(CPPSlideShowView::ppSlideShowBlackScreen);
    });
}

// The one command that needs the window as well as the view: after the show runs again, its window
// is brought to the front.
void CPowerPointPage::Restart() {
    ShowCommand([](const CPPSlideShowWindow& window, const CPPSlideShowView& view) {
        view.SetState(CPPSlideShowView::ppSlideShowRunning);
        window.Activate();
    });
}

// Once the show has left the window list, the poll in ShowCommand finds none and reports kReady.
void CPowerPointPage::Close() {
    ShowCommand([](const CPPSlideShowWindow&, const CPPSlideShowView& view) { view.Exit(); });
}

// The guard sits in the handlers and not in the commands, since OnLinkByte and CloseTarget call
// the commands inside a guard of their own.
void CPowerPointPage::OnStart() {
    Guarded([this] { Start(); });
}
void CPowerPointPage::OnPause() {
    Guarded([this] { Pause(); });
}
void CPowerPointPage::OnRestart() {
    Guarded([this] { Restart(); });
}
void CPowerPointPage::OnFirst() {
    Guarded([this] { First(); });
}
void CPowerPointPage::OnPrevious() {
    Guarded([this] { Previous(); });
}
void CPowerPointPage::OnNext() {
    Guarded([this] { Next(); });
}
void CPowerPointPage::OnLast() {
    Guarded([this] { Last(); });
}
void CPowerPointPage::OnClose() {
    Guarded([this] { Close(); });
}

// ---- the handheld -----------------------------------------------------------

void CPowerPointPage::OnLinkByte(std::uint8_t code) {
    CControlPage::OnLinkByte(code);
    // Tested after the base class has handled the byte. Minimising clears the main window from the
    // screen before the command runs.
    if (m_nLinkState == arrived) {
        m_pOwner->MainWindow().ShowWindow(ui::SW_MINIMIZE);
    }
    Guarded([this, code] { ActOnCode(code); });
}

void CPowerPointPage::ActOnCode(std::uint8_t code) {
    switch (code) {
        case 'S':
            Start();
            break;
        case 'W':
            Pause();
            break;
        case 'R':
            Restart();
            break;
        case 'E':
            Close();
            break;
        case 'F':
            First();
            break;
        case 'L':
            Last();
            break;
        case 'N':
        case '+':
            Next();
            break;
        case 'P':
        case '-':
            Previous();
            break;
        case 'T':
            // Starts again from the first piece and reads the notes afresh; 'U' continues from
            // where the last piece ended.
            m_nNotesOffset = 0;
            SendNextNotesPiece();
            break;
        case 'U':
            SendNextNotesPiece();
            break;
        case wire::kLeave:
            if (!m_pOwner->IgnoreDisconnect()) {
                m_pOwner->MainWindow().ShowWindow(ui::SW_RESTORE);
            }
            break;
        default:
            break;
    }
}

// ---- showing the state ------------------------------------------------------

void CPowerPointPage::UpdateControls() {
    // There are no controls to set before the window is created or after it is gone.
    if (!Exists()) {
        return;
    }
    const std::uint32_t word = m_dwStatus;
    EnableDlgItem(IDC_OPENFILE, (word & kOpenFileBit) != 0);
    EnableDlgItem(IDC_CLOSE, (word & kCloseBit) != 0);
    EnableDlgItem(IDC_FIRST, (word & kFirstBit) != 0);
    EnableDlgItem(IDC_PREVIOUS, (word & kPreviousBit) != 0);
    EnableDlgItem(IDC_NEXT, (word & kNextBit) != 0);
    EnableDlgItem(IDC_LAST, (word & kLastBit) != 0);
    // Start, Pause and Restart take turns: exactly one is shown, and the Restart bit wins over the
    // Pause bit. With neither set, Start is shown but enabled only by its own bit, so after the
    // last slide (0x124) it is visible and greyed.
    if ((word & kRestartBit) != 0) {
        ShowDlgItem(IDC_START, false);
        ShowDlgItem(IDC_PAUSE, false);
        ShowDlgItem(IDC_RESTART, true);
    } else if ((word & kPauseBit) != 0) {
        ShowDlgItem(IDC_START, false);
        ShowDlgItem(IDC_RESTART, false);
        ShowDlgItem(IDC_PAUSE, true);
    } else {
        ShowDlgItem(IDC_RESTART, false);
        ShowDlgItem(IDC_PAUSE, false);
        ShowDlgItem(IDC_START, true);
        EnableDlgItem(IDC_START, (word & kStartBit) != 0);
    }
    // The page names the presentation that is ready; the handheld's line has
    // no room for it.
    if (m_nStateKey == kReady && !m_strPresentation.empty()) {
        SetDlgItemText(
            IDC_STATUS,
            m_strStatus + " - " + std::filesystem::path(m_strPresentation).filename().string());
    } else {
        SetDlgItemText(IDC_STATUS, m_strStatus);
    }
    RedrawWindow();
}

// ---- closing ----------------------------------------------------------------

void CPowerPointPage::CloseTarget() {
    if (!m_PPApp.IsNull()) {
        Guarded([this] {
            // The show ends before PowerPoint quits, and the poll inside Close still needs the
            // application.
            Close();
            m_PPApp.Quit();
        });
        // Outside the guarded block, so that leaving the block early does not skip the release.
        m_PPApp.Release();
    }
    CControlPage::CloseTarget();
}
