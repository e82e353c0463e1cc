/*
 * Turns the bytes of a JPEG or PNG picture into an ARGB image that fits a square of the shown
 * side. Decode picks the decoder by the first bytes, not by a file name. Both decoders check the
 * size in the header before they allocate pixels, and both finish with ScaledToFit. Input that is
 * refused or cannot be decoded gives a null pointer. No state is kept between calls.
 */
#include "targets/media/PictureDecoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace media {

namespace {

// A small file can state huge sides in its header, so this has to be asked before memory is sized
// from them.
bool WithinBounds(std::size_t width, std::size_t height) {
    return width > 0 && height > 0 && width <= PictureDecoder::kMaxSide &&
           height <= PictureDecoder::kMaxSide;
}

// Alpha sits in the top byte: r 1, g 2, b 3 without an alpha gives 0xFF010203.
std::uint32_t Argb(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The manager must stay the first member: libjpeg hands back a pointer to it, which JpegFail casts
// to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, and its default ends the process. The jump goes back
// to the setjmp in JpegRead instead.
[[noreturn]] void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Drops warnings and trace messages, which would otherwise go to stderr. A warning does not stop
// the decoding.
void JpegQuiet(j_common_ptr, int) {}

// The decompression with its error jump kept in a frame of its own that
// holds no object with a destructor, as longjmp skips them.
bool JpegRead(std::string_view bytes, int shownSide, ui::Image& out) {
    jpeg_decompress_struct info{};
    JpegError error{};
    // Fills in the defaults, so the two handlers of our own have to be set after it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    // Set before the decompressor is created, as that call can already fail. Destroying is fine
    // even then, because info starts zeroed. The caller discards whatever out holds by that time.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !WithinBounds(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    // The decoder's own reduction by 1/2, 1/4 or 1/8 while it stays larger
    // than the shown side.
    info.scale_num = 1;
    info.scale_denom = 1;
    // Tests the shorter side: 3000 by 2000 shown at 300 goes to 1/2 (1000) and 1/4 (500), but not
    // to 1/8 (250 is below 300). The decoder then puts out 750 by 500, and ScaledToFit does the
    // rest.
    while (info.scale_denom < 8 &&
           std::min(info.image_width, info.image_height) / (info.scale_denom * 2) >=
               static_cast<unsigned>(shownSide)) {
        info.scale_denom *= 2;
    }
    jpeg_start_decompress(&info);
    // The output size is known only after the start, when the scale has been applied.
    const unsigned width = info.output_width;
    const unsigned height = info.output_height;
    // The copy below reads three bytes a pixel, so any other layout is refused.
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // From the decoder's own pool, which its destruction frees on any path.
    JSAMPARRAY rows =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * 3, 1);
    JSAMPLE* row = rows[0];
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    // The vector belongs to the caller's frame, so a later jump out of this function does not leak
    // it.
    out.argb.resize(static_cast<std::size_t>(width) * height);
    while (info.output_scanline < height) {
        // Taken before the read, which advances output_scanline. The one row buffer is reused for
        // each line.
        const unsigned y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        for (unsigned x = 0; x < width; ++x) {
            out.argb[static_cast<std::size_t>(y) * width + x] =
                Argb(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::shared_ptr<const ui::Image> PictureDecoder::Decode(std::string_view bytes, int shownSide) {
    // Eight bytes is the length of the PNG signature compared below; anything shorter could be
    // read past its end.
    if (bytes.size() < 8 || bytes.size() > kMaxBytes || shownSide <= 0) {
        return nullptr;
    }
    if (static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        return DecodeJpeg(bytes, shownSide);
    }
    // png_sig_cmp returns 0 for a match, like memcmp.
    if (png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0) {
        return DecodePng(bytes, shownSide);
    }
    return nullptr;
}

std::shared_ptr<const ui::Image> PictureDecoder::DecodeJpeg(std::string_view bytes, int shownSide) {
    ui::Image image;
    if (!JpegRead(bytes, shownSide, image)) {
        return nullptr;
    }
    return std::make_shared<const ui::Image>(ScaledToFit(image, shownSide));
}

std::shared_ptr<const ui::Image> PictureDecoder::DecodePng(std::string_view bytes, int shownSide) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
        return nullptr;
    }
    if (!WithinBounds(png.width, png.height)) {
        png_image_free(&png);
        return nullptr;
    }
    // Makes libpng convert any PNG, palette or grey ones too, to four bytes a pixel. It has to be
    // set before PNG_IMAGE_SIZE, which computes the buffer from it.
    png.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows without padding, which the flat index below relies on. After a
    // successful read libpng has released its own state, so that path needs no png_image_free.
    if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return nullptr;
    }
    ui::Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.argb.resize(static_cast<std::size_t>(png.width) * png.height);
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const png_byte* p = &rgba[i * 4];
        image.argb[i] = Argb(p[0], p[1], p[2], p[3]);
    }
    return std::make_shared<const ui::Image>(ScaledToFit(image, shownSide));
}

ui::Image PictureDecoder::ScaledToFit(const ui::Image& image, int side) {
    // A picture that already fits is returned as it is; nothing is ever enlarged.
    if (image.Empty() || side <= 0 || (image.width <= side && image.height <= side)) {
        return image;
    }
    const double factor = static_cast<double>(side) / std::max(image.width, image.height);
    ui::Image out;
    // A long, thin picture keeps at least one pixel: 4000 by 3 at side 100 would come to a height
    // of 0.
    out.width = std::max(1, static_cast<int>(image.width * factor));
    out.height = std::max(1, static_cast<int>(image.height * factor));
    out.argb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Each output pixel the average of the source pixels it covers.
    for (int y = 0; y < out.height; ++y) {
        const int y0 = y * image.height / out.height;
        const int y1 = std::max(y0 + 1, (y + 1) * image.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            // The blocks meet without gap or overlap: 5 columns shrunk to 2 give columns 0 to 1
            // and 2 to 4. The + 1 below keeps a block from being empty, so count cannot be zero.
            const int x0 = x * image.width / out.width;
            const int x1 = std::max(x0 + 1, (x + 1) * image.width / out.width);
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = image.argb[static_cast<std::size_t>(sy) *
                                                           static_cast<std::size_t>(image.width) +
                                                       static_cast<std::size_t>(sx)];
                    // Each byte is summed on its own, from blue at c = 0 to alpha at c = 3, so no
                    // channel carries into the next.
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += (p >> (8 * c)) & 0xFFu;
                    }
                }
            }
            const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
            std::uint32_t p = 0;
            for (int c = 0; c < 4; ++c) {
                // The division drops the fraction, so 255 and 254 average to 254; the result stays
                // within a byte.
                p |= static_cast<std::uint32_t>(sum[c] / count) << (8 * c);
            }
            out.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                     static_cast<std::size_t>(x)] = p;
        }
    }
    return out;
}

}  // namespace media
