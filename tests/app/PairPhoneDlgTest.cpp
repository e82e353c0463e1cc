// The pairing window of the web link: shown at Connect and by "Pair
// Phone...", its QR code, address and code those of a pair the link
// accepts, a new pair on request or once the shown one is gone, and the
// question before every paired phone is forgotten.
#include <qrencode.h>

#include <memory>

#include "LinkFixture.h"
#include "app/CPairPhoneDlg.h"
#include "link/Pairing.h"
#include "link/WebLink.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Picture.h"

using namespace resources;

namespace {

constexpr std::uint32_t kPhone = 0x7F000001;  // 127.0.0.1

class PairPhoneDlgTest : public LinkTest {
protected:
    void ConnectWeb() {
        OpenWithPages();
        dlg->Item<ui::ComboBox>(IDC_LINKKIND)->SelectFromUser(2);
        dlg->Item<ui::Edit>(IDC_WEBPORT)->TypeText(std::to_string(fixtures::FreePort()));
        dlg->Item<ui::Button>(IDC_CONNECT)->Click();
    }
    WebLink& Web() const { return *dlg->GetWebLink(); }
    Pairing& Pair() const { return Web().GetPairing(); }
    CPairPhoneDlg& Window() const { return *dlg->GetPairPhoneDlg(); }
    std::string ShownCode() const { return Window().GetDlgItemText(IDC_PAIRCODE); }
    std::int64_t Now() const { return loop.NowMs(); }
    void Press(int id) { Window().Item<ui::Button>(id)->Click(); }

    // The window shows the current pair: its code, and the pairing address
    // as text, as the picture's name and as the picture's modules.
    void ExpectShowsCurrentPair() const {
        const std::string address = Web().PairingAddress();
        EXPECT_TRUE(Pair().PairValid(Now()));
        EXPECT_EQ(ShownCode(), Pair().Code());
        EXPECT_EQ(ShownCode().size(), 6u);
        EXPECT_EQ(Window().GetDlgItemText(IDC_PAIRADDRESS), address);
        const auto* picture = Window().Item<ui::Picture>(IDC_PAIRQR);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWindowText(), address);
        const std::shared_ptr<const ui::Image>& image = picture->GetImage();
        ASSERT_TRUE(image);

