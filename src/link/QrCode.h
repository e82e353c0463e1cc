#pragma once

#include <string>
#include <vector>

// The module matrix of a QR code for a text, as libqrencode makes it (8-bit
// mode, error correction level M, the smallest version that holds it).
class QrCode {
public:
    // Throws std::runtime_error when the text cannot be encoded.
    explicit QrCode(const std::string& text);

    // Modules per side, without the quiet zone.
    int Size() const { return m_size; }
    bool Dark(int x, int y) const {
        return m_dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size) +
                      static_cast<std::size_t>(x)];
    }

private:
    int m_size = 0;
    std::vector<bool> m_dark;
};
