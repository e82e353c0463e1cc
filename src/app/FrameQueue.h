#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "link/Frame.h"

// The frames on their way to the handheld, written one whole frame at a
// time. Writing a frame can let other handlers run (a message box), and one
// of them may send a frame of its own. A frame for the same link waits here
// and goes out right after the frames before it, so that no frame lands
// between another's header and payload; a frame for another link (a newer
// connection) is not held up by it.
class FrameQueue {
public:
    struct Frame {
        wire::FrameType type;
        std::vector<std::uint8_t> payload;
        // The link it was made for (0: none); it goes nowhere else.
        std::uint64_t link = 0;
    };
    using Writer = std::function<void(const Frame&)>;
    // Told, once the frames of a link's write have all gone, how many of
    // them were dropped at the bound meanwhile (never with 0).
    using DropReport = std::function<void(std::uint64_t link, std::size_t dropped)>;
    // Bytes of frames that may wait for one link; a frame beyond is dropped.
    static constexpr std::size_t kMaxWaitingBytes = 256 * 1024;

    // Writes the frame, and every frame of its link that comes meanwhile,
    // in order, before it returns; unless a frame of that link is being
    // written already (further up the stack): then it waits for that one.
    // False when it was dropped. A failure that escapes write drops the
    // frames of that link still waiting.
    bool Send(Frame frame, const Writer& write);

    void SetDropReport(DropReport report) { m_report = std::move(report); }

    bool Writing() const { return !m_lines.empty(); }
    std::size_t Waiting() const;

private:
    // A vector with a read position rather than a deque: an empty deque
    // allocates, and a line is made for every frame written.
    struct Line {
        std::uint64_t link;
        std::vector<Frame> frames;
        std::size_t next = 0;  // frames before it have been written
        std::size_t bytes = 0;
        std::size_t dropped = 0;
    };

    Line* Find(std::uint64_t link);
    void Erase(std::uint64_t link);

    std::vector<Line> m_lines;  // links being written, outermost first
    DropReport m_report;
};
