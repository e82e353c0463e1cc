#include "app/FrameQueue.h"

#include <utility>

void FrameQueue::Send(Frame frame, const Writer& write) {
    m_frames.push_back(std::move(frame));
    if (m_bWriting) {
        return;  // the writer further up the stack sends it after its own
    }
    m_bWriting = true;
    try {
        while (!m_frames.empty()) {
            const Frame next = std::move(m_frames.front());
            m_frames.pop_front();
            write(next);
        }
    } catch (...) {
        // The action that sent them has ended; what it had queued goes too.
        m_frames.clear();
        m_bWriting = false;
        throw;
    }
    m_bWriting = false;
}
