/*
 * Turns the loop's repeating window timer into a single call of m_fire. m_running tells whether a
 * timer is set, so Stop may be called at any time.
 */
#include "link/LinkTimer.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::uintptr_t kTimerId = 1;
}

LinkTimer::LinkTimer(ui::EventLoop& loop, std::function<void()> fire)
    : m_loop(loop), m_fire(std::move(fire)) {}

LinkTimer::~LinkTimer() {
    Stop();
}

void LinkTimer::Start(int ms) {
    m_loop.SetTimer(*this, kTimerId, static_cast<unsigned>(std::max(1, ms)));
    m_running = true;
}

void LinkTimer::Stop() {
    if (m_running) {
        m_loop.KillTimer(*this, kTimerId);
        m_running = false;
    }
}

bool LinkTimer::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    // A timer message that comes after Stop is not acted on.
    if (message.message != ui::WM_TIMER || !m_running) {
        return false;
    }
    // Stopped before the call, so that the function may start the timer again.
    Stop();
    result = 0;
    // A copy: the call may destroy this timer with its owner.
    const std::function<void()> fire = m_fire;
    fire();
    return true;
}
