#pragma once

#include <cstdint>

// One case of the main window with every page it owns, over the manual
// event loop: random handheld bytes over a loopback connection or a
// pseudo-terminal, sent in random pieces, with connections dropped and
// reset, tabs switched and poll ticks between. The link must keep
// listening, and afterwards every application page must still send its
// full state whole. Reports failures through gtest.
void FuzzMainWindow(std::uint32_t seed);
