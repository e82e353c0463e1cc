/*
 * Opens a PDF through Poppler and reads page labels, first text lines and outline titles from it.
 * Both constructors go through Load, which leaves an open document of 1 to kMaxPages pages or
 * throws ReadFailure, so the readers can count on m_document being set. Page indexes start at 0
 * here, while outline destinations count from 1 and are shifted. What Poppler hands out is
 * released in the method that asked for it, and the texts returned are cut to kMaxTitleBytes.
 */
#include "targets/slideshow/PdfDocument.h"

#include <glib.h>
#include <poppler.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "targets/files/RegularFile.h"
#include "targets/slideshow/ReadFailure.h"

namespace slideshow {

namespace {

// Outlines nest; a hostile file could nest them without end.
constexpr int kMaxOutlineDepth = 16;
// Bounds wide outlines as the depth limit bounds deep ones.
constexpr int kMaxOutlineEntries = 10000;
constexpr std::size_t kMaxTitleBytes = 200;

// Takes ownership of a GLib string: it is copied, then freed. Null gives an empty string.
std::string TakeString(gchar* text) {
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\f\v");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\f\v");
    return text.substr(first, last - first + 1);
}

// Cut at a character boundary of the UTF-8 text.
std::string Bounded(std::string text) {
    if (text.size() > kMaxTitleBytes) {
        // text[end] is the first byte dropped. If a three-byte character fills bytes 199 to 201,
        // byte 200 is a continuation byte, so end steps back to 199 and the whole character goes.
        std::size_t end = kMaxTitleBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        text.resize(end);
    }
    return text;
}

struct PageUnref {
    void operator()(PopplerPage* page) const { g_object_unref(page); }
};
using PagePtr = std::unique_ptr<PopplerPage, PageUnref>;

}  // namespace

void PdfDocument::Unref::operator()(_PopplerDocument* document) const {
    g_object_unref(document);
}

bool PdfDocument::LooksLikePdf(const targetfiles::FileDescriptor& file) {
    // pread leaves the file's position alone, and a file under five bytes gives a short count,
    // hence false.
    char head[5] = {};
    return ::pread(file.Get(), head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
           std::memcmp(head, "%PDF-", sizeof head) == 0;
}

PdfDocument::PdfDocument(const std::string& path) {
    const targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(path);
    if (!opened.fd.IsOpen()) {
        throw ReadFailure(opened.refusal);
    }
    Load(opened.fd);
}

PdfDocument::PdfDocument(const targetfiles::FileDescriptor& file) {
    Load(file);
}

void PdfDocument::Load(const targetfiles::FileDescriptor& file) {
    // Poppler takes the descriptor over and closes it.
    const int fd = file.Duplicate();
    if (fd < 0) {
        throw ReadFailure("the file cannot be read");
    }
    // Read before it is freed; an error code has meaning only within its domain, so both are
    // compared.
    GError* error = nullptr;
    m_document.reset(poppler_document_new_from_fd(fd, nullptr, &error));
    if (!m_document) {
        const bool locked = error != nullptr && error->domain == POPPLER_ERROR &&
                            error->code == POPPLER_ERROR_ENCRYPTED;
        g_clear_error(&error);
        throw ReadFailure(locked ? "the PDF is locked with a password"
                                 : "it is no PDF that can be read (damaged or cut short)");
    }
    m_pages = poppler_document_get_n_pages(m_document.get());
    if (m_pages <= 0) {
        throw ReadFailure("the PDF has no pages");
    }
    if (m_pages > kMaxPages) {
        throw ReadFailure("the PDF has " + std::to_string(m_pages) + " pages, more than the " +
                          std::to_string(kMaxPages) + " a slide show takes");
    }
}

PdfDocument::~PdfDocument() = default;

std::string PdfDocument::PageLabel(int index) const {
    const PagePtr page(poppler_document_get_page(m_document.get(), index));
    return page ? Bounded(TakeString(poppler_page_get_label(page.get()))) : std::string();
}

std::string PdfDocument::FirstLine(int index) const {
    const PagePtr page(poppler_document_get_page(m_document.get(), index));
    if (!page) {
        return {};
    }
    const std::string text = TakeString(poppler_page_get_text(page.get()));
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further newline find gives npos, which min turns into the text's size: the
        // last line is still taken, and start then passes the end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = Trimmed(text.substr(start, end - start));
        if (!line.empty()) {
            return Bounded(std::move(line));
        }
        start = end + 1;
    }
    return {};
}

std::map<int, std::string> PdfDocument::OutlineTitles() const {
    std::map<int, std::string> titles;
    int entries = 0;
    std::function<void(PopplerIndexIter*, int)> walk = [&](PopplerIndexIter* iter, int depth) {
        do {
            // The count spans the whole tree. This return ends one level; the loops above it then
            // stop on the same count.
            if (++entries > kMaxOutlineEntries) {
                return;
            }
            PopplerAction* action = poppler_index_iter_get_action(iter);
            if (action != nullptr && action->type == POPPLER_ACTION_GOTO_DEST &&
                action->goto_dest.dest != nullptr) {
                const PopplerDest* dest = action->goto_dest.dest;
                int page = dest->page_num;
                if (dest->type == POPPLER_DEST_NAMED) {
                    PopplerDest* named =
                        poppler_document_find_dest(m_document.get(), dest->named_dest);
                    // Page 0 marks a name that was not found, and the range check below refuses
                    // it.
                    page = named != nullptr ? named->page_num : 0;
                    if (named != nullptr) {
                        poppler_dest_free(named);
                    }
                }
                const std::string title =
                    Bounded(Trimmed(action->any.title ? action->any.title : ""));
                if (page >= 1 && page <= m_pages && !title.empty()) {
                    // emplace keeps the title already there, and a parent is visited before its
                    // children, so the earliest entry wins. Destination page 1 becomes key 0.
                    titles.emplace(page - 1, title);
                }
            }
            if (action != nullptr) {
                poppler_action_free(action);
            }
            // The top level has depth 0, so entries at depth 16 are still read but their children
            // are not.
            if (depth < kMaxOutlineDepth) {
                if (PopplerIndexIter* child = poppler_index_iter_get_child(iter)) {
                    walk(child, depth + 1);
                    poppler_index_iter_free(child);
                }
            }
        } while (entries <= kMaxOutlineEntries && poppler_index_iter_next(iter));
    };
    if (PopplerIndexIter* root = poppler_index_iter_new(m_document.get())) {
        walk(root, 0);
        poppler_index_iter_free(root);
    }
    return titles;
}

}  // namespace slideshow
