#pragma once

#include <string>
#include <vector>

// What deskwand-handheld prints of the iTunes page, whose jukebox starts
// over an empty music folder: the full state before the page's first poll,
// the poll's change, and the full state after it. The close sequence tells
// the handheld nothing more: that page lets its jukebox go without frames.
inline const std::vector<std::string> kITunesFullStateBeforePoll = {
    R"({"type":3,"length":4,"hex":"000007FF"})",
    R"({"type":4,"length":12,"hex":"2B2D464C532B2D5353464C00"})",
    R"({"type":0,"length":4,"hex":"00000000"})",
    R"({"type":1,"length":14,"text":"No connection"})",
    R"({"type":2,"length":1,"text":""})",
};

inline const std::vector<std::string> kITunesFirstPoll = {
    R"({"type":0,"length":4,"hex":"00000001"})",
    R"({"type":1,"length":21,"text":"No playlist selected"})",
};

inline const std::vector<std::string> kITunesFullState = {
    R"({"type":3,"length":4,"hex":"000007FF"})",
    R"({"type":4,"length":12,"hex":"2B2D464C532B2D5353464C00"})",
    R"({"type":0,"length":4,"hex":"00000001"})",
    R"({"type":1,"length":21,"text":"No playlist selected"})",
    R"({"type":2,"length":1,"text":""})",
};

// Over the serial link, in the order the handheld sees it: the full state
// at Connect, the first poll's change, and the full state its 0 asks for
// once the page has polled.
inline std::vector<std::string> ITunesOverSerial() {
    std::vector<std::string> lines = kITunesFullStateBeforePoll;
    lines.insert(lines.end(), kITunesFirstPoll.begin(), kITunesFirstPoll.end());
    lines.insert(lines.end(), kITunesFullState.begin(), kITunesFullState.end());
    return lines;
}
