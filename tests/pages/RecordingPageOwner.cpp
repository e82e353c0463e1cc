/*
 * Turns every send into one frame of bytes and appends it to a list that tests read back. The
 * senders only choose the frame type and bring their argument into payload form; Record puts the
 * header in front.
 */
#include "pages/RecordingPageOwner.h"

#include "resources/ResourceIds.h"

RecordingPageOwner::RecordingPageOwner(ui::Desktop& desktop)
    : mainWindow(resources::IDD_REMOTE, desktop) {
    // Pages take this window as their parent, so it is created before any page can be.
    mainWindow.Create();
}

void RecordingPageOwner::Record(wire::FrameType type, const Bytes& payload) {
    // The size is passed on as 16 bits, so a payload may have at most 65535 bytes.
    const auto header = wire::FrameHeader(type, static_cast<std::uint16_t>(payload.size()));
    Bytes frame(header.begin(), header.end());
    frame.insert(frame.end(), payload.begin(), payload.end());
    frames.push_back(std::move(frame));
}

void RecordingPageOwner::SendStatusWord(std::uint32_t value) {
    const auto payload = wire::WordPayload(value);
    Record(wire::FrameType::StatusWord, Bytes(payload.begin(), payload.end()));
}

void RecordingPageOwner::SendStatusText(const std::string& text) {
    Record(wire::FrameType::StatusText, wire::TextPayload(text));
}

void RecordingPageOwner::SendNotesText(const std::string& text) {
    Record(wire::FrameType::NotesText, wire::TextPayload(text));
}

void RecordingPageOwner::SendCapabilities(std::uint32_t value) {
    const auto payload = wire::WordPayload(value);
    Record(wire::FrameType::Capabilities, Bytes(payload.begin(), payload.end()));
}

void RecordingPageOwner::SendKeyMap(const wire::KeyMap& keyMap) {
    Record(wire::FrameType::KeyMap, Bytes(keyMap.begin(), keyMap.end()));
}
