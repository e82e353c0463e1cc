// Slide previews on the web link, from a phone on a loopback socket: the
// width it tells, which phone gets them, and how they share the output with
// the frames.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "link/INetLinkOwner.h"
#include "link/WebConnection.h"
#include "link/WebCrypto.h"
#include "link/WebLink.h"
#include "resources/ResourceIds.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/MemorySettingsStore.h"
#include "ui/PreviewSource.h"
#include "ui/RecordingHost.h"
#include "web/PhoneClient.h"

namespace {

using Which = ui::PreviewSource::Which;

TEST(WebLinkWidth, WhatAPhonesMessageTells) {
    // A number is rounded (1170.6 gives 1171) and brought into the allowed range, even one far
    // beyond an int such as 1e300. A px that is text or missing, another type, JSON that isn't an
    // object, and cut-off or empty text tell no width.
    const struct {
        const char* text;
        std::optional<int> width;
    } cases[] = {
        {R"({"type":"width","px":390})", 390},
        {R"({"type":"width","px":1170.6})", 1171},
        {R"({"px":780,"type":"width"})", 780},
        {R"({"type":"width","px":1e300})", ui::PreviewSource::kMaxWidth},
        {R"({"type":"width","px":-20})", ui::PreviewSource::kMinWidth},
        {R"({"type":"width","px":0})", ui::PreviewSource::kMinWidth},
        {R"({"type":"width","px":"390"})", std::nullopt},
        {R"({"type":"width"})", std::nullopt},
        {R"({"type":"height","px":390})", std::nullopt},
        {R"({"type":7,"px":390})", std::nullopt},
        {R"([390])", std::nullopt},
        {R"({"type":"width","px":390)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebLink::WidthOf(c.text), c.width) << c.text;
    }
}

// The slide show's side, with a side door: the test hands the previews out.
class FakePreviews : public ui::PreviewSource {
public:
    // Records every call, so the length of widths shows how often the link asked, not just the
    // last width. A new sink replaces the former one.
    void Watch(int width, Sink sink) override {
        widths.push_back(width);
        m_sink = std::move(sink);
    }
    void StopWatching() override {
        ++stops;
        m_sink = nullptr;
    }
    bool Watched() const { return m_sink != nullptr; }
    // Empty data makes a preview without a picture: no MIME type and no bytes. When nobody
    // watches, the preview is dropped.
    void Give(Which which, int slide, const std::string& data) {
        Preview preview{which, slide, data.empty() ? "" : "image/jpeg",
                        std::vector<std::uint8_t>(data.begin(), data.end())};
        if (m_sink) {
            m_sink(preview);
        }
    }

    std::vector<int> widths;
    int stops = 0;

private:
    Sink m_sink;
};

class PreviewOwner : public INetLinkOwner {
public:
    void OnNetByte(std::uint8_t byte) override { bytes.push_back(byte); }
    void ReportNetReadError(int error) override { errors.push_back(error); }
    void ReportNetWriteError(int error) override { errors.push_back(error); }
    ui::PreviewSource* Previews() override { return &previews; }
    ui::Desktop& LinkDesktop() override { return desktop; }
    ui::Dialog& MainWindow() override { return window; }
    SettingsStore& Settings() override { return settings; }

    // The order matters: desktop refers to loop and host, and window to desktop, so each is built
    // after what it uses and destroyed before it.
    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
    ui::Dialog window{resources::IDD_REMOTE, desktop};
    MemorySettingsStore settings;
    FakePreviews previews;
    std::vector<std::uint8_t> bytes;
    std::vector<int> errors;
};

class WebPreviewTest : public testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system choose a free port; the phones ask LocalPort for it.
        link = std::make_unique<WebLink>(&owner);
        ASSERT_TRUE(link->Open(0));
    }

