#pragma once

#include <string>
#include <vector>

// What deskwand-handheld prints for the iTunes page's full state before its
// first poll, and for what the close sequence tells the handheld.
inline const std::vector<std::string> kITunesFullState = {
    R"({"type":3,"length":4,"hex":"000007FF"})",
    R"({"type":4,"length":12,"hex":"2B2D464C532B2D5353464C00"})",
    R"({"type":0,"length":4,"hex":"00000000"})",
    R"({"type":1,"length":14,"text":"No connection"})",
    R"({"type":2,"length":1,"text":""})",
};

inline const std::vector<std::string> kClosing = {
    R"({"type":0,"length":4,"hex":"00000000"})",
    R"({"type":1,"length":14,"text":"No connection"})",
};
