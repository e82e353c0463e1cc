#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mpris/PrivateBus.h"

// Debian's playerctl on the test's bus, run to its end on a thread of its
// own while the test's loop serves the bus.
class Playerctl {
public:
    // Runs the loop until the condition holds or ms of real time passed.
    using Pump = std::function<bool(const std::function<bool()>& done, int ms)>;

    Playerctl(const PrivateBus& bus, Pump pump);
    bool Found() const { return !m_program.empty(); }

    // Its output without the line ends at the end; a failure of the test
    // when it does not succeed.
    std::string operator()(const std::vector<std::string>& args) const;

    // Runs on with those arguments (a --follow), its output read a line at
    // a time although it is a pipe; null without stdbuf.
    std::unique_ptr<ChildProcess> Follow(const std::vector<std::string>& args) const;

private:
    const PrivateBus& m_bus;
    Pump m_pump;
    std::string m_program;
};