    // Runs the link's loop and reads the phones until done holds, for at
    // most 10 s.
    bool Until(const std::function<bool()>& done, std::vector<PhoneClient*> phones) {
        // Real time, not the manual loop's clock, which moves only when a test advances it. Link
        // and phones share this one thread, so they have to take turns: without the Read calls the
        // phones would never see an answer, and without PollIo the link would never give one.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            owner.loop.PollIo(5);
            for (PhoneClient* phone : phones) {
                phone->Read();
            }
        }
        return true;
    }

    static std::vector<nlohmann::json> Texts(const PhoneClient& phone) {
        std::vector<nlohmann::json> texts;
        for (const auto& message : phone.messages) {
            if (message.text) {
                texts.push_back(nlohmann::json::parse(message.bytes));
            }
        }
        return texts;
    }

    // A phone paired by the current secret and the user's Yes, its
    // messages so far taken.
    std::unique_ptr<PhoneClient> Admitted(int receiveBuffer = 0) {
        auto phone = std::make_unique<PhoneClient>(link->LocalPort(), receiveBuffer);
        EXPECT_TRUE(Until([&] { return phone->Upgraded(); }, {phone.get()})) << "the upgrade";
        // Queued before the secret is sent, because the question comes up inside the loop that the
        // next Until runs, where the test can't step in to answer.
        owner.host.QueueYesNo(true);
        phone->SendText(nlohmann::json{{"secret", link->GetPairing().Secret()}}.dump());
        // The link sends two texts, one when it starts asking and one with the verdict, so the
        // count must reach 2 before the last one is read.
        EXPECT_TRUE(Until([&] { return Texts(*phone).size() == 2; }, {phone.get()}))
            << "waited for asking and admitted";
        const auto texts = Texts(*phone);
        EXPECT_EQ(texts.back().value("type", ""), "admitted");
        // Kept so that a second phone can come in later without the secret and without another
        // question.
        token = texts.back().value("token", "");
        // Lets the tests count messages from zero.
        phone->messages.clear();
        return phone;
    }

    // The JSON a phone is expected to get. Without data, mime and data are left out, not sent
    // empty.
    static nlohmann::json PreviewJson(const std::string& which, int slide,
                                      const std::string& data) {
        nlohmann::json json = {{"type", "preview"}, {"which", which}, {"slide", slide}};
        if (!data.empty()) {
            json["mime"] = "image/jpeg";
            json["data"] =
                WebCrypto::Base64(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        }
        return json;
    }

    // Declared before link, which holds a pointer to it, so the link is destroyed first.
    PreviewOwner owner;
    std::unique_ptr<WebLink> link;
    std::string token;
};

TEST_F(WebPreviewTest, TheAdmittedPhoneGetsPreviewsAtTheWidthItTold) {
    auto phone = Admitted();
    // A binary byte that has reached the owner proves that the link is handling this phone's
    // messages. So the empty widths below mean that it hasn't asked for previews, not that it
    // hasn't run yet.
    phone->SendBinary(std::string(1, '\0'));
    ASSERT_TRUE(Until([&] { return owner.bytes.size() == 1; }, {phone.get()}));
    EXPECT_TRUE(owner.previews.widths.empty()) << "watched before the phone told its width";

    phone->SendText(R"({"type":"width","px":780})");
    phone->SendText(R"({"type":"width","px":780})");  // the same: nothing drawn again
    phone->SendText(R"({"type":"width","px":99999})");
    // Messages arrive in order, so once the third width is here the repeated 780 has been handled
    // too: three messages, two calls of Watch. 99999 is brought down to the maximum.
    ASSERT_TRUE(Until([&] { return owner.previews.widths.size() == 2; }, {phone.get()}));
    EXPECT_EQ(owner.previews.widths, (std::vector<int>{780, ui::PreviewSource::kMaxWidth}));

    // The length is given because of the zero byte inside: 2 + 4 + 1 + 5 = 12. It shows that
    // picture bytes pass through whole.
    owner.previews.Give(Which::Current, 4, std::string("\xFF\xD8jpeg\0bytes", 12));
    owner.previews.Give(Which::Next, 0, "");
    ASSERT_TRUE(Until([&] { return phone->messages.size() == 2; }, {phone.get()}));
    EXPECT_EQ(Texts(*phone), (std::vector<nlohmann::json>{
                                 PreviewJson("current", 4, std::string("\xFF\xD8jpeg\0bytes", 12)),
                                 PreviewJson("next", 0, "")}));

    // A second phone takes over: the first one's previews stop, and the new
    // one gets none until it tells its width.
    PhoneClient second(link->LocalPort());
    ASSERT_TRUE(Until([&] { return second.Upgraded(); }, {&second}));
    // The token from the first admission takes the place of the secret, and no Yes is queued for
    // it.
    second.SendText(nlohmann::json{{"token", token}}.dump());
    // Waits for both effects, the answer to the new phone and the end of the old connection,
    // before the stop is counted.
    ASSERT_TRUE(
        Until([&] { return !Texts(second).empty() && phone->Closed(); }, {phone.get(), &second}));
    EXPECT_EQ(owner.previews.stops, 1);
    EXPECT_FALSE(owner.previews.Watched());
    second.SendText(R"({"type":"width","px":360})");
    ASSERT_TRUE(Until([&] { return owner.previews.Watched(); }, {&second}));
    EXPECT_EQ(owner.previews.widths.back(), 360);
}

