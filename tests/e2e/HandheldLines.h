#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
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

// The frame type of one of deskwand-handheld's lines ({"type":N,...}).
inline int FrameType(const std::string& line) {
    const std::string key = "\"type\":";
    const std::string::size_type at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}

// What the handheld shows once it has taken the lines: the last frame of
// each type. Whether a poll's change came before or after a full state
// depends on timing; what the handheld ends up showing does not.
inline std::map<int, std::string> Shown(const std::vector<std::string>& lines) {
    std::map<int, std::string> shown;
    for (const std::string& line : lines) {
        shown[FrameType(line)] = line;
    }
    return shown;
}

// How many full states the lines hold: each starts with the capability word.
inline std::size_t FullStates(const std::vector<std::string>& lines) {
    const int first = FrameType(kITunesFullState.front());
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return FrameType(l) == first; }));
}

inline bool StartsWith(const std::vector<std::string>& lines,
                       const std::vector<std::string>& first) {
    return lines.size() >= first.size() && std::equal(first.begin(), first.end(), lines.begin());
}
