/*
 * Writes small PowerPoint and OpenDocument decks from the same SlideSpec list. PptxEntries and
 * OdpEntries turn the slides into named parts in memory, and WriteZip packs those in the order
 * given. Between the two steps a test may alter the parts, for instance with InsertIntoShapeTree,
 * and then call WriteZip itself. In slide text a carriage return ends a paragraph and a vertical
 * tab breaks a line, and both formats translate these into their own markup. Failures to write, or
 * to find the part to alter, are thrown as runtime_error.
 */
#include "support/PresentationFixture.h"

#include <zip.h>

#include <fstream>
#include <stdexcept>

namespace fixtures {

namespace {

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kPmlNs =
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// Only the common start of the type; Relationship() appends the last word, such as "slide" or
// "notesSlide".
constexpr const char* kRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Looks at each input character once, so the ampersands it adds are not escaped again: "a<b"
// becomes "a&lt;b". Fit for element text and for attributes in double quotes; the single quote
// stays as it is. The bytes of UTF-8 characters fall through to the default.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Starts with one part, so the result is never empty: "" gives one empty part, and "a\r\rb" split
// at '\r' gives "a", "" and "b". Callers rely on this to write a paragraph even for empty text.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// ---- Office Open XML ----

std::string PptxParagraphs(std::string_view text) {
    std::string xml;
    for (const std::string& paragraph : Split(text, '\r')) {
        xml += "<a:p>";
        const std::vector<std::string> lines = Split(paragraph, '\v');
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Breaks go between lines, not after them: "a\vb" gives a run, a break and a run.
            if (i > 0) {
                xml += "<a:br><a:rPr lang=\"en-US\"/></a:br>";
            }
            // An empty line gets no run, yet its break is still written, so "a\v\vb" keeps both
            // breaks.
            if (!lines[i].empty()) {
                xml += "<a:r><a:rPr lang=\"en-US\" dirty=\"0\"/><a:t>" + Escape(lines[i]) +
                       "</a:t></a:r>";
            }
        }
        // The end properties must be the last child of the paragraph; in an empty paragraph they
        // are the only one.
        xml += "<a:endParaRPr lang=\"en-US\"/></a:p>";
    }
    return xml;
}

// Only text is escaped. nvPr and cNvSpPr are markup, and name must already be fit for an
// attribute. Without text the shape has no text body at all, while an empty string gives a body
// with one empty paragraph.
std::string PptxShape(int id, const std::string& name, const std::string& nvPr,
                      const std::string& cNvSpPr, const std::optional<std::string>& text) {
    std::string xml = "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name +
                      "\"/>" + cNvSpPr + "<p:nvPr>" + nvPr + "</p:nvPr></p:nvSpPr><p:spPr/>";
    if (text) {
        xml += "<p:txBody><a:bodyPr/><a:lstStyle/>" + PptxParagraphs(*text) + "</p:txBody>";
    }
    return xml + "</p:sp>";
}

// Leaves p:cSld and p:spTree open; the caller appends the shapes and then both closing tags. The
// group itself takes id 1, which is why the callers number their shapes from 2.
std::string PptxTreeStart() {
    return "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/>"
           "<p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>";
}

std::string PptxSlide(const SlideSpec& slide, bool first) {
    const std::string locks = "<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr>";
    std::string xml = std::string(kXmlHead) + "<p:sld" + kPmlNs +
                      (slide.hidden ? " show=\"0\">" : ">") + PptxTreeStart();
    // A missing title and an empty one differ: without a value there is no title shape, with ""
    // there is a placeholder holding no text. The body has no such distinction, and an empty one
    // is left out.
    if (slide.title) {
        // The opening slide has a centred title, as on a title layout, so a reader has to accept
        // both placeholder types as the title.
        const std::string type = first ? "ctrTitle" : "title";
        xml += PptxShape(2, "Title 1", "<p:ph type=\"" + type + "\"/>", locks, slide.title);
    }
    if (!slide.body.empty()) {
        xml += PptxShape(3, "Content Placeholder 2", "<p:ph idx=\"1\"/>", locks, slide.body);
    }
    return xml + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
}

// Makes the notes page of one slide: the slide picture, the notes and a slide number. The picture
// and the number are there so that a reader must pick out the notes among other shapes.
// slideNumber is the position in the show, not the number in the file name.
std::string PptxNotes(const SlideSpec& slide, int slideNumber) {
    std::string xml = std::string(kXmlHead) + "<p:notes" + kPmlNs + ">" + PptxTreeStart();
    xml += PptxShape(2, "Slide Image Placeholder 1", "<p:ph type=\"sldImg\"/>",
                     "<p:cNvSpPr><a:spLocks noGrp=\"1\" noRot=\"1\" noChangeAspect=\"1\"/>"
                     "</p:cNvSpPr>",
                     std::nullopt);
    // A notes page without notes still gets its body placeholder, with empty text.
    const std::vector<std::string> notes =
        slide.notes.empty() ? std::vector<std::string>{""} : slide.notes;
    int id = 3;
    for (std::size_t i = 0; i < notes.size(); ++i, ++id) {
        // Only the first note is the body placeholder; the others are plain text boxes without a
        // placeholder mark. The second note has id 4 and is named "TextBox 4".
        if (i == 0) {
            xml += PptxShape(id, "Notes Placeholder 2", "<p:ph type=\"body\" idx=\"1\"/>",
                             "<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr>", notes[i]);
        } else {
            xml += PptxShape(id, "TextBox " + std::to_string(id), "", "<p:cNvSpPr txBox=\"1\"/>",
                             notes[i]);
        }
    }
    // id has moved past the last note, so it is still unused: two notes take 3 and 4, and the
    // slide number gets 5.
    xml += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) +
           "\" name=\"Slide Number Placeholder\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/>"
           "</p:cNvSpPr><p:nvPr><p:ph type=\"sldNum\" sz=\"quarter\" idx=\"5\"/></p:nvPr>"
           "</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/><a:p>"
           "<a:fld id=\"{B0A1C2D3-0000-4000-8000-000000000001}\" type=\"slidenum\">"
           "<a:rPr lang=\"en-US\"/><a:t>" +
           std::to_string(slideNumber) +
           "</a:t></a:fld><a:endParaRPr lang=\"en-US\"/></a:p>"
           "</p:txBody></p:sp>";
    return xml + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:notes>";
}

