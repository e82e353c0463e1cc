/*
 * Creates the player control through the registry, gives it a view inside a parent window and
 * forwards typed property calls to it by dispatch id. Create fills the view, the event source and
 * the inherited reference as a set, and Destroy empties them again. Events can be connected only
 * between those two calls. The getters wrap whatever object the player returns at that moment, so
 * their results are fresh references and not cached ones.
 */
#include "mediaplayer/CWMPPlayer4.h"

#include "automation/HostedControl.h"
#include "automation/ObjectRegistry.h"

using automation::CallKind;

namespace {

constexpr int kControls = 4;
constexpr int kSettings = 5;
constexpr int kCurrentMedia = 6;
constexpr int kPlaylistCollection = 9;
constexpr int kPlayState = 10;
constexpr int kCurrentPlaylist = 13;
constexpr int kCdromCollection = 14;
constexpr int kFullScreen = 21;

}  // namespace

CWMPPlayer4::~CWMPPlayer4() {
    Destroy();
}

bool CWMPPlayer4::Create(const ui::Rect& rect, ui::Window& parent, int id,
                         automation::ObjectRegistry& registry) {
    // Any earlier control goes first, so a failed second Create leaves the object empty and not
    // still holding the old player.
    Destroy();
    automation::DispatchRef control;
    try {
        control = registry.Create(kClassId);
    } catch (const automation::AutomationError&) {
        return false;
    }
    // An object that can be created but not hosted is refused here; the local reference then drops
    // it on return.
    auto* hosted = dynamic_cast<automation::HostedControl*>(control.get());
    if (hosted == nullptr) {
        return false;
    }
    try {
        m_pView = hosted->CreateView(parent, id, rect);
    } catch (const automation::AutomationError&) {
        m_pView.reset();
    }
    if (!m_pView) {
        return false;
    }
    // This pointer is borrowed from the control and owns nothing. It stays usable because the
    // reference moved in on the next line keeps the control alive. Attaching last means that no
    // failure path above leaves HasControl true.
    m_pEvents = &hosted->Events();
    Attach(std::move(control));
    return true;
}

void CWMPPlayer4::Destroy() {
    m_pView.reset();
    // Unadvise needs the control alive, so it must run before Release; afterwards m_pEvents would
    // dangle. On an empty object every step does nothing, so repeated calls and the destructor are
    // harmless.
    if (m_cookie && m_pEvents != nullptr) {
        try {
            m_pEvents->Unadvise(*m_cookie);
        } catch (const automation::AutomationError&) {
            // The control forgot the connection already; nothing is left to undo.
        }
    }
    m_cookie.reset();
    m_pEvents = nullptr;
    Release();
}

void CWMPPlayer4::MoveWindow(const ui::Rect& rect) {
    // The size travels packed, width in the low word: 320 by 240 becomes 0x00F00140.
    if (m_pView) {
        m_pView->MoveWindow(rect);
        // The view lays its controls out again for the new size.
        m_pView->SendMessage(ui::WM_SIZE, 0, ui::MakeLParam(rect.Width(), rect.Height()));
    }
}

bool CWMPPlayer4::AdviseEvents(automation::DispatchRef sink) {
    // One connection at a time: a second call returns false until Destroy has cleared the cookie.
    if (m_pEvents == nullptr || m_cookie) {
        return false;
    }
    // If Advise throws, the cookie stays empty and a later call may try again.
    m_cookie = m_pEvents->Advise(std::move(sink));
    return true;
}

CWMPControls CWMPPlayer4::GetControls() const {
    return CWMPControls(GetRef(kControls));
}

CWMPSettings CWMPPlayer4::GetSettings() const {
    return CWMPSettings(GetRef(kSettings));
}

CWMPMedia CWMPPlayer4::GetCurrentMedia() const {
    return CWMPMedia(GetRef(kCurrentMedia));
}

CWMPPlaylistCollection CWMPPlayer4::GetPlaylistCollection() const {
    return CWMPPlaylistCollection(GetRef(kPlaylistCollection));
}

std::int32_t CWMPPlayer4::GetPlayState() const {
    return GetInt(kPlayState);
}

CWMPPlaylist CWMPPlayer4::GetCurrentPlaylist() const {
    return CWMPPlaylist(GetRef(kCurrentPlaylist));
}

void CWMPPlayer4::SetCurrentPlaylist(const CWMPPlaylist& playlist) const {
    Put(kCurrentPlaylist, playlist.GetDispatch());
}

CWMPCdromCollection CWMPPlayer4::GetCdromCollection() const {
    return CWMPCdromCollection(GetRef(kCdromCollection));
}

void CWMPPlayer4::SetFullScreen(bool fullScreen) const {
    Put(kFullScreen, fullScreen);
}
