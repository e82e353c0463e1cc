/*
 * Writes small presentation files to a temporary folder, reads them back through
 * PresentationReader and compares slides, titles, notes and failure texts with what went in. The
 * parameterised tests write the same slides as pptx and as odp and hold both formats to the same
 * expectations. The remaining tests build packages entry by entry, so that one part can be
 * replaced, dropped, swollen or damaged, and check the description of the AutomationError or the
 * text that comes out. Helper functions boil a slide down to plain strings before comparing. Every
 * test that writes files has its own folder, so no test depends on another having run.
 */
#include "targets/slideshow/PresentationReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "support/PipeSwap.h"
#include "support/PresentationFixture.h"
#include "support/TempFolder.h"
#include "targets/slideshow/PartName.h"
#include "targets/slideshow/XmlPart.h"

namespace {

using fixtures::SlideSpec;
using slideshow::PresentationContent;
using slideshow::PresentationReader;
using slideshow::ShapeContent;
using slideshow::SlideContent;

using Writer = void (*)(const std::filesystem::path&, const std::vector<SlideSpec>&);

// One file format to run the shared tests with. The name does double duty: it is the extension of
// the deck that Load writes and the suffix of the test's name, so it has to be unique and made of
// characters that GoogleTest accepts there.
struct Format {
    const char* name;
    Writer write;
};

std::string PrintFormat(const testing::TestParamInfo<Format>& info) {
    return info.param.name;
}

// Takes the first shape marked as title. The "(none)" result keeps a slide without a title shape
// apart from one whose title is there but empty, which gives "".
std::string TitleOf(const SlideContent& slide) {
    for (const ShapeContent& shape : slide.shapes) {
        if (shape.isTitle) {
            return shape.text;
        }
    }
    return "(none)";
}

// The notes as the page gathers them: the texts of the text shapes, joined.
std::string NotesOf(const SlideContent& slide) {
    std::string notes;
    // Shapes without a text frame, such as the slide image, are passed over. No separator is put
    // between texts, so "first ", "second " and "third" give "first second third". An empty result
    // can mean an empty notes page or no notes page, which is why the tests also look at
    // hasNotesPage.
    for (const ShapeContent& shape : slide.notesShapes) {
        if (shape.hasTextFrame) {
            notes += shape.text;
        }
    }
    return notes;
}

// Keeps the texts apart where NotesOf joins them, so a test can tell three notes shapes from one
// shape that holds the same words.
std::vector<std::string> NoteShapeTexts(const SlideContent& slide) {
    std::vector<std::string> texts;
    for (const ShapeContent& shape : slide.notesShapes) {
        if (shape.hasTextFrame) {
            texts.push_back(shape.text);
        }
    }
    return texts;
}

class ReaderFormatTest : public testing::TestWithParam<Format> {
protected:
    // Does the whole round trip for the current format: writes deck.pptx or deck.odp with the
    // matching writer, then reads that file. A failed read throws out of here and fails the
    // calling test.
    std::shared_ptr<const PresentationContent> Load(const std::vector<SlideSpec>& slides) {
        const auto path = m_folder.File(std::string("deck.") + GetParam().name);
        GetParam().write(path, slides);
        return PresentationReader::Read(path.string());
    }

