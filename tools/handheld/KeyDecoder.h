#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "TerminalKey.h"

// Turns the bytes a terminal sends for key presses into keys. Escape
// sequences may arrive split over reads, so an unfinished one is kept for
// the next Feed; sequences and bytes that mean nothing here are dropped.
class KeyDecoder {
public:
    std::vector<TerminalKey> Feed(std::span<const std::uint8_t> bytes);

private:
    // Decodes from the front of m_pending; returns how many bytes it used,
    // or 0 when an escape sequence is not complete yet.
    std::size_t DecodeOne(std::vector<TerminalKey>& out) const;

    std::vector<std::uint8_t> m_pending;
};
