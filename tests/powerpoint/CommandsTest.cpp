/*
 * Drives the PowerPoint page by its buttons and by bytes from the link, then compares what came
 * out: the calls in the journal, the frames given to the owner, the message boxes and the page's
 * status text. The tests open a file or start a show through the fixture, act, and check. Where a
 * test expects silence, the records are cleared after the setup, so that whatever is found later
 * belongs to the action. Parameterised suites repeat one such sequence over registry failures,
 * action codes, unreadable files and first link bytes.
 */
#include <filesystem>
#include <functional>

#include "powerpoint/PageFixture.h"
#include "resources/ResourceIds.h"

using namespace resources;

namespace {

// Looks through the direct children for a dialog made from the wait template; children of other
// kinds fail the cast and are passed over. Null means the popup is not up. The pointer is good
// only while the popup exists, so the tests look it up again at each moment they ask about.
const ui::Dialog* WaitPopup(const ui::Window& mainWindow) {
    for (const ui::Window* child : mainWindow.Children()) {
        const auto* dialog = dynamic_cast<const ui::Dialog*>(child);
        if (dialog != nullptr && dialog->TemplateId() == IDD_WAIT) {
            return dialog;
        }
    }
    return nullptr;
}

class OpenFileTest : public PageFixture {};

// The popup is gone again by the time OpenFile returns, so its text and visibility are captured
// inside the factory, which runs in the middle of the opening.
TEST_F(OpenFileTest, AsksForAPresentationThenStartsPowerPointBehindTheWaitPopup) {
    std::string waitText;
    bool popupVisible = false;
    // Starting from an empty registry leaves this factory as the one entry that can answer.
    owner.registry = automation::ObjectRegistry();
    owner.registry.Register("Powerpoint.Application", "", [&] {
        if (const ui::Dialog* popup = WaitPopup(owner.mainWindow)) {
            waitText = popup->GetDlgItemText(IDC_WAITTEXT);
            popupVisible = popup->IsWindowVisible();
        }
        // The factory has to do its own counting and wrap the application in the journal, or calls
        // made by the page would leave no trace.
        ++applicationsCreated;
        application = program.CreateApplication();
        return JournalledDispatch::Wrap(application, journal);
    });
    const int paintsBefore = owner.host.paintFlushes;

    const std::string path = Presentation(fixtures::NumberedSlides(2));
    OpenFile(path);

    ASSERT_EQ(owner.host.fileDialogs.size(), 1u);
    // Binary .ppt files cannot be read: the first entry does not offer them.
    EXPECT_EQ(owner.host.fileDialogs[0].filter,
              "PowerPoint, OpenDocument and PDF Presentations "
              "(*.pptx;*.odp;*.pdf)|*.pptx;*.odp;*.pdf|"
              "All Files (*.*)|*.*||");
    EXPECT_EQ(owner.host.fileDialogs[0].defaultExtension, ".pptx");
    EXPECT_EQ(waitText, "Wait... Starting PPT.");
    EXPECT_TRUE(popupVisible);
    EXPECT_GT(owner.host.paintFlushes, paintsBefore)
        << "the popup is painted before PowerPoint starts";
    EXPECT_EQ(WaitPopup(owner.mainWindow), nullptr) << "the popup stays up";
    EXPECT_EQ(page.GetPresentationPath(), path);
    // The text sent is the bare state; the page's own line adds the file name to it.
    EXPECT_EQ(StatusTextsSent().back(), "Ready");
    EXPECT_EQ(StatusLine(), "Ready - deck1.pptx") << "the page names what is ready";
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}

TEST_F(OpenFileTest, CancelChangesNothing) {
    // The page polls once before the records are cleared, so a frame found at the end can only
    // come from the cancelled press.
    page.RefreshStatus();
    ClearRecords();
    Press(IDC_OPENFILE);  // no answer queued: the user cancels
    EXPECT_EQ(owner.host.fileDialogs.size(), 1u);
    EXPECT_EQ(applicationsCreated, 0);
    EXPECT_TRUE(page.GetPresentationPath().empty());
    EXPECT_TRUE(owner.frames.empty());
}

// The page keeps its reference after the first file, so the second opening replaces the path
// without creating another application.
TEST_F(OpenFileTest, LaterFilesReuseTheRunningPowerPoint) {
    OpenFile(Presentation(fixtures::NumberedSlides(1)));
    const std::string second = Presentation(fixtures::NumberedSlides(2));
    OpenFile(second);
    EXPECT_EQ(applicationsCreated, 1);
    EXPECT_EQ(page.GetPresentationPath(), second);
}

// One way in which creating the application fails; `registry` sets it up in the owner's registry
// before the page is made.
struct CreateCase {
    const char* name;
    std::function<void(automation::ObjectRegistry&)> registry;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const CreateCase& c, std::ostream* os) {
    *os << c.name;
}

// The three outcomes differ for the caller: no entry to look up, a factory that returns null, and
// a factory that throws. The page has to answer all of them with the same message.
const CreateCase kCreateCases[] = {
    {"NoEntry", [](automation::ObjectRegistry&) {}},
    {"Refuses",
     [](automation::ObjectRegistry& r) {
         r.Register("Powerpoint.Application", "", [] { return automation::DispatchRef(); });
     }},
    {"Fails",
     [](automation::ObjectRegistry& r) {
         r.Register("Powerpoint.Application", "", []() -> automation::DispatchRef {
             throw automation::AutomationError("Server execution failed");
         });
     }},
};

// Holds the owner alone, so that the test can fill the registry first and build the page
// afterwards.
class CannotOpenPowerPointTest : public ::testing::TestWithParam<CreateCase> {
protected:
    RecordingOwner owner;
};

TEST_P(CannotOpenPowerPointTest, SaysSoKeepsThePathAndDoesNotPoll) {
    GetParam().registry(owner.registry);
    CPowerPointPage page(&owner, &owner.mainWindow);
    page.Create();
    page.RefreshStatus();
    owner.frames.clear();
    // Starts as true so that the test also fails if the message box callback never runs.
    bool popupUp = true;
    // The order can be seen only while the box is open: once Click has returned, both popup and
    // box are gone.
    owner.host.duringMessageBox = [&] { popupUp = WaitPopup(owner.mainWindow) != nullptr; };
    owner.host.QueueOpenFile("/talks/q3.pptx");

    page.Item<ui::Button>(IDC_OPENFILE)->Click();

    EXPECT_EQ(owner.host.messageBoxes, std::vector<std::string>{"Cannot open PowerPoint"});
    EXPECT_FALSE(popupUp) << "the wait popup is closed before the message";
    EXPECT_FALSE(page.HasPowerPoint());
    EXPECT_EQ(page.GetPresentationPath(), "/talks/q3.pptx");
    EXPECT_TRUE(owner.frames.empty()) << "no poll";
    // The chosen path is kept, yet a poll still reports no presentation, because there is no
    // application to ask.
    page.RefreshStatus();
    EXPECT_EQ(page.GetStatusText(), "No presentation");
}

INSTANTIATE_TEST_SUITE_P(Registry, CannotOpenPowerPointTest, ::testing::ValuesIn(kCreateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every action code while there is no PowerPoint reference: no call, no poll.
// The page has never polled, so a poll would show as a "No presentation" frame.
struct NoReferenceCase {
    // True: a file was chosen but the application could not be created, so the page has a path and
    // no reference. False: no file was chosen at all.
    bool creationFailed;
    char code;
};

void PrintTo(const NoReferenceCase& c, std::ostream* os) {
    *os << (c.creationFailed ? "CreationFailed " : "NoFile ") << c.code;
}

class NoReferenceTest : public PageFixture,
                        public ::testing::WithParamInterface<NoReferenceCase> {};

TEST_P(NoReferenceTest, NoCallAndNoPoll) {
    // With an empty registry the opening must fail; the single message box confirms that it did
    // before the code is sent.
    if (GetParam().creationFailed) {
        owner.registry = automation::ObjectRegistry();
        owner.host.QueueOpenFile("/talks/q3.pptx");
        page.OnOpenFile();
        ASSERT_EQ(owner.host.messageBoxes.size(), 1u);
    }
    ClearRecords();
    Bytes(std::string(1, GetParam().code));
    EXPECT_TRUE(journal->Calls().empty());
    EXPECT_TRUE(owner.frames.empty());
    EXPECT_EQ(page.GetStatusText(), "No connection");
}

// Twelve codes in each of the two situations make 24 cases.
std::vector<NoReferenceCase> NoReferenceCases() {
    std::vector<NoReferenceCase> cases;
    for (bool failed : {false, true}) {
        // A std::string is walked rather than the bare literal, whose closing null would count as
        // a thirteenth code: byte zero asks for the full state and does send frames.
        for (char code : std::string("SEWRFLNP+-TU")) {
            cases.push_back({failed, code});
        }
    }
    return cases;
}

// Test names may hold letters, digits and underscores only, so the two signs are spelled out:
// {true, '+'} becomes "CreationFailed_Plus".
std::string CodeName(char code) {
    switch (code) {
        case '+':
            return "Plus";
        case '-':
            return "Minus";
        default:
            return std::string(1, code);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, NoReferenceTest, ::testing::ValuesIn(NoReferenceCases()),
                         [](const auto& info) {
                             return std::string(info.param.creationFailed ? "CreationFailed_"
                                                                          : "NoFile_") +
                                    CodeName(info.param.code);
                         });

class StartTest : public PageFixture {};

TEST_F(StartTest, DuringAShowOnlyCountsTheWindowsAndDoesNotPoll) {
    StartShow(fixtures::NumberedSlides(12));
    Show()->OnKey(ui::VK_RIGHT);  // a poll would now report slide 2
    Bytes("S");
    // The calls fetch the show windows and read their count. Finding a show running ends the
    // command there, which is why the number of opened files stays at two below.
    ASSERT_EQ(journal->Calls().size(), 2u);
    EXPECT_EQ(journal->Calls()[0].dispid, 2006);
    EXPECT_EQ(journal->Calls()[1].dispid, 11);
    EXPECT_TRUE(owner.frames.empty());
    EXPECT_EQ(program.Calls().OpenedFiles().size(), 2u) << "when chosen, and at Start";
}

TEST_F(StartTest, CloseThenStartOpensTheFileAgain) {
    const std::string path = Presentation(fixtures::NumberedSlides(5));
    OpenFile(path);
    // Start, one slide on, close, start again. With the opening when the file was chosen that
    // makes three, and the final "Slide 1/5" shows that the second show begins at the front and
    // not at slide 2.
    Bytes("SNES");
    EXPECT_EQ(program.Calls().OpenedFiles().size(), 3u) << "when chosen, and at each Start";
    std::vector<std::vector<automation::Variant>> opens;
    for (const CallJournal::Call& call : journal->Calls()) {
        // The kind is compared as well as the DISPID, since a property access could carry the same
        // number. All three openings must pass identical arguments.
        if (call.dispid == 2004 && call.kind == automation::CallKind::Method) {
            opens.push_back(call.args);
        }
    }
    const std::vector<automation::Variant> args{path, 1, 0, 0};
    EXPECT_EQ(opens, (std::vector<std::vector<automation::Variant>>{args, args, args}));
    EXPECT_EQ(page.GetStatusText(), "Slide 1/5 - Slide 1");
}

// Files that the slide show program cannot read, each written by its maker.
struct UnreadableCase {
    const char* name;
    // Gets the path at which to make the file; the "Missing" case writes nothing, so the path does
    // not exist.
    std::function<void(const std::filesystem::path&)> write;
    // Words the box must hold beyond the file's name (null: any reason).
    const char* reason = nullptr;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case is written to the same .pptx name, so a refusal has to come from the content and not
// from the extension.
const UnreadableCase kUnreadable[] = {
    {"Missing", [](const std::filesystem::path&) {}},
    {"PlainText", [](const auto& path) { fixtures::WriteBytes(path, "Agenda for Monday\n"); }},
    {"LegacyBinary",
     [](const auto& path) {
         // Eight leading bytes and 504 zeros make a file of 512 bytes. The length is given for the
         // zeros by count, as a literal would end at the first of them.
         fixtures::WriteBytes(
             path, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
     },
     "binary PowerPoint 97-2003 file (.ppt), which this program does not read; save it as .pptx "
     "or .odp"},
    {"TruncatedPptx",
     [](const auto& path) {
         // The file is written whole and then cut to half its size. A zip archive keeps its
         // directory at the end, so the cut removes it while the beginning still looks right.
         fixtures::WritePptx(path, fixtures::NumberedSlides(3));
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
     }},
    {"ZipWithoutPresentation",
     [](const auto& path) {
         fixtures::WriteZip(path, {{"readme.txt", "nothing here"}});
     }},
};

class UnreadableFileTest : public PageFixture,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, OpenRefusesItWithItsReasonAndTheHandheldKeepsWhatItHad) {
    const std::filesystem::path bad = folder.File("talk.pptx");
    GetParam().write(bad);
    // Tries the bad file and checks that nothing else moved; `before` is the status text that must
    // still stand afterwards. The records are cleared on entry because the lambda runs twice, and
    // the second run must not count the first one's message box.
    const auto refused = [&](const std::string& before) {
        ClearRecords();
        owner.host.messageBoxes.clear();
        OpenFile(bad.string());
        ASSERT_EQ(owner.host.messageBoxes.size(), 1u);
        EXPECT_FALSE(journal->LastFailure().empty());
        EXPECT_EQ(owner.host.messageBoxes[0], journal->LastFailure()) << "the failure's own text";
        EXPECT_NE(owner.host.messageBoxes[0].find(bad.string()), std::string::npos);
        if (GetParam().reason != nullptr) {
            EXPECT_NE(owner.host.messageBoxes[0].find(GetParam().reason), std::string::npos)
                << owner.host.messageBoxes[0];
        }
        EXPECT_TRUE(StatusTextsSent().empty()) << "the handheld is told nothing new";
        EXPECT_EQ(page.GetStatusText(), before);
        EXPECT_EQ(WaitPopup(owner.mainWindow), nullptr);
    };

    // First round: nothing was open before. The refusal must leave neither a path nor a reference
    // to the application behind.
    page.RefreshStatus();
    refused("No presentation");
    EXPECT_FALSE(page.HasPowerPoint());
    EXPECT_TRUE(page.GetPresentationPath().empty());
    page.RefreshStatus();
    EXPECT_EQ(page.GetStatusText(), "No presentation");

    // Second round: a readable file is already chosen. The refusal must leave its path in place,
    // and Start must still show its two slides.
    const std::string good = Presentation(fixtures::NumberedSlides(2));
    OpenFile(good);
    refused("Ready");
    EXPECT_EQ(page.GetPresentationPath(), good);
    Press(IDC_START);
    EXPECT_EQ(page.GetStatusText(), "Slide 1/2 - Slide 1") << "the previous one starts";
}

INSTANTIATE_TEST_SUITE_P(File, UnreadableFileTest, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartTest, ButtonsDriveTheShow) {
    StartShow(fixtures::NumberedSlides(4));
    // The order matters, as each step starts where the one before ended: next goes 1 to 2, last to
    // 4, previous to 3, first to 1. Pause keeps the position but puts "Pause" in place of the
    // title, and closing brings back the ready line.
    const struct {
        int button;
        const char* status;
    } steps[] = {
        {IDC_NEXT, "Slide 2/4 - Slide 2"},     {IDC_LAST, "Slide 4/4 - Slide 4"},
        {IDC_PREVIOUS, "Slide 3/4 - Slide 3"}, {IDC_FIRST, "Slide 1/4 - Slide 1"},
        {IDC_PAUSE, "Slide 1/4 - Pause"},      {IDC_RESTART, "Slide 1/4 - Slide 1"},
        {IDC_CLOSE, "Ready - deck1.pptx"},
    };
    for (const auto& step : steps) {
        Press(step.button);
        EXPECT_EQ(StatusLine(), step.status) << "after button " << step.button;
    }
}

// Pause turns the show screen black; Restart shows the slide again and
// brings the show window to the front.
TEST_F(StartTest, PauseBlacksOutAndRestartBringsTheShowBack) {
    StartShow(fixtures::NumberedSlides(12));
    // Two steps forward reach slide 3, then the show is paused. Slide 3 and not 1 is used so that
    // Restart can be seen to keep the position.
    Bytes("NNW");
    // Stops the test here if there is no screen, since the next lines dereference it.
    ASSERT_NE(Show()->Screen(), nullptr);
    EXPECT_EQ(Show()->Screen()->GetShade(), ui::Screen::Shade::Black);
    // Compared as a difference, because starting the show may already have activated the window.
    const int activations = Show()->Activations();
    Bytes("R");
    EXPECT_EQ(Show()->Activations(), activations + 1);
    EXPECT_EQ(Show()->Screen()->GetShade(), ui::Screen::Shade::Content);
    EXPECT_EQ(Show()->Screen()->Title(), "Slide 3");
    EXPECT_EQ(page.GetStatusText(), "Slide 3/12 - Slide 3");
}

// The show runs for another reason (started in the application itself):
// the page sees it and uses the slide count Start stored last, 0 if none.
TEST_F(StartTest, AShowStartedElsewhereIsSeenWithTheLastCount) {
    OpenFile(Presentation(fixtures::NumberedSlides(3)));
    // The user starts a show of another file in the application itself.
    const automation::DispatchRef& app = application;
    // Seven slides here against three in the page's own file, so a count taken from either would
    // show up in the status.
    const std::string other = Presentation(fixtures::NumberedSlides(7));
    const automation::Variant openArgs[] = {other, 1, 0, 0};
    const automation::DispatchRef presentation =
        app->Invoke(2001, automation::CallKind::PropertyGet, {})
            .AsDispatch()
            ->Invoke(2004, automation::CallKind::Method, openArgs)
            .AsDispatch();
    // Property 2015 gives the object whose method 2008 runs the show. The page takes no part in
    // these calls, so its Start stores no count.
    presentation->Invoke(2015, automation::CallKind::PropertyGet, {})
        .AsDispatch()
        ->Invoke(2008, automation::CallKind::Method, {});
    page.RefreshStatus();
    // The current slide and its title are read from the running show, while the total is still 0:
    // neither 3 nor 7 was ever stored by Start.
    EXPECT_EQ(page.GetStatusText(), "Slide 1/0 - Slide 1");
}

class LinkStateTest : public PageFixture,
                      public ::testing::WithParamInterface<std::tuple<bool, char>> {};

// The first byte minimises the main window; 'X' restores it unless the
// handheld's leave notice is ignored; the next byte is a new arrival.
TEST_P(LinkStateTest, ArrivalMinimisesAndLeaveRestores) {
    // Covers six combinations of the ignore flag and the first byte.
    const auto [ignore, first] = GetParam();
    owner.ignoreDisconnect = ignore;
    // The window is minimised whenever a leave arrives in this test, so an ignored leave shows as
    // Minimized and a heeded one as Normal.
    const auto restoredUnlessIgnored = ignore ? ui::ShowState::Minimized : ui::ShowState::Normal;

    page.OnLinkByte(static_cast<std::uint8_t>(first));
    EXPECT_EQ(owner.mainWindow.GetShowState(),
              first == 'X' ? restoredUnlessIgnored : ui::ShowState::Minimized);

    // The window is restored by hand so that a wrong second minimising would be visible. This
    // holds for a first byte of 'X' too: the 'N' after it must not count as an arrival.
    owner.mainWindow.ShowWindow(ui::SW_RESTORE);
    Bytes("N");
    EXPECT_EQ(owner.mainWindow.GetShowState(), ui::ShowState::Normal) << "present: no arrival";

    // Minimised by hand, because the 'N' left the window normal and a restore would otherwise
    // change nothing.
    owner.mainWindow.ShowWindow(ui::SW_MINIMIZE);
    Bytes("X");
    EXPECT_EQ(owner.mainWindow.GetShowState(), restoredUnlessIgnored);

    // Ignoring the leave suppresses only the restoring. The page still notes that the handheld has
    // gone, so the next byte minimises the window in both settings.
    owner.mainWindow.ShowWindow(ui::SW_RESTORE);
    Bytes("N");
    EXPECT_EQ(owner.mainWindow.GetShowState(), ui::ShowState::Minimized) << "arrived again";
}

INSTANTIATE_TEST_SUITE_P(FirstByte, LinkStateTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values('\0', 'N', 'X')),
                         [](const auto& info) {
                             // The zero byte cannot stand in a test name and is written as "Zero",
                             // giving for instance "Ignored_Zero".
                             const char first = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param) ? "Ignored_" : "Heeded_") +
                                    (first == '\0' ? "Zero" : std::string(1, first));
                         });

TEST_F(PageFixture, ByteZeroSendsTheFullStateOfThePage) {
    // Built by count, because a literal holding a null would convert to an empty string and send
    // nothing.
    Bytes(std::string(1, '\0'));
    // Must hold before the second frame is read by index below.
    ASSERT_EQ(owner.frames.size(), 5u);
    EXPECT_EQ(owner.Words(wire::FrameType::Capabilities), std::vector<std::uint32_t>{0x19FF});
    EXPECT_EQ(owner.frames[1].payload,
              (std::vector<std::uint8_t>{0, 0, 'P', 'N', 'S', 'P', 'N', 'S', 'S', 'P', 'N', 0}));
    EXPECT_EQ(StatusTextsSent(), std::vector<std::string>{"No connection"});
    // The full state comes from what the page itself holds; without an application there is nobody
    // to ask.
    EXPECT_TRUE(journal->Calls().empty());
}

class CloseTargetTest : public PageFixture {};

TEST_F(CloseTargetTest, EndsTheShowQuitsAndSaysNoConnection) {
    StartShow(fixtures::NumberedSlides(12));
    Bytes("N");
    // The frames from starting and moving the show are dropped, so what follows is the closing
    // sequence alone.
    owner.frames.clear();
    page.CloseTarget();
    EXPECT_TRUE(program.Shows().empty());
    EXPECT_FALSE(program.IsRunning());
    EXPECT_FALSE(page.HasPowerPoint());
    // Two reports in this order: ending the show leaves a presentation that is ready, then
    // quitting takes the connection away. The status words follow the same two steps, the last
    // being 0.
    EXPECT_EQ(StatusTextsSent(), (std::vector<std::string>{"Ready", "No connection"}));
    EXPECT_EQ(StatusWordsSent(), (std::vector<std::uint32_t>{0x003, 0}));
    EXPECT_EQ(page.GetStateKey(), 0xFFFF);
    EXPECT_TRUE(owner.host.messageBoxes.empty());

    ClearRecords();
    Bytes("SN");  // no reference any more
    EXPECT_TRUE(journal->Calls().empty());
}

TEST_F(CloseTargetTest, HiddenPageQuitsWithoutSending) {
    OpenFile(Presentation(fixtures::NumberedSlides(2)));
    // Hiding the page silences its frames but not its work: the application still quits and the
    // page's own text still changes.
    page.ShowWindow(ui::SW_HIDE);
    owner.frames.clear();
    page.CloseTarget();
    EXPECT_FALSE(program.IsRunning());
    EXPECT_TRUE(owner.frames.empty());
    EXPECT_EQ(page.GetStatusText(), "No connection");
}

TEST_F(CloseTargetTest, WithoutPowerPointOnlyResets) {
    // The poll moves the text to "No presentation" first, so the "No connection" sent later is the
    // result of CloseTarget and not the state the page began with.
    page.RefreshStatus();
    owner.frames.clear();
    page.CloseTarget();
    EXPECT_TRUE(journal->Calls().empty());
    EXPECT_EQ(StatusTextsSent(), std::vector<std::string>{"No connection"});
}

}  // namespace
