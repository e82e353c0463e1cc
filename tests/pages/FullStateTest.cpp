/*
 * Pins the exact bytes a new page sends when asked for its full state, for the iTunes, media
 * player and PowerPoint pages. Each case builds its page through a factory, requests the state
 * without creating a window or polling, and compares the recorded frames with hex text in order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "itunes/CITunesPage.h"
#include "mediaplayer/CMediaPlayerPage.h"
#include "pages/FakePageOwner.h"
#include "pages/FrameText.h"
#include "powerpoint/CPowerPointPage.h"

namespace {

// A page's full state before its first poll, byte for byte.
struct FullStateCase {
    const char* name;
    friend void PrintTo(const FullStateCase& c, std::ostream* os) { *os << c.name; }
    std::function<std::unique_ptr<CControlPage>(FakePageOwner&)> make;
    std::vector<const char*> frames;
};

template <class Page>
std::unique_ptr<CControlPage> Make(FakePageOwner& owner) {
    // Gives the different page classes one factory signature that fits the table.
    return std::make_unique<Page>(&owner, &owner.mainWindow);
}

// Word 0, "No connection" and no notes, the same on every page.
constexpr const char* kWordZero = "5A 45 42 00 00 04 00 00 00 00";
// Three bytes "ZEB", the type 01, then the length 00 0E: 13 characters and the closing zero make
// 14.
constexpr const char* kNoConnection = "5A 45 42 01 00 0E 4E 6F 20 63 6F 6E 6E 65 63 74 69 6F 6E 00";
constexpr const char* kNoNotes = "5A 45 42 02 00 01 00";

// The player pages share their capabilities and key map; PowerPoint differs in both, while the
// last three frames are common.
const FullStateCase kCases[] = {
    {"iTunes",
     Make<CITunesPage>,
     {"5A 45 42 03 00 04 00 00 07 FF", "5A 45 42 04 00 0C 2B 2D 46 4C 53 2B 2D 53 53 46 4C 00",
      kWordZero, kNoConnection, kNoNotes}},
    {"MediaPlayer",
     Make<CMediaPlayerPage>,
     {"5A 45 42 03 00 04 00 00 07 FF", "5A 45 42 04 00 0C 2B 2D 46 4C 53 2B 2D 53 53 46 4C 00",
      kWordZero, kNoConnection, kNoNotes}},
    {"PowerPoint",
     Make<CPowerPointPage>,
     {"5A 45 42 03 00 04 00 00 19 FF", "5A 45 42 04 00 0C 00 00 50 4E 53 50 4E 53 53 50 4E 00",
      kWordZero, kNoConnection, kNoNotes}},
};

class FullStateTest : public testing::TestWithParam<FullStateCase> {};

TEST_P(FullStateTest, BeforeTheFirstPollMatchesTheWireExample) {
    FakePageOwner owner;
    auto page = GetParam().make(owner);

    page->SendFullState();

    // Stops on a wrong number of frames, since the loop indexes the expected ones by the same
    // position.
    ASSERT_EQ(owner.frames.size(), GetParam().frames.size());
    for (std::size_t i = 0; i < owner.frames.size(); ++i) {
        EXPECT_EQ(owner.frames[i], HexBytes(GetParam().frames[i])) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, FullStateTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
