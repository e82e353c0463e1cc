#include "link/QrCode.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

QrCode::QrCode(const std::string& text) {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code) {
        throw std::runtime_error("The QR code cannot be made: " +
                                 std::string(std::strerror(errno)));
    }
    m_size = code->width;
    const std::size_t count = static_cast<std::size_t>(m_size) * static_cast<std::size_t>(m_size);
    m_dark.resize(count);
    // Bit 0 of each byte tells a dark module; the others say what it is for.
    for (std::size_t i = 0; i < count; ++i) {
        m_dark[i] = (code->data[i] & 1) != 0;
    }
}
