// Whatever the handheld sends, in whatever bursts, and however its
// connections end, the main window with its real pages carries on and keeps
// listening. The bursts are random but seeded, so a failure repeats.
#include <random>

#include "LinkFixture.h"
#include "handheld/WorkedExample.h"
#include "link/CListenSocket.h"
#include "pages/CControlPage.h"
#include "ui/Button.h"

namespace {

class BurstTest : public LinkTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(BurstTest, AnyBytesAndAnyDropLeaveTheLinkListening) {
    for (int i = 0; i < CRemoteDlg::kPageCount; ++i) {
        StoreInt("ActiveApp" + std::to_string(i), 1);
    }
    Open();
    ConnectNet();
    ASSERT_NE(dlg->ListenSocket(), nullptr);

    std::mt19937 random(GetParam());
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    std::vector<std::unique_ptr<LoopbackClient>> handhelds;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (handhelds.empty() || chance(20)) {
            handhelds.push_back(std::make_unique<LoopbackClient>(port));
        }
        std::string burst(std::uniform_int_distribution<int>(1, 600)(random), '\0');
        for (char& byte : burst) {
            // Every value, with the bytes that mean something more likely.
            static const char kMeaningful[] = {'\0', 'X', 'S', 'N', 'P', 'T', 'U', 'E', '+', '-'};
            byte = chance(10) ? kMeaningful[random() % sizeof kMeaningful]
                              : static_cast<char>(random() % 256);
        }
        handhelds.back()->Send(burst);
        for (int poll = 0; poll < 3; ++poll) {
            loop.PollIo(1);
        }
        if (chance(30)) {
            loop.Advance(CRemoteDlg::kPollPeriodMs);
        }
        if (chance(20)) {
            Tabs().SelectFromUser(static_cast<int>(random() % 4));
        }
        if (chance(25)) {
            chance(50) ? handhelds.back()->Reset() : handhelds.back()->Close();
            handhelds.pop_back();
        }
        ASSERT_NE(dlg->ListenSocket(), nullptr);
    }

    // A handheld that comes now is served as ever.
    handhelds.clear();
    Show(2);
    host.messageBoxes.clear();
    auto last = Handheld();
    ASSERT_TRUE(last->Send(std::string(1, '\0')));
    const std::vector<std::uint8_t> expected =
        handheld_test::Joined(handheld_test::kITunesFullState);
    std::string got;
    for (int round = 0; round < 300 && got.size() < expected.size(); ++round) {
        loop.PollIo(5);
        got += last->Receive(expected.size() - got.size(), 0);
    }
    EXPECT_EQ(DecodeFrames(got), DecodeFrames(expected));
    EXPECT_TRUE(host.messageBoxes.empty());

    dlg->Item<ui::Button>(ui::IDOK)->Click();
    EXPECT_EQ(dlg->ListenSocket(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BurstTest, ::testing::Values(1u, 2u, 3u, 20261222u));

}  // namespace