    fixtures::TempFolder m_folder;
};

// Twelve slides take the numbers past one digit. If parts were taken in the order of their names,
// slide10 would come before slide2, and the comparison by position would show it.
TEST_P(ReaderFormatTest, SlidesComeInShowOrderWithTheirTitles) {
    const auto deck = Load(fixtures::NumberedSlides(12));
    // The count is asserted, not merely expected, because the loop below indexes up to 11 and
    // would run past the end of a shorter deck.
    ASSERT_EQ(deck->slides->size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(TitleOf((*deck->slides)[i]), "Slide " + n) << "slide " << n;
        EXPECT_EQ(NotesOf((*deck->slides)[i]), "Notes " + n) << "slide " << n;
    }
}

// Pins down how structure is written into a string: "\v" is a line break inside a paragraph and
// "\r" stands between paragraphs. So "a\vb\rc" is two paragraphs, the first with two lines, and
// "top\r\rbottom" is three with an empty one in the middle.
TEST_P(ReaderFormatTest, TextsKeepParagraphsAndLineBreaks) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"plain", "Agenda"},
        {"line break inside a paragraph", "First line\vsecond line"},
        {"paragraphs", "One\rTwo\rThree"},
        {"both", "a\vb\rc"},
        {"empty paragraph between", "top\r\rbottom"},
        {"markup characters", "x < y & \"z\" > w"},
        {"inner spaces and a tab", "a  b\tc"},
        {"outside the code page", "\xE2\x82\xAC 5 \xF0\x9F\x98\x80 \xCE\xA9"},
    };
    std::vector<SlideSpec> slides;
    for (const Case& c : cases) {
        // The same text goes in as title, as body and as notes, since a fault in one of these
        // could hide behind the other two being right.
        slides.push_back(SlideSpec{c.text, c.text, {c.text}, true});
    }
    const auto deck = Load(slides);
    ASSERT_EQ(deck->slides->size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SlideContent& slide = (*deck->slides)[i];
        EXPECT_EQ(TitleOf(slide), cases[i].text) << cases[i].name << " (title)";
        EXPECT_EQ(NotesOf(slide), cases[i].text) << cases[i].name << " (notes)";
        std::vector<std::string> bodies;
        for (const ShapeContent& shape : slide.shapes) {
            if (!shape.isTitle && shape.hasTextFrame) {
                bodies.push_back(shape.text);
            }
        }
        // Comparing whole vectors also checks the count: one body shape with a text frame, neither
        // missing nor split in two by a paragraph or line break.
        EXPECT_EQ(bodies, std::vector<std::string>{cases[i].text}) << cases[i].name << " (body)";
    }
}

// Each slide covers one combination, and the checks below refer to them by index: 0 has no title,
// 1 has three notes shapes, 2 has a notes page without text, 3 has no notes page, 4 has long notes
// and 5 has an empty title.
TEST_P(ReaderFormatTest, NotesPagesAndTitlesThatAreMissingOrEmpty) {
    const std::string long1200(1200, 'n');
    std::vector<SlideSpec> slides = {
        {std::nullopt, "no title here", {"notes of an untitled slide"}, true},
        {"several", "", {"first ", "second ", "third"}, true},
        {"empty notes", "", {}, true},
        {"no notes page", "", {}, false},
        {"long notes", "", {long1200}, true},
        {"", "", {""}, true},
    };
    const auto deck = Load(slides);
    ASSERT_EQ(deck->slides->size(), slides.size());
    const auto& s = *deck->slides;

    EXPECT_EQ(TitleOf(s[0]), "(none)");
    EXPECT_EQ(NotesOf(s[0]), "notes of an untitled slide");
    EXPECT_EQ(NoteShapeTexts(s[1]), (std::vector<std::string>{"first ", "second ", "third"}));
    // Slides 2 and 3 both have no notes text. What tells them apart is hasNotesPage, true for the
    // page that exists but is empty and false for the missing one.
    EXPECT_TRUE(s[2].hasNotesPage);
    EXPECT_EQ(NotesOf(s[2]), "");
    EXPECT_FALSE(s[3].hasNotesPage);
    EXPECT_TRUE(s[3].notesShapes.empty());
    EXPECT_EQ(NotesOf(s[4]), long1200);
    EXPECT_EQ(TitleOf(s[5]), "") << "an empty title placeholder is still the title";

    // The slide image is a shape without a text frame; the page number is
    // not among the shapes at all.
    ASSERT_FALSE(s[1].notesShapes.empty());
    EXPECT_FALSE(s[1].notesShapes.front().hasTextFrame);
    // One slide image and the three notes texts make four. A page number let through would make it
    // five.
    EXPECT_EQ(s[1].notesShapes.size(), 4u);
}

// An empty deck is a valid file: the reader has to return a slide list of length zero, not throw
// and not leave the list null.
TEST_P(ReaderFormatTest, EmptyPresentationHasNoSlides) {
    EXPECT_TRUE(Load({})->slides->empty());
}

// Runs every TEST_P above once per format. A new format needs a writer and an entry here, and then
// has to meet the same expectations as the others.
INSTANTIATE_TEST_SUITE_P(Formats, ReaderFormatTest,
                         testing::Values(Format{"pptx", &fixtures::WritePptx},
                                         Format{"odp", &fixtures::WriteOdp}),
                         PrintFormat);

