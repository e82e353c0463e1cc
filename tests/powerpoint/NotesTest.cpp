#include "powerpoint/PageFixture.h"

namespace {

// Notes of n characters that show where each piece starts: '0' to '9' by
// hundreds, so a wrong offset shows in the first byte of a piece.
std::string Numbered(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += static_cast<char>('0' + (i / 100) % 10);
    }
    return text;
}

const std::string k1200 = Numbered(1200);
const std::string k500 = Numbered(500);

struct NotesCase {
    const char* name;
    std::vector<std::string> notes;  // the text shapes of slide 1's notes page
    bool hasNotesPage;
    const char* codes;              // handheld bytes during the show
    std::vector<std::string> sent;  // the notes frames, in order
};

const NotesCase kNotesCases[] = {
    {"ThreePiecesThenNothing",
     {k1200},
     true,
     "TUUU",
     {k1200.substr(0, 500), k1200.substr(500, 500), k1200.substr(1000)}},
    {"NotesAgainRestarts",
     {k1200},
     true,
     "TUT",
     {k1200.substr(0, 500), k1200.substr(500, 500), k1200.substr(0, 500)}},
    {"UAloneReadsFromTheStart", {k1200}, true, "U", {k1200.substr(0, 500)}},
    {"ExactlyOnePiece", {k500}, true, "TU", {k500}},
    {"Empty", {}, true, "TU", {}},
    {"EmptyShape", {""}, true, "T", {}},
    {"NoNotesPage", {}, false, "T", {}},
    {"ShapesJoinedInOrder",
     {"First part. ", "Second", " part."},
     true,
     "T",
     {"First part. Second part."}},
    {"LineEndsBecomeLineFeeds", {"One\rTwo\vThree\r"}, true, "T", {"One\nTwo\nThree\n"}},
    // U+2603 has no place in the code page: one '?' byte, so the first piece
    // ends with it and the second starts after it.
    {"OutsideCodePageCountsOneByte",
     {std::string(499, 'a') + "\xE2\x98\x83" + "bc"},
     true,
     "TU",
     {std::string(499, 'a') + "?", "bc"}},
    {"Windows1252Letters", {"Caf\xC3\xA9 \xE2\x82\xAC"}, true, "T", {"Caf\xE9 \x80"}},
    // Pausing changes the state, not the slide: the offset stays.
    {"PauseKeepsThePlace", {k1200}, true, "TWRU", {k1200.substr(0, 500), k1200.substr(500, 500)}},
    // A new slide clears the handheld's notes; the next U reads the new ones.
    {"NewSlideClearsAndRestarts",
     {k1200},
     true,
     "TUNU",
     {k1200.substr(0, 500), k1200.substr(500, 500), "", "Notes 2"}},
};

void PrintTo(const NotesCase& c, std::ostream* os) {
    *os << c.name;
}

class NotesTest : public PageFixture, public ::testing::WithParamInterface<NotesCase> {};

TEST_P(NotesTest, PiecesSent) {
    const NotesCase& c = GetParam();
    std::vector<fixtures::SlideSpec> slides = fixtures::NumberedSlides(3);
    slides[0].notes = c.notes;
    slides[0].hasNotesPage = c.hasNotesPage;
    StartShow(slides);
    Bytes(c.codes);
    EXPECT_EQ(NotesSent(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Slide1, NotesTest, ::testing::ValuesIn(kNotesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFixture, NotesWithoutAShowSendNothing) {
    OpenFile(Presentation(fixtures::NumberedSlides(2)));
    ClearRecords();
    Bytes("TU");
    EXPECT_TRUE(owner.frames.empty());
    EXPECT_EQ(journal->Calls().size(), 4u) << "the windows count, twice";
}

}  // namespace
