#pragma once

#include <cstdint>

// One case of the frame decoder: a stream of frames, broken frames and
// noise, with bytes dropped, fed in random pieces with the decoder reset at
// random points. Each stretch between resets must decode to the same events
// whole and in pieces, and every frame reported must be one the protocol
// allows. Reports failures through gtest.
void FuzzFrameDecoder(std::uint32_t seed);