// The target is relative to the folder of the part that owns the relationships, hence
// "slides/slide1.xml" from the presentation but "../slides/slide1.xml" from a notes page.
std::string Relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelType + type + "\" Target=\"" + target +
           "\"/>";
}

std::string Relationships(const std::string& body) {
    return std::string(kXmlHead) + "<Relationships xmlns=\"" + kRelNs + "\">" + body +
           "</Relationships>";
}

// ---- OpenDocument ----

std::string OdpParagraphContent(std::string_view text) {
    std::string xml;
    bool afterSpace = true;  // a space at the start of a paragraph would be dropped
    // OpenDocument folds a run of spaces into one, so only the first stays a plain space and the
    // rest become elements: "a  b" is written as a, a space, <text:s/> and b.
    for (char c : text) {
        if (c == '\v') {
            xml += "<text:line-break/>";
            // A space that opens the new line is written as an element too.
            afterSpace = true;
        } else if (c == '\t') {
            xml += "<text:tab/>";
            afterSpace = false;
        } else if (c == ' ') {
            xml += afterSpace ? "<text:s/>" : " ";
            afterSpace = true;
        } else {
            // One byte at a time is enough, since the characters to escape are all single bytes in
            // UTF-8 and the others pass unchanged.
            xml += Escape(std::string_view(&c, 1));
            afterSpace = false;
        }
    }
    return xml;
}

// As a list, each paragraph becomes an item of its own: "a\rb" gives one list with two items.
std::string OdpParagraphs(std::string_view text, bool asList) {
    std::string xml;
    for (const std::string& paragraph : Split(text, '\r')) {
        const std::string p = "<text:p>" + OdpParagraphContent(paragraph) + "</text:p>";
        xml += asList ? "<text:list-item>" + p + "</text:list-item>" : p;
    }
    return asList ? "<text:list>" + xml + "</text:list>" : xml;
}

// The presentation class is what tells title, outline and notes frames apart; size and place are
// the same for all of them.
std::string OdpFrame(const std::string& cls, const std::string& text, bool asList) {
    return "<draw:frame presentation:style-name=\"pr1\" presentation:class=\"" + cls +
           "\" svg:width=\"25cm\" svg:height=\"3cm\" svg:x=\"1.5cm\" svg:y=\"1cm\">"
           "<draw:text-box>" +
           OdpParagraphs(text, asList) + "</draw:text-box></draw:frame>";
}

