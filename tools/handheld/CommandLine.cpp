/*
 * Turns the argument list into one CommandLine value in a single pass from left to right. Link
 * options fill the link and its target, step options each append a ScriptStep, and the others set
 * a flag or a time. Position matters: steps keep the order they were given in, and the time limit
 * for waits is copied into the steps that come after it. Bad input leaves as
 * std::invalid_argument, so a caller gets a complete CommandLine or none. The usage text lives
 * here too and has to be kept in step with the options.
 */
#include "CommandLine.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "ScriptBytes.h"

namespace {

// One hour, 3,600,000 ms, which fits an int; longer waits are refused, not clamped.
constexpr int kMaxWaitMs = 3600 * 1000;

// Accepts a whole decimal number in range and throws for anything else; option serves only to name
// the argument in the message.
int ParseMs(const std::string& option, const std::string& text) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use without calling that an error, so the
    // end check is what refuses "500ms". Empty text, a leading space and a leading plus sign fail
    // through ec, as does a number too big for an int, while "-5" parses and falls to the range
    // check.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxWaitMs) {
        throw std::invalid_argument(option + " needs a number of milliseconds from 0 to " +
                                    std::to_string(kMaxWaitMs) + ", not \"" + text + "\"");
    }
    return value;
}

// HEX or HEX/MASK, eight hex digits at most each; no mask: all bits.
StatusBits ParseBits(const std::string& option, const std::string& text) {
    // Reads one half of the argument but quotes the whole of text in its error, so the user sees
    // what was typed.
    const auto hex = [&](std::string_view digits) {
        std::uint32_t value = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // Eight digits at most keep the value within 32 bits; leading zeros count towards the
        // eight. The end check also refuses a "0x" prefix, since parsing stops at the x, and a
        // second slash, as in "8/8/8", whose mask half is "8/8". An empty half, as in "8/", is
        // refused rather than read as 0.
        if (digits.empty() || digits.size() > 8 || ec != std::errc() ||
            end != digits.data() + digits.size()) {
            throw std::invalid_argument(option + " needs hex bits, or HEX/MASK, not \"" + text +
                                        "\"");
        }
        return value;
    };
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return {hex(text), 0xFFFFFFFF};
    }
    const std::uint32_t mask = hex(std::string_view(text).substr(slash + 1));
    // Value bits outside the mask are cleared, because the wait compares the masked status word
    // with value and could never be met otherwise: "F/8" becomes value 8, mask 8.
    return {hex(std::string_view(text).substr(0, slash)) & mask, mask};
}

}  // namespace

// Help and version do not stop the loop, so a bad argument after --help still throws.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine line;
    // A second link option throws even when it repeats the first, because link has left None by
    // then.
    auto setLink = [&line](LinkKind kind, std::string target) {
        if (line.link != LinkKind::None) {
            throw std::invalid_argument("give only one of --connect, --serial and --pty");
        }
        line.link = kind;
        line.target = std::move(target);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the option's value, so that the loop does not take it for an option;
        // whatever follows counts as the value, even if it begins with dashes. arg refers to the
        // option's own element and keeps naming it after the move, so ParseMs(arg, value()) works
        // in either order of evaluation.
        auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "-h" || arg == "--help") {
            line.bHelp = true;
        } else if (arg == "-v" || arg == "--version") {
            line.bVersion = true;
        } else if (arg == "--connect") {
            setLink(LinkKind::Tcp, value());
        } else if (arg == "--serial") {
            setLink(LinkKind::Serial, value());
        } else if (arg == "--pty") {
            setLink(LinkKind::Pty, {});
        } else if (arg == "--script") {
            line.bScripted = true;
            ScriptStep step;
            step.bytes = ParseScriptBytes(value());
            line.steps.push_back(std::move(step));
        } else if (arg == "--then-wait-ms") {
            line.bScripted = true;
            ScriptStep step;
            step.waitMs = ParseMs(arg, value());
            line.steps.push_back(std::move(step));
        } else if (arg == "--then-wait-for") {
            line.bScripted = true;
            ScriptStep step;
            step.untilText = value();
            // Copies the limit in force at this point, so a later --wait-for-ms leaves this step
            // alone: in --then-wait-for A --wait-for-ms 200 --then-wait-for B, A keeps the default
            // 10000 ms and B gets 200 ms.
            step.untilMs = line.untilMs;
            line.steps.push_back(std::move(step));
        } else if (arg == "--then-wait-for-word") {
            line.bScripted = true;
            ScriptStep step;
            step.untilWord = ParseBits(arg, value());
            step.untilMs = line.untilMs;
            line.steps.push_back(std::move(step));
        } else if (arg == "--wait-for-ms") {
            // Adds no step and does not by itself make the run scripted.
            line.untilMs = ParseMs(arg, value());
        } else if (arg == "--wait-ms") {
            // Makes the run scripted even without steps. There is one final wait for the whole
            // run, wherever the option stands, and the last value given wins.
            line.bScripted = true;
            line.finalWaitMs = ParseMs(arg, value());
        } else if (arg == "--open-wait-ms") {
            line.openWaitMs = ParseMs(arg, value());
        } else {
            throw std::invalid_argument("unknown argument \"" + arg + "\"");
        }
    }
    // Checked after the loop because the link option may stand anywhere among the arguments.
    if (!line.bHelp && !line.bVersion && line.link == LinkKind::None) {
        throw std::invalid_argument(
            "say where the PC is: --connect HOST:PORT, --serial DEVICE or --pty");
    }
    return line;
}

