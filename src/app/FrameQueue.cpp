#include "app/FrameQueue.h"

#include <algorithm>
#include <utility>

FrameQueue::Line* FrameQueue::Find(std::uint64_t link) {
    auto it = std::find_if(m_lines.begin(), m_lines.end(),
                           [link](const Line& line) { return line.link == link; });
    return it != m_lines.end() ? &*it : nullptr;
}

void FrameQueue::Erase(std::uint64_t link) {
    std::erase_if(m_lines, [link](const Line& line) { return line.link == link; });
}

std::size_t FrameQueue::Waiting() const {
    std::size_t waiting = 0;
    for (const Line& line : m_lines) {
        waiting += line.frames.size() - line.next;
    }
    return waiting;
}

bool FrameQueue::Send(Frame frame, const Writer& write) {
    const std::uint64_t link = frame.link;
    if (Line* line = Find(link)) {
        // The writer further up the stack sends it after its own.
        const std::size_t size = wire::kHeaderSize + frame.payload.size();
        if (line->bytes + size > kMaxWaitingBytes) {
            ++line->dropped;
            return false;
        }
        line->bytes += size;
        line->frames.push_back(std::move(frame));
        return true;
    }
    m_lines.push_back(Line{link, {}, 0, 0, 0});
    try {
        write(frame);
        // Looked up each time: a nested send may have moved the lines.
        for (Line* line = Find(link); line != nullptr && line->next < line->frames.size();
             line = Find(link)) {
            const Frame next = std::move(line->frames[line->next++]);
            line->bytes -= wire::kHeaderSize + next.payload.size();
            write(next);
        }
    } catch (...) {
        // The action that sent them has ended; what it had queued goes too.
        Erase(link);
        throw;
    }
    const Line* line = Find(link);
    const std::size_t dropped = line != nullptr ? line->dropped : 0;
    Erase(link);
    // After the write: the report may show a box, which lets handlers run.
    if (dropped > 0 && m_report) {
        m_report(link, dropped);
    }
    return true;
}
