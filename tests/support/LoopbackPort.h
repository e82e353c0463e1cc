#pragma once

#include <cstdint>

namespace fixtures {

// A TCP port that nothing listens on at the moment of the call, outside the
// range outgoing connections take their own ports from.
std::uint16_t FreePort();

// A listening socket of another program on a free port, on all local
// addresses; with reuseAddress it also sets SO_REUSEADDR, as a restarted
// server would.
class ForeignListener {
public:
    explicit ForeignListener(bool reuseAddress = false);
    ~ForeignListener();
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    std::uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

}  // namespace fixtures