        const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString(address.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
        ASSERT_TRUE(code);
        const int side = code->width + 2 * CPairPhoneDlg::kQuietZone;
        ASSERT_EQ(image->width, side);
        ASSERT_EQ(image->height, side);
        ASSERT_EQ(image->argb.size(), static_cast<std::size_t>(side * side));
        int wrong = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int mx = x - CPairPhoneDlg::kQuietZone;
                const int my = y - CPairPhoneDlg::kQuietZone;
                const bool inside = mx >= 0 && my >= 0 && mx < code->width && my < code->width;
                const bool dark = inside && (code->data[my * code->width + mx] & 1) != 0;
                const std::uint32_t expected = dark ? CPairPhoneDlg::kDark : CPairPhoneDlg::kLight;
                wrong += image->argb[static_cast<std::size_t>(y * side + x)] != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels unlike the modules of " << address;
    }
};

TEST_F(PairPhoneDlgTest, ConnectShowsTheCodeThePairingAcceptsOnce) {
    ConnectWeb();
    ASSERT_NE(dlg->GetWebLink(), nullptr) << "boxes: " << host.messageBoxes.size();
    ASSERT_NE(dlg->GetPairPhoneDlg(), nullptr);
    EXPECT_TRUE(Window().Exists());
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_EQ(Window().GetWindowText(), "Pair Phone");
    ExpectShowsCurrentPair();

    const std::string code = ShownCode();
    EXPECT_EQ(Pair().Check(Pairing::Kind::Code, code, kPhone, Now()), Pairing::Result::Admitted);
    // Used up: at the next tick the window shows the pair that took its place.
    loop.Advance(CPairPhoneDlg::kRefreshMs);
    ExpectShowsCurrentPair();
    EXPECT_NE(Pair().Check(Pairing::Kind::Code, code, kPhone, Now()), Pairing::Result::Admitted);

    // The secret is shown in the window only.
    const std::string& secret = Pair().Secret();
    EXPECT_EQ(dlg->GetWindowText().find(secret), std::string::npos);
    EXPECT_EQ(Window().GetWindowText().find(secret), std::string::npos);
    for (const std::string& box : host.messageBoxes) {
        EXPECT_EQ(box.find(secret), std::string::npos) << box;
    }
}

TEST_F(PairPhoneDlgTest, NewPairReplacesTheCodeAndTheOldOneIsRefused) {
    ConnectWeb();
    ASSERT_NE(dlg->GetPairPhoneDlg(), nullptr);
    const std::string oldCode = ShownCode();
    const std::string oldSecret = Pair().Secret();
    Press(IDC_NEWPAIR);
    ExpectShowsCurrentPair();
    EXPECT_NE(Pair().Secret(), oldSecret);
    EXPECT_EQ(Pair().Check(Pairing::Kind::Secret, oldSecret, kPhone, Now()),
              Pairing::Result::Wrong);
    if (oldCode != ShownCode()) {  // one time in a million the digits repeat
        EXPECT_EQ(Pair().Check(Pairing::Kind::Code, oldCode, kPhone, Now()),
                  Pairing::Result::Wrong);
    }
    EXPECT_EQ(Pair().Check(Pairing::Kind::Code, ShownCode(), kPhone, Now()),
              Pairing::Result::Admitted);
}

TEST_F(PairPhoneDlgTest, AnExpiredPairIsReplacedOpenOrShownAgain) {
    ConnectWeb();
    ASSERT_NE(dlg->GetPairPhoneDlg(), nullptr);
    // Left open past expiry: the window refreshes itself.
    std::uint64_t shown = Pair().PairNumber();
    loop.Advance(Pairing::kPairMs + CPairPhoneDlg::kRefreshMs);
    EXPECT_NE(Pair().PairNumber(), shown);
    ExpectShowsCurrentPair();

    // Closed, then asked for again from the main window after expiry.
    Press(IDCANCEL);
    EXPECT_FALSE(Window().IsWindowVisible());
    shown = Pair().PairNumber();
    loop.Advance(Pairing::kPairMs);
    EXPECT_EQ(Pair().PairNumber(), shown) << "no refresh while closed";
    EXPECT_FALSE(Pair().PairValid(Now()));
    ASSERT_TRUE(dlg->Item<ui::Button>(IDC_PAIRPHONE)->IsWindowVisible());
    dlg->Item<ui::Button>(IDC_PAIRPHONE)->Click();
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_NE(Pair().PairNumber(), shown);
    ExpectShowsCurrentPair();

    // Shown again while the pair holds: the same pair.
    shown = Pair().PairNumber();
    Press(IDCANCEL);
    dlg->Item<ui::Button>(IDC_PAIRPHONE)->Click();
    EXPECT_EQ(Pair().PairNumber(), shown);
    ExpectShowsCurrentPair();
}

TEST_F(PairPhoneDlgTest, ForgetPairedPhonesAsksAndForgetsOnYesOnly) {
    ConnectWeb();
    ASSERT_NE(dlg->GetPairPhoneDlg(), nullptr);
    const std::string token = Pair().PairPhone();
    ASSERT_EQ(Pair().Check(Pairing::Kind::Token, token, kPhone, Now()), Pairing::Result::Admitted);

    host.questions.clear();
    Press(IDC_FORGETPHONES);  // nothing queued: the default, No
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], LoadString(IDS_FORGETPHONES));
    EXPECT_EQ(Pair().PairedPhones(), 1u);
    EXPECT_EQ(Pair().Check(Pairing::Kind::Token, token, kPhone, Now()), Pairing::Result::Admitted);

    host.QueueYesNo(true);
    Press(IDC_FORGETPHONES);
    EXPECT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(Pair().PairedPhones(), 0u);
    EXPECT_EQ(Pair().Check(Pairing::Kind::Token, token, kPhone, Now()),
              Pairing::Result::UnknownToken);
    for (const std::string& question : host.questions) {
        EXPECT_EQ(question.find(token), std::string::npos);
    }
}

}  // namespace