// The "hidden" style is declared up front because a page can be hidden only through its style;
// visible pages name no style.
std::string OdpContent(const std::vector<SlideSpec>& slides) {
    std::string xml = std::string(kXmlHead) +
                      "<office:document-content"
                      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                      " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
                      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                      " xmlns:presentation="
                      "\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
                      " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
                      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                      " office:version=\"1.2\"><office:automatic-styles>"
                      "<style:style style:name=\"hidden\" style:family=\"drawing-page\">"
                      "<style:drawing-page-properties presentation:visibility=\"hidden\"/>"
                      "</style:style></office:automatic-styles>"
                      "<office:body><office:presentation>";
    // Pages stand in show order here, since the order in content.xml is the order of the show.
    for (std::size_t i = 0; i < slides.size(); ++i) {
        const SlideSpec& slide = slides[i];
        xml += "<draw:page draw:name=\"page" + std::to_string(i + 1) +
               "\" draw:master-page-name=\"Default\"" +
               (slide.hidden ? " draw:style-name=\"hidden\">" : ">");
        if (slide.title) {
            xml += OdpFrame("title", *slide.title, false);
        }
        if (!slide.body.empty()) {
            xml += OdpFrame("outline", slide.body, true);
        }
        // Without a notes page the whole element is left out, and notes given in the spec are not
        // written.
        if (slide.hasNotesPage) {
            xml += "<presentation:notes><draw:page-thumbnail draw:page-number=\"" +
                   std::to_string(i + 1) + "\" presentation:class=\"page\"/>";
            const std::vector<std::string> notes =
                slide.notes.empty() ? std::vector<std::string>{""} : slide.notes;
            // Each note gets a frame of the notes class, unlike the PowerPoint form, where only
            // the first is a placeholder.
            for (const std::string& note : notes) {
                xml += OdpFrame("notes", note, false);
            }
            xml += "</presentation:notes>";
        }
        xml += "</draw:page>";
    }
    return xml + "</office:presentation></office:body></office:document-content>";
}

}  // namespace

// Files are numbered against the show order, so a reader that sorts by file name instead of
// following the slide list and its relationships gets the deck backwards. Both loops over the
// slides must derive the number in the same way, as count - i.
std::vector<ZipEntry> PptxEntries(const std::vector<SlideSpec>& slides) {
    const int count = static_cast<int>(slides.size());
    std::vector<ZipEntry> entries;
    std::string types =
        std::string(kXmlHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
        "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
        "ContentType=\"application/xml\"/><Override PartName=\"/ppt/"
        "presentation.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>";
    std::string list;
    std::string rels;
    for (int i = 0; i < count; ++i) {
        // With three slides, the first shown is slide3.xml with r:id rId4 and slide id 256, and
        // the last is slide1.xml with rId2 and 258.
        const int file = count - i;  // against the show order, see the header
        const std::string name = "slide" + std::to_string(file) + ".xml";
        list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId" +
                std::to_string(file + 1) + "\"/>";
        types += "<Override PartName=\"/ppt/slides/" + name +
                 "\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>";
    }
    // The id is one above the file number, as in the slide list, because rId1 belongs to the
    // master.
    for (int file = 1; file <= count; ++file) {
        rels += Relationship("rId" + std::to_string(file + 1), "slide",
                             "slides/slide" + std::to_string(file) + ".xml");
    }
    rels += Relationship("rId1", "slideMaster", "slideMasters/slideMaster1.xml");
    entries.push_back({"[Content_Types].xml", types + "</Types>"});
    entries.push_back({"_rels/.rels", Relationships(Relationship("rId1", "officeDocument",
                                                                 "ppt/presentation.xml"))});
    // The order within p:sldIdLst is the order of the show. The slide size is in EMU, 914400 to
    // the inch: 12192000 by 6858000 is 13.33 by 7.5 inches, or 16:9.
    entries.push_back({"ppt/presentation.xml",
                       std::string(kXmlHead) + "<p:presentation" + kPmlNs +
                           "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
                           "</p:sldMasterIdLst><p:sldIdLst>" +
                           list +
                           "</p:sldIdLst><p:sldSz cx=\"12192000\" cy=\"6858000\"/>"
                           "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>"});
    entries.push_back({"ppt/_rels/presentation.xml.rels", Relationships(rels)});
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(count - i);
        const SlideSpec& slide = slides[i];
        std::string slideRels =
            Relationship("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml");
        // Slide and notes page point at each other: the slide through its rId2, the notes page
        // through its own rId1. A slide without a notes page has only the layout relationship.
        if (slide.hasNotesPage) {
            slideRels +=
                Relationship("rId2", "notesSlide", "../notesSlides/notesSlide" + number + ".xml");
            // Two numbers on purpose: in a deck of three, the first slide's notes lie in
            // notesSlide3.xml but show slide number 1.
            entries.push_back(
                {"ppt/notesSlides/notesSlide" + number + ".xml", PptxNotes(slide, i + 1)});
            entries.push_back({"ppt/notesSlides/_rels/notesSlide" + number + ".xml.rels",
                               Relationships(Relationship("rId1", "slide",
                                                          "../slides/slide" + number + ".xml"))});
        }
        // i == 0 is the first slide shown, whose file carries the highest number.
        entries.push_back({"ppt/slides/slide" + number + ".xml", PptxSlide(slide, i == 0)});
        entries.push_back(
            {"ppt/slides/_rels/slide" + number + ".xml.rels", Relationships(slideRels)});
    }
    return entries;
}