// A raw literal, so the backslashes of the escapes print as written. It ends at the first closing
// parenthesis directly followed by a double quote, so the text must not contain that pair. The
// defaults 60000, 10000 and 500 are written out here and set again in the class, and exit codes 1
// and 3 are also what RunScript returns: change them together.
const char* CommandLine::Usage() {
    return R"(Usage: deskwand-handheld (--connect HOST:PORT | --serial DEVICE | --pty) [script]

The handheld's companion, emulated: it links to Deskwand, shows what the PC
sends and sends action codes the way the handheld's keys do.

Link (one of):
  --connect HOST:PORT  connect over TCP to Deskwand listening there
                       (Deskwand's default port is 6363)
  --serial DEVICE      open a serial device, for example the slave side of a
                       pseudo-terminal; raw mode, no echo, bytes unchanged
  --pty                make a pseudo-terminal pair, print the path of its
                       slave side and wait for the PC to open it there
                       (enter that path as Deskwand's serial port)
  --open-wait-ms MS    with --pty: how long the PC may take to open it
                       (default 60000)
  -h, --help           show this text and exit
  -v, --version        show the version and exit

Interactive mode (no script options; stdin must be a terminal):
  Sends the full-state request (byte 0) right after linking, then shows the
  status text, the notes, the page's buttons from the capability and status
  words ([x] usable, (x) not usable) and the key map. Keys:
    arrows          navigation up / down / left / right
    Enter           navigation press
    PgUp / PgDn     jog dial up / down
    Space           jog dial push
    F1 - F4         application keys 1 - 4
  each sends the action code the key map gives that key (nothing for none),
  but as the handheld does: a key mapped to "S" sends "W" while the status
  word shows Pause and "R" while it shows Restart; a key mapped to "T" sends
  "T" for the first notes piece of a slide and "U" for each further one;
    s               the Start, Pause or Restart button, whichever shows
                    ("S", "W" or "R")
    e               Close ("E")
    f / p           |<< / << ("F" / "P")
    n / l           >> / >>| ("N" / "L")
    + / -           + / - ("+" / "-")
  each button key sends only while the page has that button and it is usable;
  the screen shows each button with its key, as s:[Start] or e:(Close);
    0               send the full-state request (byte 0)
    t / u           send 'T' / 'U' (notes from the start / next piece)
    x               send 'X' (the handheld leaves)
    q, Ctrl-C       send 'X' and quit
    Ctrl-L          redraw

Scripted mode (any of these options; steps run in the order given):
  --script BYTES       send BYTES; escapes \xHH, \0, \n, \r, \t, \\
  --then-wait-ms MS    read for MS milliseconds before the next step
  --then-wait-for TEXT read until the handheld shows TEXT as its status
                       text, then go on
  --then-wait-for-word HEX[/MASK]
                       read until the status word's bits under MASK (all
                       when none is given) are those of HEX, then go on
  --wait-for-ms MS     how long the waits for a text or word that follow
                       may take (default 10000); one that takes longer ends
                       the run with exit code 3
  --wait-ms MS         read for MS milliseconds after the last step
                       (default 500), then exit
  Nothing is sent that the script does not say: put \x00 in it to ask for
  the full state. Every frame received is printed as one JSON line:
    {"type":1,"length":14,"text":"No connection"}     texts (types 1 and 2)
    {"type":0,"length":4,"hex":"000007FF"}           words and the key map
    {"error":"unknown frame type 7"}                 a bad frame; the reading
                                                     goes on at the next "ZEB"
  Texts arrive in the handheld's code page (Windows-1252) and are printed
  as UTF-8. The run ends early, with exit code 0, when the PC closes the
  link. With --pty the first line is {"pty":"/dev/pts/N"}, and the script
  runs once the PC has opened that path; start it with --then-wait-ms if
  the PC may flush its input right after opening.
  Example: deskwand-handheld --connect 127.0.0.1:6363 --script '\x00' \
             --then-wait-for Ready --script 'S' --then-wait-for-word 8/8 \
             --script 'N' --wait-ms 500

Exit codes: 0 done, 1 the link could not be opened or failed, 2 bad usage,
3 a text or word waited for did not come.
)";
}