// ---- Files that cannot be opened ----

std::string OpenFailure(const std::string& path) {
    try {
        PresentationReader::Read(path);
    } catch (const automation::AutomationError& e) {
        return e.Description();
    }
    return "(opened)";
}

// Works on its own copy of the entries, so the good package it was given can serve the next case
// too. A name that matches no entry changes nothing.
std::vector<fixtures::ZipEntry> Replace(std::vector<fixtures::ZipEntry> entries,
                                        const std::string& name, const std::string& data) {
    for (auto& entry : entries) {
        if (entry.name == name) {
            entry.data = data;
        }
    }
    return entries;
}

std::vector<fixtures::ZipEntry> Without(std::vector<fixtures::ZipEntry> entries,
                                        const std::string& name) {
    std::erase_if(entries, [&](const auto& entry) { return entry.name == name; });
    return entries;
}

// One element more than a part may have. The slide's own elements come on top, so the count is
// over the limit whatever the fixture writes around them.
constexpr std::size_t kElements = slideshow::XmlPart::kMaxElements + 1;

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    // Reserving the full length first avoids growing the string again and again, as the limit
    // tests repeat a piece a great many times.
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The deck's slide shown first (its highest numbered part) with markup added.
std::vector<fixtures::ZipEntry> WithMarkup(std::vector<fixtures::ZipEntry> entries,
                                           const std::string& markup) {
    fixtures::InsertIntoShapeTree(entries, "ppt/slides/slide1.xml", markup);
    return entries;
}