TEST_F(WebPreviewTest, FramesGoFirstAndANewerPreviewReplacesOneThatWaits) {
    auto phone = Admitted();
    phone->SendText(R"({"type":"width","px":390})");
    ASSERT_TRUE(Until([&] { return owner.previews.Watched(); }, {phone.get()}));
    WebConnection* connection = link->Client();
    ASSERT_NE(connection, nullptr);

    // A group of frames is being written: the previews wait behind it.
    const std::string header("ZEB\x01\x00\x02", 6);
    // The last argument, true, keeps the group open; the later Write with false ends it. The phone
    // then gets both parts as one binary message.
    ASSERT_TRUE(connection->Write(reinterpret_cast<const std::uint8_t*>(header.data()),
                                  header.size(), true));
    // Each kind of preview has one waiting place, so "newer" takes over that of "older" while
    // "next" keeps its own. Of three previews given, two arrive, which with the frames makes the 3
    // messages awaited below.
    owner.previews.Give(Which::Current, 2, "older");
    owner.previews.Give(Which::Next, 3, "next");
    owner.previews.Give(Which::Current, 3, "newer");
    EXPECT_TRUE(connection->PreviewWaiting(0));
    EXPECT_TRUE(connection->PreviewWaiting(1));
    ASSERT_TRUE(connection->Write(reinterpret_cast<const std::uint8_t*>("OK"), 2, false));

    ASSERT_TRUE(Until([&] { return phone->messages.size() == 3; }, {phone.get()}));
    ASSERT_FALSE(phone->messages[0].text) << "the frames were not first";
    EXPECT_EQ(phone->messages[0].bytes, header + "OK") << "the frames as they were written";
    EXPECT_EQ(Texts(*phone), (std::vector<nlohmann::json>{PreviewJson("current", 3, "newer"),
                                                          PreviewJson("next", 3, "next")}));
    EXPECT_FALSE(connection->PreviewWaiting(0));
    EXPECT_TRUE(owner.errors.empty());
}

// The link's end of the phone's connection, found among this process's
// descriptors as the socket whose peer is the phone.
int LinkEndOf(const PhoneClient& phone) {
    // The phone's own address and port are what the link's socket sees as its peer. Both are
    // compared in network byte order, so no conversion is needed.
    sockaddr_in own{};
    socklen_t length = sizeof own;
    ::getsockname(phone.Descriptor(), reinterpret_cast<sockaddr*>(&own), &length);
    // Starts after the standard streams. Numbers that aren't open or aren't connected sockets, the
    // listening one included, make getpeername fail and are passed over.
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_in peer{};
        length = sizeof peer;
        if (fd != phone.Descriptor() &&
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            peer.sin_port == own.sin_port && peer.sin_addr.s_addr == own.sin_addr.s_addr) {
            return fd;
        }
    }
    return -1;
}

// A phone that reads slowly: a preview far larger than what the socket
// takes waits in the output longer than a frame may, and the phone stays.
TEST_F(WebPreviewTest, APhoneThatReadsSlowlyStaysAndGetsTheNewestPreview) {
    auto phone = Admitted(4096);
    phone->SendText(R"({"type":"width","px":390})");
    ASSERT_TRUE(Until([&] { return owner.previews.Watched(); }, {phone.get()}));
    const int linkEnd = LinkEndOf(*phone);
    ASSERT_GE(linkEnd, 0);
    const int small = 4096;
    // Both ends get small buffers, the phone's through Admitted. Otherwise the kernel could take
    // the whole preview at once and nothing would be left waiting in the link.
    ASSERT_EQ(::setsockopt(linkEnd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    phone->Pause();

    const std::string large(WebLink::kMaxPreviewBytes, 'j');
    // Goes out first, since nothing is ahead of it, and gets stuck partway because the phone isn't
    // reading.
    owner.previews.Give(Which::Current, 1, large);
    WebConnection* connection = link->Client();
    ASSERT_NE(connection, nullptr);
    const std::string frame("ZEB\x01\x00\x01X", 7);
    // This frame can't overtake a message that has already begun, so it lines up behind the large
    // preview but ahead of those given next.
    ASSERT_TRUE(connection->Write(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size(),
                                  false));
    // Waits for the large one to leave and is replaced by "third", so the phone never sees it.
    owner.previews.Give(Which::Current, 2, "second");
    owner.previews.Give(Which::Current, 3, "third");
    EXPECT_TRUE(connection->PreviewWaiting(0)) << "a preview went while another one waits";

    // Longer than any frame may wait; the preview has its own bound.
    owner.loop.Advance(WebConnection::kPreviewMs / 2);
    owner.loop.PollIo(0);
    ASSERT_EQ(link->Client(), connection) << "the phone was dropped for a preview's size";

    phone->Resume();
    // With such small buffers the large preview needs many turns of sending and reading, which
    // Until provides.
    ASSERT_TRUE(Until([&] { return phone->messages.size() == 3; }, {phone.get()}))
        << "waited for the preview, the frame and the newest preview";
    EXPECT_EQ(Texts(*phone), (std::vector<nlohmann::json>{PreviewJson("current", 1, large),
                                                          PreviewJson("current", 3, "third")}));
    // The frame sits between the two previews: it waited for the one under way and went before the
    // one still waiting.
    ASSERT_FALSE(phone->messages[1].text);
    EXPECT_EQ(phone->messages[1].bytes, frame);
    EXPECT_TRUE(owner.errors.empty());
}

}  // namespace
