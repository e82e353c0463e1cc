#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/HttpRequest.h"
#include "link/Pairing.h"
#include "link/WebRequestPolicy.h"
#include "ui/EventLoop.h"
#include "ui/PreviewSource.h"

class INetLinkOwner;
class WebConnection;
template <class Connection>
class Reaper;

// The web link: an HTTP server on every IPv4 interface that serves the
// phone page and takes one admitted phone as the handheld. A phone is
// admitted by a paired device token, or by the current pair's secret or
// code and the user's Yes; the newest admitted phone replaces the one
// before. At most kMaxWaiting connections wait for that at a time; the
// next one is closed unanswered.
class WebLink {
public:
    static constexpr std::size_t kMaxWaiting = 16;
    // Connections taken per readiness of the listening socket.
    static constexpr int kAcceptBurst = 64;
    // A preview's picture beyond this goes without it: the phone's output
    // has room for one preview and the frames behind it.
    static constexpr std::size_t kMaxPreviewBytes = 100 * 1024;

    explicit WebLink(INetLinkOwner* pOwner);
    // Closes every connection (the phone with code 1001), then listens no more.
    ~WebLink();
    WebLink(const WebLink&) = delete;
    WebLink& operator=(const WebLink&) = delete;

    // Binds every IPv4 address at port (0: any free port) and listens.
    bool Open(std::uint16_t port);
    std::uint16_t LocalPort() const;
    // Why Open failed (errno).
    int LastError() const { return m_lastError; }
    // http://A.B.C.D:PORT with the address a phone reaches, and the same
    // with the current pair's secret in the fragment.
    std::string PageAddress() const;
    std::string PairingAddress() const;
    // The address the title and the pairing window show; tests pretend.
    void SetPhoneAddress(std::uint32_t address) { m_phoneAddress = address; }

    // The admitted phone, while it is open.
    WebConnection* Client() const;
    void CloseClient();
    std::size_t WaitingConnections() const;
    Pairing& GetPairing() { return m_pairing; }
    // A new pair when the current one is used up or has expired.
    void RenewPairIfDue();
    // A new pair now, whatever the current one is.
    void NewPair();

    // For the connections.
    INetLinkOwner& Owner() const { return *m_pOwner; }
    ui::EventLoop& Loop() const;
    std::string Answer(const HttpRequest& request, bool& upgrade) const;
    void OnFirstMessage(WebConnection& connection, const std::string& text);
    void OnPhoneByte(WebConnection& connection, std::uint8_t byte);
    // A text message of the admitted phone: its width, for the previews.
    void OnPhoneText(WebConnection& connection, const std::string& text);
    void OnPhoneLeft(WebConnection& connection);
    void OnPhoneReadError(WebConnection& connection, int error);
    void OnPhoneWriteError(int error);
    // The connection has closed: the link lets go of it.
    void Closed(WebConnection& connection);

    static std::string QuestionText(std::uint32_t address);
    // The width a phone's message tells ({"type":"width","px":N}), within
    // the previews' bounds; none for any other message.
    static std::optional<int> WidthOf(const std::string& text);
    // The text message that takes a preview to the page.
    static std::string PreviewMessage(const ui::PreviewSource::Preview& preview);
    // The width the admitted phone's previews are drawn at; 0: none asked.
    int PreviewWidth() const { return m_previewWidth; }

private:
    void OnAccept();
    void Ask(WebConnection& connection);
    void Admit(WebConnection& connection, const std::string& token);
    void OnPreview(const ui::PreviewSource::Preview& preview);
    void StopPreviews();

    INetLinkOwner* m_pOwner;
    std::shared_ptr<Reaper<WebConnection>> m_reaper;
    Pairing m_pairing;
    std::optional<WebRequestPolicy> m_policy;
    std::uint32_t m_phoneAddress = 0x7F000001;
    int m_fd = -1;
    int m_lastError = 0;
    std::optional<ui::EventLoop::WatchId> m_acceptWatch;
    std::vector<std::unique_ptr<WebConnection>> m_connections;
    WebConnection* m_pAdmitted = nullptr;
    std::uint64_t m_nAdmitted = 0;
    bool m_bQuestionOpen = false;
    // The phone the previews go to, once it has told its width.
    WebConnection* m_pPreviewPhone = nullptr;
    int m_previewWidth = 0;
};
