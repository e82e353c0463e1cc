/*
 * Checks the tool's parts inside the test process, without a link or a terminal: script and
 * command line parsing, key decoding, the panel's state and the JSON output. Small helpers build
 * the events a frame decoder would hand over, and the tests feed these to HandheldPanel or
 * JsonLine. Most tests run a table of cases, with the case's name in the failure message. The
 * panel remembers what was applied and sent, so the order of frames and key presses within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "CommandLine.h"
#include "HandheldPanel.h"
#include "JsonLine.h"
#include "KeyDecoder.h"
#include "ScriptBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

// Takes exactly the view's length, so a zero byte inside the view is kept; a plain C string ends
// at its first zero.
Bytes B(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Leaves the event's kind at its default, which stands for a good frame; the JSON test sets
// another kind to get an error.
wire::FrameDecoder::Event Frame(wire::FrameType type, Bytes payload) {
    wire::FrameDecoder::Event e;
    e.type = static_cast<std::uint8_t>(type);
    // The length is taken before the payload is moved away on the next line; afterwards the size
    // could not be relied on.
    e.length = static_cast<std::uint16_t>(payload.size());
    e.payload = std::move(payload);
    return e;
}

// The value travels as four bytes with the highest first: 0x7FF becomes 00 00 07 FF.
wire::FrameDecoder::Event Word(wire::FrameType type, std::uint32_t value) {
    const auto bytes = wire::WordPayload(value);
    return Frame(type, Bytes(bytes.begin(), bytes.end()));
}

// The payload ends in a zero byte that counts in the length, so even an empty text has a length of
// 1.
wire::FrameDecoder::Event Text(wire::FrameType type, std::string_view text) {
    return Frame(type, wire::TextPayload(text));
}

TEST(ScriptBytes, EscapesGiveTheirBytes) {
    // "\0" is complete by itself, so the N after it is a byte of its own, while "\x" takes two
    // digits in either case. An empty script is allowed and gives no bytes.
    const struct {
        const char* script;
        Bytes bytes;
    } cases[] = {
        {"N", {'N'}},
        {"\\x00", {0x00}},
        {"\\xFF\\xfe", {0xFF, 0xFE}},
        {"\\0N\\x00", {0x00, 'N', 0x00}},
        {"a\\\\b", {'a', '\\', 'b'}},
        {"\\n\\r\\t", {'\n', '\r', '\t'}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseScriptBytes(c.script), c.bytes) << c.script;
    }
}

TEST(ScriptBytes, RefusesWhatItCannotRead) {
    // A backslash at the end, "\x" with fewer than two hex digits, and a letter that names no
    // escape. Each must throw instead of sending a guess.
    for (const char* script : {"\\", "N\\", "\\x", "\\x0", "\\xG0", "\\x0G", "\\q"}) {
        EXPECT_THROW(ParseScriptBytes(script), std::invalid_argument) << script;
    }
}

TEST(CommandLineParse, KeepsTheStepsInTheirOrder) {
    // The pause between the scripts becomes a step of its own without bytes, so three steps come
    // out. The final "--wait-ms" is kept apart from them.
    const CommandLine line =
        CommandLine::Parse({"--connect", "127.0.0.1:6363", "--script", "\\x00", "--then-wait-ms",
                            "300", "--script", "N", "--wait-ms", "50"});
    EXPECT_EQ(line.link, CommandLine::LinkKind::Tcp);
    EXPECT_EQ(line.target, "127.0.0.1:6363");
    EXPECT_TRUE(line.bScripted);
    ASSERT_EQ(line.steps.size(), 3u);
    EXPECT_EQ(line.steps[0].bytes, Bytes{0});
    EXPECT_EQ(line.steps[1].waitMs, 300);
    EXPECT_TRUE(line.steps[1].bytes.empty());
    EXPECT_EQ(line.steps[2].bytes, Bytes{'N'});
    EXPECT_EQ(line.finalWaitMs, 50);
}

TEST(CommandLineParse, AWaitForWhatTheHandheldShowsTakesTheBoundGivenBeforeIt) {
    // "Ready" stands before "--wait-for-ms" and keeps the default of 10000 ms; the word wait after
    // it gets 250 ms.
    const CommandLine line =
        CommandLine::Parse({"--pty", "--then-wait-for", "Ready", "--wait-for-ms", "250",
                            "--then-wait-for-word", "1A/0E", "--then-wait-for-word", "8"});
    EXPECT_TRUE(line.bScripted);
    ASSERT_EQ(line.steps.size(), 3u);
    EXPECT_EQ(line.steps[0].untilText, "Ready");
    EXPECT_EQ(line.steps[0].untilMs, 10000) << "the default bound";
    // The value is stored already masked: 0x1A & 0x0E is 0x0A, since bit 4 lies outside the mask.
    // A stored bit outside the mask could never match a masked status word.
    EXPECT_EQ(line.steps[1].untilWord, (StatusBits{0x0A, 0x0E})) << "only the masked bits count";
    EXPECT_EQ(line.steps[1].untilMs, 250);
    // Without a mask all 32 bits must match.
    EXPECT_EQ(line.steps[2].untilWord, (StatusBits{0x08, 0xFFFFFFFF}));
}

TEST(CommandLineParse, WithoutScriptOptionsItIsInteractive) {
    const CommandLine line = CommandLine::Parse({"--serial", "/dev/ttyS0"});
    EXPECT_EQ(line.link, CommandLine::LinkKind::Serial);
    EXPECT_FALSE(line.bScripted);
    // Help is accepted without a link, which other command lines may not leave out.
    EXPECT_TRUE(CommandLine::Parse({"--help"}).bHelp);
}

TEST(CommandLineParse, RefusesBadArguments) {
    // Every case must throw the exception type the parser uses for bad usage. "8/" has a slash
    // with no mask after it, and nine hex digits do not fit in 32 bits.
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"no link", {"--script", "N"}},
        {"two links", {"--connect", "h:1", "--serial", "/dev/x"}},
        {"missing value", {"--connect"}},
        {"bad escape", {"--pty", "--script", "\\q"}},
        {"negative wait", {"--pty", "--wait-ms", "-1"}},
        {"wait not a number", {"--pty", "--then-wait-ms", "soon"}},
        {"unknown option", {"--pty", "--verbose"}},
        {"word not hex", {"--pty", "--then-wait-for-word", "pause"}},
        {"word without mask digits", {"--pty", "--then-wait-for-word", "8/"}},
        {"word too long", {"--pty", "--then-wait-for-word", "123456789"}},
        {"bound not a number", {"--pty", "--wait-for-ms", "long"}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(CommandLine::Parse(c.args), std::invalid_argument) << c.name;
    }
}

TEST(KeyDecoder, TerminalSequencesBecomeHandheldKeys) {
    using K = TerminalKey;
    // Each row is decoded twice, in one read and byte by byte, and must give the same keys both
    // ways, because a terminal may deliver a sequence in several reads.
    const struct {
        const char* bytes;
        std::vector<TerminalKey> keys;
    } cases[] = {
        {"\x1b[A", {K::NavUp}},
        {"\x1b[B", {K::NavDown}},
        {"\x1b[D", {K::NavLeft}},
        {"\x1b[C", {K::NavRight}},
        {"\x1bOA", {K::NavUp}},     // application cursor mode
        {"\x1b[1;5A", {K::NavUp}},  // with a modifier
        {"\r", {K::NavPress}},
        {"\n", {K::NavPress}},
        {"\x1b[5~", {K::JogUp}},
        {"\x1b[6~", {K::JogDown}},
        {" ", {K::JogPush}},
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {K::App1, K::App2, K::App3, K::App4}},
        {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {K::App1, K::App2, K::App3, K::App4}},
        {"\x1b[[A\x1b[[D", {K::App1, K::App4}},  // the Linux console
        {"0tux", {K::FullState, K::Notes, K::NextNotes, K::Leave}},
        {"sefpnl+-",
         {K::StartPause, K::Close, K::First, K::Previous, K::Next, K::Last, K::VolumeUp,
          K::VolumeDown}},
        {"q", {K::Quit}},
        {"\x03", {K::Quit}},
        {"\x1b[2~a9\x1b[15~", {}},  // Insert, other letters, F5: nothing
        {"\x1bq", {K::Quit}},       // a lone Escape, then q
        {"\x1b[A0\x1b[6~q", {K::NavUp, K::FullState, K::JogDown, K::Quit}},
    };
    for (const auto& c : cases) {
        const std::string_view bytes(c.bytes);
        KeyDecoder whole;
        // The message leaves out the first byte, often an Escape that would disturb the terminal
        // showing it. substr(1) throws on an empty string, so a row needs at least one byte.
        EXPECT_EQ(whole.Feed(B(bytes)), c.keys) << "in one read: " << bytes.substr(1);
        KeyDecoder split;
        // The decoder has to keep an unfinished sequence between calls: of Escape, "[" and "A",
        // the first two give nothing and the third gives NavUp.
        std::vector<TerminalKey> keys;
        for (const char b : bytes) {
            for (const TerminalKey k : split.Feed(B(std::string_view(&b, 1)))) {
                keys.push_back(k);
            }
        }
        EXPECT_EQ(keys, c.keys) << "byte by byte: " << bytes.substr(1);
    }
}

// A button is written as its label, whether it is usable, the code it sends and the key that
// presses it. Zeros mean that it has neither code nor key, as with Playlist.
struct ButtonsCase {
    const char* name;
    std::uint32_t capabilities;
    std::uint32_t status;
    std::vector<HandheldPanel::Button> buttons;
};

TEST(HandheldPanelButtons, FollowTheCapabilityAndStatusWords) {
    // Capabilities decide which buttons exist, status bits which are usable. 0x667 has bits 0, 1,
    // 2, 5, 6, 9 and 10 set, so a player can use all its buttons but << and >>, whose bits 7 and 8
    // are clear. 0x19FF lacks bits 9 and 10, hence no + and - for PowerPoint. Bit 3 turns Start
    // into Pause and bit 4 into Restart, which wins if both are set.
    const ButtonsCase cases[] = {
        {"player, nothing usable",
         0x7FF,
         0x000,
         {{"Playlist", false, 0, 0},
          {"Start", false, 'S', 's'},
          {"Close", false, 'E', 'e'},
          {"|<<", false, 'F', 'f'},
          {"<<", false, 'P', 'p'},
          {">>", false, 'N', 'n'},
          {">>|", false, 'L', 'l'},
          {"+", false, '+', '+'},
          {"-", false, '-', '-'}}},
        {"player, stopped",
         0x7FF,
         0x667,
         {{"Playlist", true, 0, 0},
          {"Start", true, 'S', 's'},
          {"Close", true, 'E', 'e'},
          {"|<<", true, 'F', 'f'},
          {"<<", false, 'P', 'p'},
          {">>", false, 'N', 'n'},
          {">>|", true, 'L', 'l'},
          {"+", true, '+', '+'},
          {"-", true, '-', '-'}}},
        {"playing shows Pause, usable without bit 1",
         0x7FF,
         0x008,
         {{"Playlist", false, 0, 0},
          {"Pause", true, 'W', 's'},
          {"Close", false, 'E', 'e'},
          {"|<<", false, 'F', 'f'},
          {"<<", false, 'P', 'p'},
          {">>", false, 'N', 'n'},
          {">>|", false, 'L', 'l'},
          {"+", false, '+', '+'},
          {"-", false, '-', '-'}}},
        {"paused shows Restart, even when bit 3 is set too",
         0x7FF,
         0x01A,
         {{"Playlist", false, 0, 0},
          {"Restart", true, 'R', 's'},
          {"Close", false, 'E', 'e'},
          {"|<<", false, 'F', 'f'},
          {"<<", false, 'P', 'p'},
          {">>", false, 'N', 'n'},
          {">>|", false, 'L', 'l'},
          {"+", false, '+', '+'},
          {"-", false, '-', '-'}}},
        {"PowerPoint: Open File..., no volume",
         0x19FF,
         0x1E7,
         {{"Open File...", true, 0, 0},
          {"Start", true, 'S', 's'},
          {"Close", true, 'E', 'e'},
          {"|<<", true, 'F', 'f'},
          {"<<", true, 'P', 'p'},
          {">>", true, 'N', 'n'},
          {">>|", true, 'L', 'l'}}},
        {"no capability word yet", 0, 0x7FF, {}},
    };
    for (const ButtonsCase& c : cases) {
        // A new panel for each case, so no word from the case before remains.
        HandheldPanel panel;
        panel.Apply(Word(wire::FrameType::Capabilities, c.capabilities));
        panel.Apply(Word(wire::FrameType::StatusWord, c.status));
        EXPECT_EQ(panel.Buttons(), c.buttons) << c.name;
    }
}

TEST(HandheldPanelNotes, PiecesAddUpAndAnEmptyTextClears) {
    // A notes text is added to the notes already there, and only an empty one clears them; a
    // status text leaves them alone. ClearNotes does the same as the empty text without a frame,
    // so "New" does not follow "Old".
    HandheldPanel panel;
    panel.Apply(Text(wire::FrameType::NotesText, "First piece, "));
    panel.Apply(Text(wire::FrameType::NotesText, "second piece."));
    EXPECT_EQ(panel.Notes(), "First piece, second piece.");
    panel.Apply(Text(wire::FrameType::StatusText, "Slide 2"));
    EXPECT_EQ(panel.Notes(), "First piece, second piece.");
    panel.Apply(Text(wire::FrameType::NotesText, ""));
    EXPECT_EQ(panel.Notes(), "");
    panel.Apply(Text(wire::FrameType::NotesText, "Old"));
    panel.ClearNotes();
    panel.Apply(Text(wire::FrameType::NotesText, "New"));
    EXPECT_EQ(panel.Notes(), "New");
    EXPECT_EQ(panel.StatusText(), "Slide 2");
}

TEST(HandheldPanelKeys, EachKeySendsWhatTheKeyMapSays) {
    HandheldPanel panel;
    // Without a map the navigation keys have no code to send, so the answer is no byte rather than
    // a zero byte.
    EXPECT_EQ(panel.ByteFor(TerminalKey::NavLeft), std::nullopt) << "before any key map";
    // The PowerPoint page's built-in map.
    panel.Apply(
        Frame(wire::FrameType::KeyMap, {0, 0, 'P', 'N', 'S', 'P', 'N', 'S', 'S', 'P', 'N', 0}));
    // The map's twelve places are Up, Down, Left, Right, Press, Jog Up, Jog Down, Jog Push and the
    // four application keys. A zero there means no code, so Up gives nothing. FullState gives a
    // real byte 0, which is why the result is an optional. The last five keys do not depend on the
    // map.
    const struct {
        TerminalKey key;
        std::optional<std::uint8_t> byte;
    } cases[] = {
        {TerminalKey::NavUp, std::nullopt},  {TerminalKey::NavLeft, 'P'},
        {TerminalKey::NavRight, 'N'},        {TerminalKey::NavPress, 'S'},
        {TerminalKey::JogDown, 'N'},         {TerminalKey::App2, 'P'},
        {TerminalKey::App4, std::nullopt},   {TerminalKey::FullState, 0},
        {TerminalKey::Notes, 'T'},           {TerminalKey::NextNotes, 'U'},
        {TerminalKey::Leave, 'X'},           {TerminalKey::Quit, 'X'},
        {TerminalKey::Redraw, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel.ByteFor(c.key), c.byte) << HandheldPanel::KeyName(c.key);
    }
}

// The PowerPoint page's capability word and a key map with Start/Pause on
// Navigation Press, Next on Navigation Right and Notes on Application Key 4.
HandheldPanel PowerPointPanel() {
    // Differs from the built-in map above only in its last place, where 'T' puts the notes on
    // App4. No status word is applied, so callers start with no button usable.
    HandheldPanel panel;
    panel.Apply(Word(wire::FrameType::Capabilities, 0x19FF));
    panel.Apply(
        Frame(wire::FrameType::KeyMap, {0, 0, 'P', 'N', 'S', 'P', 'N', 'S', 'S', 'P', 'N', 'T'}));
    return panel;
}

// What the session does with a key: sends the byte the panel chooses.
std::optional<std::uint8_t> Press(HandheldPanel& panel, TerminalKey key) {
    // NoteSent must follow a byte that really goes out, as the panel chooses between 'T' and 'U'
    // by what was sent before. A key without a byte leaves the panel unchanged.
    const std::optional<std::uint8_t> byte = panel.ByteFor(key);
    if (byte) {
        panel.NoteSent(*byte, HandheldPanel::KeyName(key));
    }
    return byte;
}

TEST(HandheldPanelKeys, StartPauseSendsTheCodeOfTheButtonTheStatusWordShows) {
    // A mapped "S" is sent even when Start is not usable, while the button key then sends nothing;
    // 0x124 has none of bits 1, 3 and 4 and shows the difference. When Pause or Restart shows,
    // both keys change alike: 0x0CC has bit 3 and gives 'W', 0x0D4 has bit 4 and gives 'R'.
    const struct {
        const char* name;
        std::uint32_t status;
        std::uint8_t mapped;                 // a key mapped to "S"
        std::optional<std::uint8_t> button;  // the 's' button key
    } cases[] = {
        {"no status word yet", 0x000, 'S', std::nullopt},
        {"ready: Start usable", 0x003, 'S', 'S'},
        {"running: Pause", 0x0CC, 'W', 'W'},
        {"running past the first slide", 0x1EC, 'W', 'W'},
        {"paused: Restart", 0x0D4, 'R', 'R'},
        {"Restart wins over Pause", 0x018, 'R', 'R'},
        {"ended: Start shown but not usable", 0x124, 'S', std::nullopt},
    };
    for (const auto& c : cases) {
        HandheldPanel panel = PowerPointPanel();
        panel.Apply(Word(wire::FrameType::StatusWord, c.status));
        EXPECT_EQ(panel.ByteFor(TerminalKey::NavPress), c.mapped) << c.name;
        EXPECT_EQ(panel.ByteFor(TerminalKey::JogPush), c.mapped) << c.name;
        EXPECT_EQ(panel.ByteFor(TerminalKey::StartPause), c.button) << c.name;
        // Only the start code is replaced by the status word.
        EXPECT_EQ(panel.ByteFor(TerminalKey::NavRight), 'N') << c.name << ": other codes stay";
    }
}

TEST(HandheldPanelKeys, TheNotesKeyAsksForTheFirstPieceThenForTheNextOnes) {
    using Frames = std::vector<wire::FrameDecoder::Event>;
    const Frames none;
    // The steps share one panel and build on each other, so a step added or moved changes what the
    // later ones should send. After a 'T' the mapped key gives 'U' until an empty notes text
    // arrives; status words and status texts do not start it over.
    const struct {
        const char* name;
        Frames before;  // what arrives before the key is pressed
        TerminalKey key;
        std::uint8_t sent;
    } steps[] = {
        {"first press", none, TerminalKey::App4, 'T'},
        {"second press", none, TerminalKey::App4, 'U'},
        {"after a piece came",
         {Text(wire::FrameType::NotesText, "first piece")},
         TerminalKey::App4,
         'U'},
        {"the status changes on the same slide",
         {Word(wire::FrameType::StatusWord, 0x0D4),
          Text(wire::FrameType::StatusText, "Slide 1/3 - Pause")},
         TerminalKey::App4,
         'U'},
        {"an empty notes text: a new slide",
         {Text(wire::FrameType::NotesText, "")},
         TerminalKey::App4,
         'T'},
        {"then the next piece", none, TerminalKey::App4, 'U'},
        {"the full state ends with empty notes",
         {Word(wire::FrameType::Capabilities, 0x19FF), Text(wire::FrameType::NotesText, "")},
         TerminalKey::App4,
         'T'},
        {"the explicit next-piece key", none, TerminalKey::NextNotes, 'U'},
        {"the explicit from-the-start key", none, TerminalKey::Notes, 'T'},
        {"after the explicit 'T'", none, TerminalKey::App4, 'U'},
    };
    HandheldPanel panel = PowerPointPanel();
    for (const auto& step : steps) {
        for (const auto& frame : step.before) {
            panel.Apply(frame);
        }
        EXPECT_EQ(Press(panel, step.key), step.sent) << step.name;
    }
    // The last step left the panel at 'U', so this press asks for a further piece and must keep
    // the text already shown.
    panel.Apply(Text(wire::FrameType::NotesText, "second piece"));
    Press(panel, TerminalKey::App4);
    EXPECT_EQ(panel.Notes(), "second piece") << "a 'T' starts the notes anew, a 'U' adds to them";
}

TEST(HandheldPanelKeys, ButtonKeysSendTheCodeOfAUsableButtonInTheirPlace) {
    using K = TerminalKey;
    // These keys go by the button in its place, not by the key map, and no map is applied here.
    // Bit 5 decides about |<<: it is set in 0x1EC and clear in 0x0CC, so the same key sends 'F' in
    // one case and nothing in the other. 0x014 shows that Restart is usable without bit 1.
    const struct {
        const char* name;
        std::uint32_t capabilities;
        std::uint32_t status;
        TerminalKey key;
        std::optional<std::uint8_t> byte;
        const char* whyNothing;  // when nothing is sent
    } cases[] = {
        {"Close while running", 0x19FF, 0x1EC, K::Close, 'E', nullptr},
        {"|<< past the first slide", 0x19FF, 0x1EC, K::First, 'F', nullptr},
        {"<< past the first slide", 0x19FF, 0x1EC, K::Previous, 'P', nullptr},
        {">>", 0x19FF, 0x1EC, K::Next, 'N', nullptr},
        {">>|", 0x19FF, 0x1EC, K::Last, 'L', nullptr},
        {"|<< on the first slide", 0x19FF, 0x0CC, K::First, std::nullopt, "|<< is not usable now"},
        {"the PowerPoint page has no +", 0x19FF, 0x1EC, K::VolumeUp, std::nullopt,
         "the page has no + button"},
        {"+ on a player", 0x7FF, 0x667, K::VolumeUp, '+', nullptr},
        {"- on a player", 0x7FF, 0x667, K::VolumeDown, '-', nullptr},
        {"Restart on a paused player", 0x7FF, 0x014, K::StartPause, 'R', nullptr},
        {"no capability word yet", 0, 0x7FF, K::Close, std::nullopt,
         "the page has no Close button"},
    };
    for (const auto& c : cases) {
        HandheldPanel panel;
        // Skips the frame altogether, so that the last case has a panel that never got a
        // capability word, not one that got a zero.
        if (c.capabilities != 0) {
            panel.Apply(Word(wire::FrameType::Capabilities, c.capabilities));
        }
        panel.Apply(Word(wire::FrameType::StatusWord, c.status));
        EXPECT_EQ(panel.ByteFor(c.key), c.byte) << c.name;
        // The reason is asked for only where no byte is expected. It tells a button the page lacks
        // from one that is there but not usable.
        if (c.whyNothing != nullptr) {
            EXPECT_EQ(panel.WhyNothing(c.key), c.whyNothing) << c.name;
        }
    }
}

TEST(HandheldPanelRender, ShowsTextsInTheTerminalsCharacterSet) {
    HandheldPanel panel;
    // The texts arrive in Windows-1252, where 0xE9 is é and 0x80 the euro sign, and must be shown
    // as UTF-8.
    panel.Apply(Text(wire::FrameType::StatusText, "Caf\xE9 \x80"));
    // A carriage return starts a new line on the screen, indented by nine spaces, the width of
    // "Notes:   ", so that the text stays in its column.
    panel.Apply(Text(wire::FrameType::NotesText, "one\rtwo"));
    const std::vector<std::string> lines = panel.Render();
    EXPECT_EQ(lines.front(), "Status:  Caf\u00E9 \u20AC");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Notes:   one"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "         two"), lines.end());
}

TEST(JsonLineFormat, OneLinePerFrameOrError) {
    // For an unknown type the line carries the type's number and none of the fields of a good
    // frame.
    wire::FrameDecoder::Event error;
    error.kind = wire::FrameDecoder::Kind::UnknownType;
    error.type = 7;
    const struct {
        const char* name;
        wire::FrameDecoder::Event event;
        std::string line;
    } cases[] = {
        {"status text", Text(wire::FrameType::StatusText, "No connection"),
         R"({"type":1,"length":14,"text":"No connection"})"},
        {"empty notes", Text(wire::FrameType::NotesText, ""), R"({"type":2,"length":1,"text":""})"},
        {"escaped text", Text(wire::FrameType::StatusText, "a\"b\\c\n\x11\xE9"),
         "{\"type\":1,\"length\":9,\"text\":\"a\\\"b\\\\c\\n\\u0011\u00E9\"}"},
        {"capability word", Word(wire::FrameType::Capabilities, 0x7FF),
         R"({"type":3,"length":4,"hex":"000007FF"})"},
        {"key map", Frame(wire::FrameType::KeyMap, B("+-FLS+-SSFL\0"sv)),
         R"({"type":4,"length":12,"hex":"2B2D464C532B2D5353464C00"})"},
        {"error", error, R"({"error":"unknown frame type 7"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonLine(c.event), c.line) << c.name;
    }
}

}  // namespace
