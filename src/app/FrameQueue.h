#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "link/Frame.h"

// The frames on their way to the handheld, written one whole frame at a
// time. Writing a frame can let other handlers run (a network write that
// waits, a message box), and one of them may send a frame of its own: that
// frame waits here and goes out right after the frames before it, so that
// no frame lands between another's header and payload.
class FrameQueue {
public:
    struct Frame {
        wire::FrameType type;
        std::vector<std::uint8_t> payload;
    };
    using Writer = std::function<void(const Frame&)>;

    // Queues the frame. Unless a frame is being written already (further up
    // the stack), writes every queued frame in order before it returns. A
    // failure that escapes write drops the frames still waiting.
    void Send(Frame frame, const Writer& write);

    bool Writing() const { return m_bWriting; }
    std::size_t Waiting() const { return m_frames.size(); }

private:
    std::deque<Frame> m_frames;
    bool m_bWriting = false;
};
