// Peers that fail while an error box is open (they reset, or never read)
// never stack more boxes, nor more nested loops: one box is open at a time
// and the title counts the errors that came meanwhile.
#include <memory>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "link/CLinkSocket.h"

namespace {

const std::string kLongText(500, 's');

TEST_F(LinkTest, ErrorBoxesOfFailingPeersNeverStack) {
    constexpr int kResetting = 2500;
    constexpr int kSilent = 60;
    OpenWithPages();
    // Thousands of frames go into the kernel's buffers of each silent peer
    // before its output waits; none of them is looked at here.
    dlg->recordWrites = false;
    Show(2);
    ConnectNet();
    std::vector<std::unique_ptr<LoopbackClient>> silent;
    // A handheld that reads nothing: frames are made until its output
    // waits, then the write bound runs out.
    const auto neverReads = [&] {
        silent.push_back(Handheld("127.0.0.1", 4096));
        for (int i = 0; i < 100000 && Client() != nullptr && Client()->WaitingBytes() == 0; ++i) {
            dlg->SendStatusText(kLongText);
        }
        loop.Advance(CLinkSocket::kMaxWriteWaitMs);
    };
    std::string titleInBox;
    duringBox = [&] {
        duringBox = nullptr;
        for (int i = 0; i < kResetting; ++i) {
            Handheld()->Reset();
            loop.PollIo(0);
        }
        for (int i = 0; i < kSilent; ++i) {
            neverReads();
        }
        titleInBox = dlg->GetWindowText();
    };
    neverReads();

    EXPECT_EQ(host.mostOpenBoxes, 1u) << "boxes opened inside a box";
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(loop.NestedLoopCount(), 0);
    EXPECT_NE(titleInBox.find(" more error"), std::string::npos) << titleInBox;
    EXPECT_NE(dlg->GetWindowText().find(" more error"), std::string::npos)
        << "the count stays until the next box";

    // A box after that one is a box again, and the count starts anew.
    neverReads();
    EXPECT_EQ(host.messageBoxes.size(), 2u);
    EXPECT_EQ(dlg->GetWindowText().find(" more error"), std::string::npos) << dlg->GetWindowText();
}

}  // namespace