// mimetype has to be the first entry, since OpenDocument readers may look for it at the start of
// the archive; WriteZip keeps this order and stores it uncompressed.
std::vector<ZipEntry> OdpEntries(const std::vector<SlideSpec>& slides) {
    const std::string mime = "application/vnd.oasis.opendocument.presentation";
    return {
        {"mimetype", mime},
        {"content.xml", OdpContent(slides)},
        {"META-INF/manifest.xml",
         std::string(kXmlHead) +
             "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:"
             "manifest:1.0\" manifest:version=\"1.2\"><manifest:file-entry "
             "manifest:full-path=\"/\" manifest:media-type=\"" +
             mime +
             "\"/><manifest:file-entry manifest:full-path=\"content.xml\" "
             "manifest:media-type=\"text/xml\"/></manifest:manifest>"},
    };
}

void WritePptx(const std::filesystem::path& path, const std::vector<SlideSpec>& slides) {
    WriteZip(path, PptxEntries(slides));
}

void WriteOdp(const std::filesystem::path& path, const std::vector<SlideSpec>& slides) {
    WriteZip(path, OdpEntries(slides));
}

// Replaces a file already at path. The entries must stay unchanged until the function returns,
// because the archive refers to their data instead of copying it.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + path.string());
    }
    for (const ZipEntry& entry : entries) {
        // libzip reads the buffers at zip_close; the entries outlive it.
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index =
            source == nullptr ? -1
                              : zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the add succeeds, so after a failure it is
        // freed here. Discarding then drops the archive without writing it.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + entry.name + " to " + path.string());
        }
        // Stored plain, so that the type can be read from the file's raw bytes.
        if (entry.name == "mimetype") {
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
    }
    // The file is written only here, so errors such as a full disk turn up at this point. A failed
    // close leaves the archive open, and it has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Writes the bytes as they are, with no line end conversion, so it also suits files that are not
// valid archives.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Changes the parts in memory, before WriteZip. part is the full entry name: in a deck of three
// slides, "ppt/slides/slide3.xml" is the first one shown. The markup is not checked, and its ids
// should not repeat those in use.
void InsertIntoShapeTree(std::vector<ZipEntry>& entries, const std::string& part,
                         const std::string& markup) {
    for (ZipEntry& entry : entries) {
        // Inserting at the closing tag puts the markup behind the existing shapes, and later
        // shapes are drawn on top.
        const std::size_t end = entry.data.rfind("</p:spTree>");
        if (entry.name == part && end != std::string::npos) {
            entry.data.insert(end, markup);
            return;
        }
    }
    // Reached both when no entry has that name and when the one that has it holds no shape tree,
    // so a mistyped part name does not go unnoticed.
    throw std::runtime_error("no shape tree in " + part);
}

// Each text carries its number, counted from 1, so a test can tell from any of them which slide it
// got: the second has "Slide 2", "Body 2" and "Notes 2". A count of 0 gives an empty deck.
std::vector<SlideSpec> NumberedSlides(int count) {
    std::vector<SlideSpec> slides;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        slides.push_back(SlideSpec{"Slide " + n, "Body " + n, {"Notes " + n}, true});
    }
    return slides;
}

}  // namespace fixtures
