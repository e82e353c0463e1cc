/*
 * Stores what a page sends as raw payload bytes and decodes them again when a test asks. Frames of
 * all types share one vector in sending order, so the readers filter by type and keep that order.
 */
#include "powerpoint/RecordingOwner.h"

#include "resources/ResourceIds.h"

// The desktop is declared before mainWindow in the class, so it is already built when the window
// takes it.
RecordingOwner::RecordingOwner() : mainWindow(resources::IDD_REMOTE, desktop) {
    mainWindow.Create();
}

void RecordingOwner::SendStatusWord(std::uint32_t value) {
    const auto payload = wire::WordPayload(value);
    frames.push_back({wire::FrameType::StatusWord, {payload.begin(), payload.end()}});
}

void RecordingOwner::SendStatusText(const std::string& text) {
    frames.push_back({wire::FrameType::StatusText, wire::TextPayload(text)});
}

void RecordingOwner::SendNotesText(const std::string& text) {
    frames.push_back({wire::FrameType::NotesText, wire::TextPayload(text)});
}

void RecordingOwner::SendCapabilities(std::uint32_t value) {
    const auto payload = wire::WordPayload(value);
    frames.push_back({wire::FrameType::Capabilities, {payload.begin(), payload.end()}});
}

void RecordingOwner::SendKeyMap(const wire::KeyMap& keyMap) {
    frames.push_back({wire::FrameType::KeyMap, {keyMap.begin(), keyMap.end()}});
}

std::vector<std::string> RecordingOwner::Texts(wire::FrameType type) const {
    std::vector<std::string> texts;
    for (const Frame& frame : frames) {
        if (frame.type == type && !frame.payload.empty()) {
            // The last byte is the closing zero and is left out; a payload of just that zero gives
            // an empty string. An empty payload is skipped above, because end() - 1 would not be
            // valid there.
            texts.emplace_back(frame.payload.begin(), frame.payload.end() - 1);
        }
    }
    return texts;
}

std::vector<std::uint32_t> RecordingOwner::Words(wire::FrameType type) const {
    std::vector<std::uint32_t> words;
    for (const Frame& frame : frames) {
        if (frame.type == type && frame.payload.size() == 4) {
            // The high byte comes first: 00 00 01 EC gives 0x1EC.
            words.push_back(std::uint32_t{frame.payload[0]} << 24 |
                            std::uint32_t{frame.payload[1]} << 16 |
                            std::uint32_t{frame.payload[2]} << 8 | frame.payload[3]);
        }
    }
    return words;
}
