/*
 * Runs playerctl on the private bus, either once for its output or as a follower whose lines are
 * read as they come.
 */
#include "mpris/Playerctl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

Playerctl::Playerctl(const PrivateBus& bus, Pump pump)
    : m_bus(bus), m_pump(std::move(pump)), m_program(PrivateBus::FindProgram("playerctl")) {}

std::string Playerctl::operator()(const std::vector<std::string>& args) const {
    std::atomic<bool> done{false};
    std::pair<int, std::string> result;
    // Run blocks until playerctl ends, and playerctl waits for the page, so it has its own thread
    // while this one pumps. The pump's 15 s outlast the 10 s given to the process.
    std::thread run([&] {
        result = ChildProcess::Run(m_program, args, m_bus.Environment(), 10000);
        done = true;
    });
    m_pump([&] { return done.load(); }, 15000);
    run.join();
    EXPECT_EQ(result.first, 0) << "playerctl " << args.front() << ": " << result.second;
    std::string out = result.second;
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

std::unique_ptr<ChildProcess> Playerctl::Follow(const std::vector<std::string>& args) const {
    const std::string stdbuf = PrivateBus::FindProgram("stdbuf");
    if (stdbuf.empty()) {
        return nullptr;
    }
    // Line buffering makes each line readable at once; into a pipe, output is otherwise held back
    // in blocks.
    std::vector<std::string> all = {"-oL", m_program};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(stdbuf, all, m_bus.Environment());
}
