/*
 * Makes PDF files in two ways: WritePdf draws pages with cairo, while HandMadePdf and
 * PictureBombPdf put the objects together as text and return the bytes. The handmade ones number
 * their objects by position in a vector, note each offset while appending, and close with a
 * cross-reference table built from those offsets. A reference such as "3 0 R" is therefore right
 * only while the vector keeps its order.
 */
#include "support/PdfFixture.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace fixtures {

void WritePdf(const std::filesystem::path& path, const std::vector<PdfPageSpec>& pages,
              double width, double height) {
    // No call below is checked by itself: a cairo surface keeps its first error, and the status is
    // read once at the end.
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PdfPageSpec& page = pages[i];
        // The link counts pages from 1, so the entry for pages[0] points at page=1.
        if (!page.outlineTitle.empty()) {
            const std::string link = "page=" + std::to_string(i + 1);
            cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT,
                                          page.outlineTitle.c_str(), link.c_str(),
                                          CAIRO_PDF_OUTLINE_FLAG_OPEN);
        }
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // Splits 0xRRGGBB into parts from 0 to 1: 0x3366CC gives 0.2, 0.4 and 0.8.
        cairo_set_source_rgb(cr, ((page.colour >> 16) & 0xFF) / 255.0,
                             ((page.colour >> 8) & 0xFF) / 255.0, (page.colour & 0xFF) / 255.0);
        // The panel takes the middle half each way: on a 400 by 300 page it starts at (100, 75)
        // and measures 200 by 150.
        cairo_rectangle(cr, width / 4, height / 4, width / 2, height / 2);
        cairo_fill(cr);
        if (!page.text.empty()) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 18);
            cairo_move_to(cr, 20, 40);
            cairo_show_text(cr, page.text.c_str());
        }
        // Set once the page has content: cairo files a label under the page
        // it is drawing.
        if (!page.label.empty()) {
            cairo_pdf_surface_set_page_label(surface, page.label.c_str());
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status is read after it, and before the
    // surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// mediaBox and content go in unchanged, so a caller can pass malformed ones. The stream length is
// always that of content.
std::string HandMadePdf(int pageCount, const std::string& mediaBox, const std::string& content) {
    // Objects: 1 catalog, 2 page tree, 3 content, then the pages.
    std::string kids;
    // Pages follow the three fixed objects: for two pages the list is "4 0 R 5 0 R ".
    for (int i = 0; i < pageCount; ++i) {
        kids += std::to_string(4 + i) + " 0 R ";
    }
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    for (int i = 0; i < pageCount; ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
                          " /Contents 3 0 R >>");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so that it points at the object's number.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // One more than the objects, because entry 0 is the head of the free list.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        // A table entry is exactly 20 bytes, line end included, since readers find entries by
        // multiplying; the 21st is for the terminating null.
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string PictureBombPdf(int side) {
    std::string compressed;
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    const std::string row(static_cast<std::size_t>(side) * 3, '\0');
    std::string chunk(1 << 16, '\0');
    // Feeds the same row side times, so the raw picture is never held whole: a side of 10000
    // stands for 300 MB but needs a row of 30000 bytes.
    for (int y = 0; y < side; ++y) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        zs.avail_in = static_cast<uInt>(row.size());
        // Only the last row ends the stream, so side must be at least 1.
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled chunk may mean that more output is waiting, so the row is done only
        // when room is left over.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
            zs.avail_out = static_cast<uInt>(chunk.size());
            deflate(&zs, flush);
            compressed.append(chunk.data(), chunk.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    // PDF draws an image into a unit square; this matrix stretches it over the whole 400 by 300
    // page.
    const std::string content = "q 400 0 0 300 0 0 cm /Im Do Q";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R"
        " /Resources << /XObject << /Im 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " +
            std::to_string(side) +
            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
            std::to_string(compressed.size()) + " >>\nstream\n" + compressed + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    // The same 20-byte entries as in HandMadePdf.
    for (std::size_t offset : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace fixtures
