#include "app/StartupOptions.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "ui/SettingsStore.h"

namespace {

// The user's text in quotes for a message of one line: control characters
// become '?'.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
        // negative, compare below 0x20 and turn into '?'.
        quoted += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    return quoted + "\"";
}

// "1".."65535" in decimal digits only, as the port edit would hold it.
std::string NetPort(const std::string& text, const char* option = "--net-port") {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || last != end || value < 1 || value > 65535) {
        throw std::invalid_argument(std::string(option) +
                                    " needs a port number from 1 to 65535, not " + Quoted(text));
    }
    return std::to_string(value);
}

std::string Presentation(const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A relative name is resolved against the current directory now, so a later change of
    // directory does not matter. Empty text skips the call and is refused below.
    const fs::path path = text.empty() ? fs::path() : fs::absolute(text, error);
    if (path.empty() || error || !fs::is_regular_file(path, error)) {
        throw std::invalid_argument("--open needs a presentation file, and " + Quoted(text) +
                                    " is not one");
    }
    return path.lexically_normal().string();
}

}  // namespace

StartupOptions StartupOptions::Parse(const std::vector<std::string>& args) {
    StartupOptions options;
    auto setLink = [&options](Link link, std::string port) {
        if (options.link != Link::None) {
            throw std::invalid_argument("give only one of --net-port, --web-port and --serial");
        }
        options.link = link;
        options.port = std::move(port);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string inlineValue;
        bool hasInlineValue = false;
        if (const auto equals = name.find('='); name.starts_with("--") && equals != name.npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
            hasInlineValue = true;
        }
        auto value = [&]() -> std::string {
            if (hasInlineValue) {
                return inlineValue;
            }
            if (i + 1 == args.size()) {
                throw std::invalid_argument(Quoted(name) + " needs a value");
            }
            return args[++i];
        };
        auto noValue = [&] {
            if (hasInlineValue) {
                throw std::invalid_argument(Quoted(name) + " takes no value");
            }
        };
        if (name == "-h" || name == "--help") {
            noValue();
            options.bHelp = true;
        } else if (name == "-v" || name == "--version") {
            noValue();
            options.bVersion = true;
        } else if (name == "--net-port") {
            setLink(Link::Net, NetPort(value()));
        } else if (name == "--web-port") {
            setLink(Link::Web, NetPort(value(), "--web-port"));
        } else if (name == "--serial") {
            std::string device = value();
            if (device.empty()) {
                throw std::invalid_argument("--serial needs a device name");
            }
            setLink(Link::Serial, std::move(device));
        } else if (name == "--open") {
            // A launcher's "--open %f" with no file chosen leaves the option
            // last and bare: a start with no presentation.
            if (!hasInlineValue && i + 1 == args.size()) {
                continue;
            }
            if (!options.presentation.empty()) {
                throw std::invalid_argument("give --open only once");
            }
            options.presentation = Presentation(value());
        } else {
            throw std::invalid_argument("unknown option " + Quoted(args[i]));
        }
    }
    return options;
}

void StartupOptions::Store(SettingsStore& settings) const {
    switch (link) {
        case Link::Serial:
            settings.WriteProfileString(SettingsStore::kOptions, "ComPort", port);
            settings.WriteProfileInt(SettingsStore::kOptions, "IPSerial", 0);
            break;
        case Link::Net:
            settings.WriteProfileString(SettingsStore::kOptions, "IPPort", port);
            settings.WriteProfileInt(SettingsStore::kOptions, "IPSerial", 1);
            break;
        case Link::Web:
            settings.WriteProfileString(SettingsStore::kOptions, "WebPort", port);
            settings.WriteProfileInt(SettingsStore::kOptions, "IPSerial", 2);
            break;
        case Link::None:
            break;
    }
}

std::string StartupOptions::Usage() {
    return R"(Usage: deskwand [--net-port PORT | --web-port PORT | --serial DEVICE] [--open FILE]

Deskwand turns a handheld into a remote control for a slide show, a media
player and a music jukebox. Without options it starts with the settings of
its last run; the connection panel and the Setup page change them.

Options:
  --net-port PORT   listen for the handheld on TCP port PORT (1 to 65535)
                    right away, as if "Net Port:" had been chosen with that
                    port and Connect pressed; the choice is kept for later runs
  --web-port PORT   serve the phone page on HTTP port PORT right away, as if
                    "Web Page:" had been chosen with that port and Connect
                    pressed; the choice is kept for later runs
  --serial DEVICE   open the serial device DEVICE right away (a name such as
                    ttyUSB0 is looked for in /dev), as if "Serial Port:" had
                    been chosen with that device and Connect pressed; the
                    choice is kept for later runs
  --open FILE       open the presentation FILE (.pptx, .odp or .pdf) on the
                    PowerPoint page as soon as that page has its tab (the
                    Setup page makes it active), and show the page; --open
                    last with no FILE (a launcher's "--open %f" when no file
                    was chosen) starts as without it
  -h, --help        show this text and exit
  -v, --version     show the version and exit

Exit status: 0 when the program ends normally, 1 when it cannot start (the
message says why), 2 for a bad option or value.
)";
}
