/*
 * Turns a presentation file into a PresentationContent, choosing the reader by what the file
 * holds. CheckFile opens the file and refuses the kinds that cannot be read; Read then uses that
 * one descriptor to look for a PDF first and otherwise treats the file as a ZIP package, asking
 * the two package readers in turn. Failures below travel as ReadFailure, and Read turns them into
 * the AutomationError that names the path.
 */
#include "targets/slideshow/PresentationReader.h"

#include <algorithm>
#include <array>
#include <utility>

#include <unistd.h>

#include "automation/AutomationError.h"
#include "targets/files/RegularFile.h"
#include "targets/slideshow/OdpReader.h"
#include "targets/slideshow/PdfDocument.h"
#include "targets/slideshow/PdfReader.h"
#include "targets/slideshow/PptxReader.h"
#include "targets/slideshow/ReadFailure.h"
#include "targets/slideshow/ZipArchive.h"

namespace slideshow {

namespace {
// Compound files (the binary .ppt of older versions) start with these.
constexpr std::array<unsigned char, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0,
                                                                 0xA1, 0xB1, 0x1A, 0xE1};
}  // namespace

targetfiles::FileDescriptor PresentationReader::CheckFile(const std::string& path) {
    // Opened once and checked by its descriptor: a name swapped for a named
    // pipe after a look at it would block an open by name.
    targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(path);
    if (!opened.fd.IsOpen()) {
        throw ReadFailure(opened.refusal);
    }
    std::array<char, 8> head{};
    // Reading at an explicit offset leaves the descriptor's file position where it was for the
    // later readers.
    const ssize_t got = ::pread(opened.fd.Get(), head.data(), head.size(), 0);
    if (got < 0) {
        throw ReadFailure("the file cannot be read");
    }
    // A file shorter than eight bytes cannot match and goes on to the other checks. The cast
    // matters where char is signed: 0xD0 would compare as -48, not 208.
    if (got == static_cast<ssize_t>(head.size()) &&
        std::equal(head.begin(), head.end(), kCompoundFileSignature.begin(),
                   [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; })) {
        throw ReadFailure(
            "it is a binary PowerPoint 97-2003 file (.ppt), which this program does not read; "
            "save it as .pptx or .odp");
    }
    // The descriptor is a member of a local, so it needs an explicit move to leave the function.
    return std::move(opened.fd);
}

std::shared_ptr<const PresentationContent> PresentationReader::Read(const std::string& path,
                                                                    const ReadProgress& progress) {
    try {
        const targetfiles::FileDescriptor file = CheckFile(path);
        auto content = std::make_shared<PresentationContent>();
        content->path = path;
        // Must come before the ZIP archive is built, since a PDF is not a package.
        if (PdfDocument::LooksLikePdf(file)) {
            content->isPdf = true;
            content->slides = std::make_shared<const std::vector<SlideContent>>(
                PdfReader(path, file).ReadSlides(progress));
            return content;
        }
        const ZipArchive package(file);
        const PptxReader pptx(package);
        const OdpReader odp(package);
        // The order decides for a package that both readers would recognize: it is read as pptx.
        if (pptx.Recognizes()) {
            content->slides =
                std::make_shared<const std::vector<SlideContent>>(pptx.ReadSlides(progress));
        } else if (odp.Recognizes()) {
            content->slides =
                std::make_shared<const std::vector<SlideContent>>(odp.ReadSlides(progress));
        } else {
            throw ReadFailure("the package holds no presentation");
        }
        // Reached only with the slides fully read; a failure before this drops the content, so the
        // caller gets a complete presentation or an exception.
        return content;
    } catch (const ReadFailure& failure) {
        throw automation::AutomationError("Presentations.Open: cannot open \"" + path +
                                          "\": " + failure.what() + ".");
    } catch (const std::bad_alloc&) {
        throw automation::AutomationError("Presentations.Open: cannot open \"" + path +
                                          "\": it is too large.");
    }
}

}  // namespace slideshow