// Each case puts one unreadable thing at the path it is given and names a piece of the expected
// description. The "missing" case writes nothing, which leaves the path without a file.
TEST(PresentationReaderTest, UnreadableFilesFailWithTheFileAndTheReason) {
    fixtures::TempFolder folder;
    const auto slides = fixtures::NumberedSlides(2);
    const auto pptx = fixtures::PptxEntries(slides);
    const auto odp = fixtures::OdpEntries(slides);
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing", [](const auto&) {}, "does not exist"},
        {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, "folder"},
        {"not a zip", [](const auto& p) { fixtures::WriteBytes(p, "just some text\n"); },
         "not a presentation"},
        {"empty file", [](const auto& p) { fixtures::WriteBytes(p, ""); }, "not a presentation"},
        {"legacy binary",
         [](const auto& p) {
             // The eight leading bytes and 504 zeros make 512 bytes in all. The length 8 is passed
             // explicitly so that the string takes exactly those bytes.
             fixtures::WriteBytes(
                 p, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
         },
         "97-2003"},
        {"zip without presentation",
         [](const auto& p) {
             fixtures::WriteZip(p, {{"readme.txt", "hello"}});
         },
         "holds no presentation"},
        {"word processing document",
         [&](const auto& p) {
             // The entry keeps its name and only its XML changes, so the refusal has to come from
             // what the part holds, not from the list of entries in the zip.
             fixtures::WriteZip(p, Replace(pptx, "ppt/presentation.xml",
                                           "<w:document xmlns:w=\"urn:w\"><w:body/></w:document>"));
         },
         "another kind of document"},
        {"text document",
         [&](const auto& p) {
             // The content stays that of a presentation and the mimetype alone says otherwise:
             // when the entry is there, it decides.
             fixtures::WriteZip(
                 p, Replace(odp, "mimetype", "application/vnd.oasis.opendocument.text"));
         },
         "another kind of document"},
        {"corrupt slide XML",
         [&](const auto& p) {
             fixtures::WriteZip(p, Replace(pptx, "ppt/slides/slide1.xml", "<p:sld><p:cSld>"));
         },
         "ppt/slides/slide1.xml is damaged"},
        {"corrupt presentation XML",
         [&](const auto& p) {
             fixtures::WriteZip(p, Replace(pptx, "ppt/presentation.xml", "<<<"));
         },
         "ppt/presentation.xml is damaged"},
        {"corrupt content XML",
         [&](const auto& p) {
             fixtures::WriteZip(p, Replace(odp, "content.xml", "<office:document-content>&bad;"));
         },
         "content.xml is damaged"},
        {"slide part missing",
         [&](const auto& p) { fixtures::WriteZip(p, Without(pptx, "ppt/slides/slide2.xml")); },
         "ppt/slides/slide2.xml is missing"},
        {"slide list names no relationship",
         [&](const auto& p) {
             fixtures::WriteZip(p, Without(pptx, "ppt/_rels/presentation.xml.rels"));
         },
         "names a slide that is not there"},
        {"slide target leaves the package",
         [&](const auto& p) {
             // A copy is edited because later cases build on the same good package.
             auto entries = pptx;
             for (auto& e : entries) {
                 if (e.name == "ppt/_rels/presentation.xml.rels") {
                     // 17 is the length of "slides/slide1.xml". Taken from the folder "ppt", the
                     // new target climbs two levels where there is one, so it resolves to no part
                     // name and the slide counts as not there.
                     e.data.replace(e.data.find("slides/slide1.xml"), 17, "../../etc/passwd");
                 }
             }
             fixtures::WriteZip(p, entries);
         },
         "names a slide that is not there"},
        {"slide of too many elements",
         [&](const auto& p) { fixtures::WriteZip(p, WithMarkup(pptx, Repeat("<x/>", kElements))); },
         "ppt/slides/slide1.xml is too large (500"},
        {"slide of too many attributes",
         [&](const auto& p) {
             // The division rounds down and the 1 makes up for it: a limit of 25 would give 3 tags
             // with ten attributes each, 30 in all. The elements number about a tenth of that, so
             // it is the attribute limit that is meant to be hit.
             const std::size_t tags = slideshow::XmlPart::kMaxAttributes / 10 + 1;
             fixtures::WriteZip(
                 p,
                 WithMarkup(
                     pptx, Repeat("<x a='' b='' c='' d='' e='' f='' g='' h='' i='' j=''/>", tags)));
         },
         "XML attributes"},
        {"slide too large",
         [&](const auto& p) {
             // The spaces alone fill the permitted size, and the slide's own markup takes it over.
             // They add neither elements nor attributes, so the size is the one limit in play.
             fixtures::WriteZip(p,
                                WithMarkup(pptx, std::string(slideshow::XmlPart::kMaxSize, ' ')));
         },
         "bytes of XML"},
        {"huge entry",
         [&](const auto& p) {
             fixtures::WriteZip(
                 p, Replace(pptx, "ppt/slides/slide1.xml", std::string(33u << 20, ' ')));
         },
         "too large"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every file is named .pptx, also those built from OpenDocument entries. The reader
        // therefore has to tell the formats apart by content for the expected reasons to come out.
        const std::string path = folder.File("case" + std::to_string(++n) + ".pptx").string();
        c.make(path);
        const std::string description = OpenFailure(path);
        // The user sees the description alone, so it must name the file, in quotes, as well as the
        // reason.
        EXPECT_NE(description.find("\"" + path + "\""), std::string::npos)
            << c.name << ": " << description;
        EXPECT_NE(description.find(c.reason), std::string::npos) << c.name << ": " << description;
    }
}

// Below the limits a part reads, however its attribute values look: a
// quoted '=' or '>' is no markup.
TEST(PresentationReaderTest, APartNearTheLimitsOpens) {
    fixtures::TempFolder folder;
    const auto path = folder.File("dense.pptx");
    // Staying 1000 under the limit leaves room for the slide's own elements. Each tag has two
    // attributes but four "=" signs, two of them inside quotes, so a count that ignored quoting
    // would come to twice the true number.
    const std::size_t tags = slideshow::XmlPart::kMaxElements - 1000;
    fixtures::WriteZip(path, WithMarkup(fixtures::PptxEntries(fixtures::NumberedSlides(2)),
                                        Repeat("<x a='1=2>3' b=\"=>\"/>", tags)));
    const auto content = PresentationReader::Read(path.string());
    EXPECT_EQ(content->slides->size(), 2u);
}

// Opening a named pipe waits for a writer; the file is refused before that.
// The name is swapped for a named pipe between any look at it and the
// open: the reader still never waits for the pipe.
TEST(PresentationReaderTest, ANameSwappedForAPipeNeverBlocks) {
    fixtures::TempFolder folder;
    const std::string path = folder.File("talk.pptx").string();
    fixtures::WritePptx(folder.File("deck.pptx"), {SlideSpec{}});
    std::ifstream deck(folder.File("deck.pptx"), std::ios::binary);
    fixtures::PipeSwap swap(path, std::string(std::istreambuf_iterator<char>(deck), {}));
    EXPECT_TRUE(swap.NeverBlocks(
        [&] {
            try {
                // Both outcomes are right, depending on what the name stood for at the moment of
                // the open: the one slide of the deck, or a refusal that speaks of a named pipe.
                // What is not allowed is waiting.
                EXPECT_EQ(PresentationReader::Read(path)->slides->size(), 1u);
            } catch (const automation::AutomationError& error) {
                EXPECT_NE(std::string(error.what()).find("named pipe"), std::string::npos)
                    << error.what();
            }
        },
        300))
        << "an open blocked on the named pipe";
}

TEST(PresentationReaderTest, ANamedPipeIsRefusedAtOnce) {
    fixtures::TempFolder folder;
    const std::string path = folder.File("talk.pptx").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The open runs on a thread of its own so that the test can give up after five seconds. The
    // destructor of a future from std::async waits for its thread, so leaving the test with the
    // open still blocked would hang there.
    auto opening = std::async(std::launch::async, [&] { return OpenFailure(path); });
    if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked open go on, or the test would never end.
        const int writer = ::open(path.c_str(), O_WRONLY);
        ::close(writer);
        FAIL() << "opening the named pipe blocked";
    }
    const std::string description = opening.get();
    EXPECT_NE(description.find("\"" + path + "\""), std::string::npos) << description;
    EXPECT_NE(description.find("named pipe"), std::string::npos) << description;
    // A device is no presentation either, and is not read.
    const std::string device = OpenFailure("/dev/zero");
    EXPECT_NE(device.find("device"), std::string::npos) << device;
}

