/*
 * Checks how a page's twelve-byte key map travels between the page and the "Options" section of
 * its owner's settings. One parameterized suite loads stored values of different lengths into a
 * scripted page and saves the map again. The other builds the three application pages and checks
 * which value name each of them reads and writes. The tables spell the maps as hex text, which
 * HexBytes turns into the bytes that are compared. Each test builds its own owner and then a page
 * on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "itunes/CITunesPage.h"
#include "mediaplayer/CMediaPlayerPage.h"
#include "pages/FakePageOwner.h"
#include "pages/FrameText.h"
#include "pages/ScriptedPage.h"
#include "powerpoint/CPowerPointPage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes MapBytes(const CControlPage& page) {
    return Bytes(page.GetKeyMap().begin(), page.GetKeyMap().end());
}

// A nullopt from here compares unequal to every byte vector, so a value that was not saved fails
// the tests' comparisons.
std::optional<Bytes> Stored(FakePageOwner& owner, const std::string& name) {
    return owner.settings.GetProfileBinary("Options", name);
}

// ---- Loading values of any length, saving exactly twelve bytes ----

struct LoadCase {
    const char* name;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
    // nullopt makes the test skip the write altogether, which is a different case from a stored
    // value without bytes.
    std::optional<const char*> stored;
    // Expected twice: as the page's map after loading and as the stored value after saving.
    const char* map;
};

// The scripted page's built-in map is 2B 2D 46 4C 53 2B 2D 53 53 46 4C 00.
const LoadCase kLoadCases[] = {
    {"NothingStoredKeepsTheBuiltInMap", std::nullopt, "2B 2D 46 4C 53 2B 2D 53 53 46 4C 00"},
    {"EmptyValueKeepsTheBuiltInMap", "", "2B 2D 46 4C 53 2B 2D 53 53 46 4C 00"},
    {"FiveBytesChangeKeysZeroToFour", "45 45 45 45 45", "45 45 45 45 45 2B 2D 53 53 46 4C 00"},
    {"TwelveBytesChangeEveryKey", "53 4E 50 46 4C 45 2B 2D 00 4E 50 46",
     "53 4E 50 46 4C 45 2B 2D 00 4E 50 46"},
    {"TwentyBytesChangeEveryKeyAndTheRestIsIgnored",
     "4E 4E 4E 4E 4E 4E 4E 4E 4E 4E 4E 50 45 45 45 45 45 45 45 45",
     "4E 4E 4E 4E 4E 4E 4E 4E 4E 4E 4E 50"},
    {"StoredCodesAreNotCheckedAgainstTheActions", "57 58 7F",
     "57 58 7F 4C 53 2B 2D 53 53 46 4C 00"},
};

class KeyMapLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(KeyMapLoadTest, CopiesWhatIsStoredUpToTwelveBytesAndSavesTwelve) {
    const LoadCase& c = GetParam();
    FakePageOwner owner;
    ScriptedPage page(owner);
    if (c.stored) {
        owner.settings.WriteProfileBinary("Options", "Scripted", HexBytes(*c.stored));
    }

    // Stored bytes lie over the built-in map from key 0 on. With five bytes of 45, keys 0 to 4
    // change and key 5 keeps its 2B.
    page.LoadKeyMap();
    EXPECT_EQ(MapBytes(page), HexBytes(c.map));

    // Saving replaces the value just loaded, whatever its length: five stored bytes grow to
    // twelve, twenty shrink to twelve.
    page.SaveKeyMap();
    EXPECT_EQ(Stored(owner, "Scripted"), HexBytes(c.map));
}

INSTANTIATE_TEST_SUITE_P(Values, KeyMapLoadTest, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Each page under its own short name ----

struct PageCase {
    const char* name;
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
    std::function<std::unique_ptr<CControlPage>(FakePageOwner&)> make;
    const char* shortName;
    const char* builtIn;
};

// Gives the page constructors one signature that fits PageCase::make. The page gets pointers to
// the owner and its window, so the owner has to outlive it; the tests declare it first.
template <class Page>
std::unique_ptr<CControlPage> Make(FakePageOwner& owner) {
    return std::make_unique<Page>(&owner, &owner.mainWindow);
}

const PageCase kPageCases[] = {
    {"PowerPoint", Make<CPowerPointPage>, "PPT", "00 00 50 4E 53 50 4E 53 53 50 4E 00"},
    {"MediaPlayer", Make<CMediaPlayerPage>, "WMP", "2B 2D 46 4C 53 2B 2D 53 53 46 4C 00"},
    {"iTunes", Make<CITunesPage>, "iTunes", "2B 2D 46 4C 53 2B 2D 53 53 46 4C 00"},
};

class KeyMapPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(KeyMapPageTest, NeverEditedMapIsSavedUnchanged) {
    FakePageOwner owner;
    auto page = GetParam().make(owner);

    // No load comes before this, so the saved bytes can only be those the page was constructed
    // with.
    page->SaveKeyMap();

    EXPECT_EQ(Stored(owner, GetParam().shortName), HexBytes(GetParam().builtIn));
    // A single value in the store shows that nothing was written under a second name.
    EXPECT_EQ(owner.settings.Values().size(), 1u);
}

TEST_P(KeyMapPageTest, LoadsFromItsOwnValueOnly) {
    FakePageOwner owner;
    // Values of the other pages are there too and must not be picked up.
    for (const char* other : {"PPT", "WMP", "iTunes"}) {
        owner.settings.WriteProfileBinary("Options", other, HexBytes("45 45 45 45"));
    }
    // Replaces the 45s that the loop also wrote under this page's own name. A page reading another
    // value would end up with 45 as its first key.
    owner.settings.WriteProfileBinary("Options", GetParam().shortName, HexBytes("4E 50"));
    auto page = GetParam().make(owner);

    page->LoadKeyMap();

    Bytes expected = HexBytes(GetParam().builtIn);
    // 4E and 50 are the codes of 'N' and 'P'. Only two bytes are stored, so the keys after them
    // keep their built-in codes.
    expected[0] = 'N';
    expected[1] = 'P';
    EXPECT_EQ(MapBytes(*page), expected);
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyMapPageTest, testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
