/*
 * Tests which peers the link lets in: a loopback peer or one on the stored list is accepted at
 * once, and for another address the user is asked. The question is put from inside the loop while
 * the peer is held, so a test queues the answer and sets duringQuestion before it polls. That hook
 * runs while the question is open and may run the loop again, connect more clients or destroy the
 * link. After the poll the tests look at the questions asked, the bytes received, the current
 * client and the stored list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/LinkTestOwner.h"
#include "link/LoopbackClient.h"

namespace {

constexpr const char* kSection = "Options";
constexpr const char* kAllowed = "AllowedPeers";

// On one machine every peer is a loopback address; the tests pretend that
// only 127.0.0.1 is, so that 127.0.0.2 and 127.0.0.3 stand for handhelds
// on the network.
class PeerCheckFixture {
public:
    PeerCheckFixture() {
        owner.Listen();
        owner.listen->Peers().SetLoopbackTest([](std::uint32_t a) { return a == 0x7F000001; });
    }

    // Connects from the address and waits until the link has accepted it
    // (or, for a peer it holds or refuses, until it has seen it).
    std::unique_ptr<LoopbackClient> ConnectFrom(const std::string& from) {
        // Both values are taken before the connect, so that whichever changes first, a new client
        // or a new question, ends the wait below.
        const std::size_t questions = owner.host.questions.size();
        CLinkSocket* before = owner.Client();
        auto client = std::make_unique<LoopbackClient>(owner.Port(), from);
        EXPECT_TRUE(client->Connected()) << from;
        owner.PollUntil(
            [&] { return owner.Client() != before || owner.host.questions.size() != questions; });
        return client;
    }

    // The stored list is exactly `expected` (null: no value at all).
    void ExpectStored(const char* expected) const {
        const auto& values = owner.settings.Values();
        const auto stored = values.find({kSection, kAllowed});
        if (expected == nullptr) {
            // A missing value and an empty string are different results; null demands that nothing
            // was written.
            EXPECT_EQ(stored, values.end());
        } else {
            ASSERT_NE(stored, values.end());
            EXPECT_EQ(std::get<std::string>(stored->second), expected);
        }
    }

    LinkTestOwner owner;
};

struct PeerCase {
    const char* name;
    const char* from;
    const char* allowedBefore;  // null: no value
    // Queued even when no question is expected; asked tells whether it gets used.
    bool answer;
    bool asked;
    bool accepted;
    const char* allowedAfter;  // null: no value
};

// GoogleTest finds this by argument type and prints the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is a plain class beside the GoogleTest base, so suites with different parameter
// types can share it.
class PeerCheckTest : public ::testing::TestWithParam<PeerCase>, public PeerCheckFixture {};

TEST_P(PeerCheckTest, ANewPeerReplacesTheCurrentConnectionOnlyWhenAllowed) {
    const PeerCase& c = GetParam();
    if (c.allowedBefore != nullptr) {
        owner.settings.WriteProfileString(kSection, kAllowed, c.allowedBefore);
    }
    auto current = ConnectFrom("127.0.0.1");
    ASSERT_NE(owner.Client(), nullptr);
    ASSERT_TRUE(current->Send("A"));
    ASSERT_TRUE(owner.PollUntil([&] { return owner.Received() == "A"; }));

    owner.host.QueueYesNo(c.answer);
    std::string receivedDuringQuestion;
    std::unique_ptr<LoopbackClient> peer;
    owner.host.duringQuestion = [&] {
        // The held connection's byte is not read while the user decides.
        peer->Send("B");
        // The loop runs on while the question is open. A link that read the held connection would
        // add "B" to the received bytes here.
        for (int i = 0; i < 10; ++i) {
            owner.loop.PollIo(5);
        }
        receivedDuringQuestion = owner.Received();
    };
    // ConnectFrom will not do here: it polls before it returns, so the hook would run while peer
    // is still null. The kernel completes the connect on its own, and the link first sees the peer
    // in the poll below.
    peer = std::make_unique<LoopbackClient>(owner.Port(), c.from);
    CLinkSocket* currentLink = owner.Client();
    owner.PollUntil([&] { return owner.Client() != currentLink || !owner.host.questions.empty(); });
    // When a question was asked the hook has sent the "B" already, so it goes out exactly once
    // either way.
    if (!c.asked) {
        peer->Send("B");
    }

    if (c.asked) {
        ASSERT_EQ(owner.host.questions.size(), 1u);
        EXPECT_EQ(owner.host.questions[0],
                  std::string("Allow the handheld at ") + c.from + " to connect?");
        EXPECT_EQ(receivedDuringQuestion, "A");
    } else {
        EXPECT_TRUE(owner.host.questions.empty());
    }
    if (c.accepted) {
        EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "AB"; }));
        EXPECT_TRUE(current->ClosedByPeer());
    } else {
        // A refusal closes the new peer and leaves the current connection usable; "AC" also shows
        // that the refused peer's "B" was not read.
        EXPECT_TRUE(peer->ClosedByPeer());
        ASSERT_TRUE(current->Send("C"));
        EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "AC"; }));
    }
    ExpectStored(c.allowedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, PeerCheckTest,
    ::testing::Values(
        PeerCase{"Loopback", "127.0.0.1", nullptr, false, false, true, nullptr},
        PeerCase{"UnknownAnsweredYes", "127.0.0.2", nullptr, true, true, true, "127.0.0.2"},
        PeerCase{"UnknownAnsweredNo", "127.0.0.2", nullptr, false, true, false, nullptr},
        PeerCase{"UnknownAddedToTheList", "127.0.0.2", "10.1.2.3", true, true, true,
                 "10.1.2.3 127.0.0.2"},
        PeerCase{"AllowedBefore", "127.0.0.2", "10.1.2.3 127.0.0.2", false, false, true,
                 "10.1.2.3 127.0.0.2"},
        PeerCase{"SimilarAddressIsNotAllowed", "127.0.0.2", "127.0.0.22", false, true, false,
                 "127.0.0.22"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ResetCase {
    const char* name;
    const char* from;
    // The list must also be the same afterwards.
    const char* allowedBefore;  // null: no value
};

void PrintTo(const ResetCase& c, std::ostream* os) {
    *os << c.name;
}

class ResetBeforeAcceptTest : public ::testing::TestWithParam<ResetCase>,
                              public PeerCheckFixture {};

// A connection reset while it waits to be accepted has no address to read:
// it is closed unasked, whatever the list holds, and the handheld stays.
TEST_P(ResetBeforeAcceptTest, IsClosedUnaskedAndTheCurrentConnectionStays) {
    const ResetCase& c = GetParam();
    if (c.allowedBefore != nullptr) {
        owner.settings.WriteProfileString(kSection, kAllowed, c.allowedBefore);
    }
    auto current = ConnectFrom("127.0.0.1");
    CLinkSocket* currentLink = owner.Client();
    ASSERT_NE(currentLink, nullptr);

    // The loop does not run between this connect and the reset, so the link cannot accept the
    // connection while it is still whole.
    LoopbackClient peer(owner.Port(), c.from);
    ASSERT_TRUE(peer.Connected());
    peer.Reset();  // the connection sits in the queue, already reset
    // Nothing is expected to change, so there is no condition to wait for; a fixed number of
    // rounds gives the link time to take the connection and drop it.
    for (int i = 0; i < 20; ++i) {
        owner.loop.PollIo(5);
    }

    EXPECT_TRUE(owner.host.questions.empty())
        << (owner.host.questions.empty() ? "" : owner.host.questions[0]);
    EXPECT_EQ(owner.Client(), currentLink);
    ASSERT_TRUE(current->Send("C"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "C"; }));
    ExpectStored(c.allowedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, ResetBeforeAcceptTest,
    ::testing::Values(ResetCase{"Unknown", "127.0.0.2", nullptr},
                      ResetCase{"Loopback", "127.0.0.1", nullptr},
                      ResetCase{"UnspecifiedInTheList", "127.0.0.2", "0.0.0.0"},
                      ResetCase{"UnspecifiedAmongOthers", "127.0.0.2", "10.1.2.3 0.0.0.0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A Yes that comes after the peer has gone changes nothing: no connection
// replaced, nothing remembered.
class VanishedPeerTest : public ::testing::TestWithParam<bool>, public PeerCheckFixture {};

TEST_P(VanishedPeerTest, AYesForAPeerThatHasGoneKeepsTheCurrentConnection) {
    const bool reset = GetParam();
    auto current = ConnectFrom("127.0.0.1");
    CLinkSocket* currentLink = owner.Client();
    ASSERT_NE(currentLink, nullptr);
    std::unique_ptr<LoopbackClient> peer;
    owner.host.QueueYesNo(true);
    owner.host.duringQuestion = [&] {
        // The byte lies ahead of the close, so a check for a vanished peer cannot rely on the next
        // read giving the end of the stream.
        peer->Send("B");
        if (reset) {
            peer->Reset();
        } else {
            peer->Close();
        }
        // Time for the close to reach the held connection.
        for (int i = 0; i < 10; ++i) {
            owner.loop.PollIo(5);
        }
    };
    peer = std::make_unique<LoopbackClient>(owner.Port(), "127.0.0.2");
    // The hook and the answer both happen inside this poll, so the Yes has taken effect, or not,
    // once it returns.
    ASSERT_TRUE(owner.PollUntil([&] { return !owner.host.questions.empty(); }));

    EXPECT_EQ(owner.host.questions.size(), 1u);
    EXPECT_EQ(owner.Client(), currentLink);
    // Here the wait is meant to run out: 50 ms without a close show that the connection was kept.
    EXPECT_FALSE(current->ClosedByPeer(50));
    ASSERT_TRUE(current->Send("C"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "C"; }));
    ExpectStored(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Peers, VanishedPeerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reset" : "Closed"; });

class PeerQuestionTest : public ::testing::Test, public PeerCheckFixture {};

TEST_F(PeerQuestionTest, ASecondUnknownPeerWhileTheQuestionIsOpenIsClosedAtOnce) {
    std::unique_ptr<LoopbackClient> other;
    bool otherClosed = false;
    // One answer for two unknown peers: the second must be turned away without a question of its
    // own.
    owner.host.QueueYesNo(true);
    owner.host.duringQuestion = [&] {
        other = std::make_unique<LoopbackClient>(owner.Port(), "127.0.0.3");
        for (int i = 0; i < 50 && !otherClosed; ++i) {
            owner.loop.PollIo(5);
            // A timeout of 0 only looks, so the time goes to the loop, which has to run for the
            // link to close the connection.
            otherClosed = other->ClosedByPeer(0);
        }
    };
    auto peer = ConnectFrom("127.0.0.2");
    EXPECT_TRUE(otherClosed);
    EXPECT_EQ(owner.host.questions.size(), 1u);
    ASSERT_TRUE(peer->Send("B"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "B"; }));
}

TEST_F(PeerQuestionTest, AnAllowedPeerDuringTheQuestionIsServedAndThenReplacedOnYes) {
    std::unique_ptr<LoopbackClient> local;
    owner.host.QueueYesNo(true);
    owner.host.duringQuestion = [&] {
        // This runs the loop inside the question. The local peer needs no question, so it becomes
        // the current client while the other is still held.
        local = ConnectFrom("127.0.0.1");
        local->Send("L");
        owner.PollUntil([&] { return owner.Received() == "L"; });
    };
    auto peer = ConnectFrom("127.0.0.2");
    // The outer ConnectFrom returns after the question has been answered, so the local client was
    // served before it was replaced.
    EXPECT_EQ(owner.Received(), "L");
    EXPECT_TRUE(local->ClosedByPeer()) << "the answered connection proceeds as newly accepted";
    ASSERT_TRUE(peer->Send("B"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "LB"; }));
}

TEST_F(PeerQuestionTest, AnAllowedPeerThatReconnectsReplacesItsOldConnection) {
    owner.settings.WriteProfileString(kSection, kAllowed, "127.0.0.2");
    auto before = ConnectFrom("127.0.0.2");
    CLinkSocket* old = owner.Client();
    ASSERT_NE(old, nullptr);
    auto after = ConnectFrom("127.0.0.2");
    EXPECT_NE(owner.Client(), old);
    EXPECT_TRUE(before->ClosedByPeer());
    EXPECT_TRUE(owner.host.questions.empty());
}

TEST_F(PeerQuestionTest, TheLinkClosedWhileTheQuestionIsOpen) {
    owner.host.QueueYesNo(true);
    // The link is destroyed while its own question is still open further up the call stack, so it
    // must not go on to accept the held peer when the Yes comes back.
    owner.host.duringQuestion = [&] { owner.listen.reset(); };
    auto peer = ConnectFrom("127.0.0.2");
    EXPECT_EQ(owner.listen, nullptr);
    EXPECT_TRUE(peer->ClosedByPeer());
    // Neither the listening socket nor the held connection may stay in the loop.
    EXPECT_EQ(owner.loop.WatchCount(), 0);
}

}  // namespace