// Whatever a damaged file holds, Open answers with a description or a
// presentation, and never crashes.
TEST(PresentationReaderTest, DamagedPackagesNeverCrash) {
    fixtures::TempFolder folder;
    const auto path = folder.File("damaged.pptx");
    for (Writer write : {&fixtures::WritePptx, &fixtures::WriteOdp}) {
        write(path, fixtures::NumberedSlides(3));
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Tries two kinds of damage at every 37th byte: the file cut off there, starting with an
        // empty one, and the whole file with that byte changed. The step keeps the number of reads
        // bearable while still reaching headers, data and directory of the zip.
        for (std::size_t at = 0; at < bytes.size(); at += 37) {
            std::string cut = bytes.substr(0, at);
            fixtures::WriteBytes(path, cut);
            EXPECT_NO_FATAL_FAILURE(OpenFailure(path.string()));
            std::string flipped = bytes;
            // XOR with a value other than zero changes the byte whatever it was, so no round tests
            // an undamaged file by chance.
            flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
            fixtures::WriteBytes(path, flipped);
            // The result is not compared, because some changed bytes leave a file that still
            // opens. An exception other than AutomationError would get past OpenFailure and fail
            // the test.
            EXPECT_NO_FATAL_FAILURE(OpenFailure(path.string()));
        }
    }
}

// Nests 100000 spans around a single "x" and, beside them, 10000 groups. A reader that recursed
// without a limit could run out of stack on either.
TEST(PresentationReaderTest, DeepNestingIsCut) {
    fixtures::TempFolder folder;
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<text:span>";
    }
    deep += "x";
    for (int i = 0; i < 100000; ++i) {
        deep += "</text:span>";
    }
    std::string groups;
    for (int i = 0; i < 10000; ++i) {
        groups += "<draw:g>";
    }
    for (int i = 0; i < 10000; ++i) {
        groups += "</draw:g>";
    }
    const std::string content =
        "<office:document-content xmlns:office=\"o\" xmlns:draw=\"d\" xmlns:text=\"t\" "
        "xmlns:presentation=\"p\"><office:body><office:presentation><draw:page>"
        "<draw:frame presentation:class=\"title\"><draw:text-box><text:p>" +
        deep + "</text:p></draw:text-box></draw:frame>" + groups +
        "</draw:page></office:presentation></office:body></office:document-content>";
    const auto path = folder.File("deep.odp");
    fixtures::WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.presentation"},
                              {"content.xml", content}});
    const auto deck = PresentationReader::Read(path.string());
    ASSERT_EQ(deck->slides->size(), 1u);
    // The empty string, as opposed to "(none)", shows that the title shape itself survived and
    // only its too deeply nested text was lost.
    EXPECT_EQ(TitleOf((*deck->slides)[0]), "") << "text past the depth limit is dropped";
}

// ---- OpenDocument white space ----

TEST(PresentationReaderTest, OpenDocumentWhiteSpaceRules) {
    struct Case {
        const char* name;
        const char* paragraphs;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"markup runs collapse", "<text:p>a \n\t  b</text:p>", "a b"},
        {"leading markup space goes, trailing stays", "<text:p>  a b  </text:p>", "a b "},
        {"text:s with a count", "<text:p>a<text:s text:c=\"3\"/>b</text:p>", "a   b"},
        {"space before text:s", "<text:p>a <text:s/>b</text:p>", "a  b"},
        {"spans keep the space between them",
         "<text:p><text:span>a</text:span> <text:span>b</text:span></text:p>", "a b"},
        {"tab and line break", "<text:p>a<text:tab/>b<text:line-break/>c</text:p>", "a\tb\vc"},
        {"headings and nested lists",
         "<text:h>H</text:h><text:list><text:list-item><text:p>1</text:p><text:list>"
         "<text:list-item><text:p>1.1</text:p></text:list-item></text:list></text:list-item>"
         "</text:list>",
         "H\r1\r1.1"},
        {"fields show their value", "<text:p>Page <text:page-number>4</text:page-number></text:p>",
         "Page 4"},
        {"footnotes are not the text",
         "<text:p>a<text:note><text:note-body><text:p>x</text:p></text:note-body></text:note>"
         "</text:p>",
         "a"},
    };
    fixtures::TempFolder folder;
    const auto path = folder.File("space.odp");
    for (const Case& c : cases) {
        const std::string content =
            std::string(
                "<office:document-content xmlns:office=\"o\" xmlns:draw=\"d\" "
                "xmlns:text=\"t\" xmlns:presentation=\"p\"><office:body>"
                "<office:presentation><draw:page><draw:frame presentation:class=\"title\">"
                "<draw:text-box>") +
            c.paragraphs +
            "</draw:text-box></draw:frame></draw:page></office:presentation></office:body>"
            "</office:document-content>";
        // The package has no mimetype entry, so these cases also rely on the reader recognising an
        // OpenDocument presentation by content.xml alone.
        fixtures::WriteZip(path, {{"content.xml", content}});
        const auto deck = PresentationReader::Read(path.string());
        ASSERT_EQ(deck->slides->size(), 1u) << c.name;
        EXPECT_EQ(TitleOf((*deck->slides)[0]), c.text) << c.name;
    }
}

// ---- Part names ----

TEST(PresentationReaderTest, RelationshipTargetsResolveInsideThePackage) {
    struct Case {
        const char* source;
        const char* target;
        const char* part;
    };
    const std::vector<Case> cases = {
        {"ppt/presentation.xml", "slides/slide1.xml", "ppt/slides/slide1.xml"},
        {"ppt/slides/slide1.xml", "../notesSlides/notesSlide1.xml",
         "ppt/notesSlides/notesSlide1.xml"},
        {"", "ppt/presentation.xml", "ppt/presentation.xml"},
        {"ppt/slides/slide1.xml", "/ppt/media/a.png", "ppt/media/a.png"},
        {"ppt/slides/slide1.xml", "./x/../y.xml", "ppt/slides/y.xml"},
        {"ppt/slides/slide1.xml", "../../../etc/passwd", ""},
        {"", "../x.xml", ""},
        {"ppt/a.xml", "C:\\x.xml", ""},
        {"ppt/a.xml", "http://example.com/x", ""},
        {"ppt/a.xml", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slideshow::ResolvePartName(c.source, c.target), c.part)
            << c.source << " + " << c.target;
    }
    EXPECT_EQ(slideshow::RelationshipsPartOf("ppt/slides/slide3.xml"),
              "ppt/slides/_rels/slide3.xml.rels");
    // The empty source stands for the package itself, whose relationships lie in "_rels/.rels" at
    // the root.
    EXPECT_EQ(slideshow::RelationshipsPartOf(""), "_rels/.rels");
}

}  // namespace
