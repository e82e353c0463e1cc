#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/IConnectionPoint.h"
#include "itunes/CITunesEvents.h"
#include "itunes/IiTunes.h"
#include "pages/CControlPage.h"

// The iTunes tab: lists the jukebox's playlists, plays, pauses, skips, winds
// and changes the volume from the page's buttons or the handheld's bytes,
// and reports the player state and the current track.
class CITunesPage : public CControlPage {
public:
    // The state key while a playlist is selected, besides 0 (none selected)
    // and kNoConnection.
    static constexpr std::int32_t kPlaylistSelected = 1;

    // Entry k of the playlist list: 1-based source and playlist positions.
    using PlaylistEntry = std::pair<std::int32_t, std::int32_t>;

    CITunesPage(IPageOwner* owner, ui::Window* parent);

    void OnLinkByte(std::uint8_t code) override;
    void UpdateControls() override;
    void CloseTarget() override;
    bool QueryStatus(std::uint32_t& word, std::string& text) override;
    void DescribeStatus(std::uint32_t& word, std::string& text) override;

    bool OnInitDialog() override;
    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

    void RebuildPlaylists();
    void OnSelectPlaylist();
    void OnStart();
    void OnPause();
    void OnClose();
    void OnFirst();
    void OnLast();
    void OnPrevious();
    void OnNext();
    void OnVolumeUp();
    void OnVolumeDown();
    void OnShowPlayer();
    void OnFullScreen();

    bool IsConnected() const { return m_pITunes != nullptr; }
    bool IsAdvised() const { return m_pConnectionPoint != nullptr; }
    const std::vector<PlaylistEntry>& PlaylistTable() const { return m_playlists; }

    ui::LRESULT OnPlaylistsChanged(ui::WPARAM, ui::LPARAM);
    // The jukebox goes: the next poll or action joins the one there is now.
    ui::LRESULT OnJukeboxQuitting(ui::WPARAM, ui::LPARAM);

private:
    void Connect();
    // Lets the jukebox go and joins the one a new creation gives, saying so.
    void Rejoin();
    std::string JukeboxName() const;
    void AdviseEvents();
    void Unadvise();
    std::shared_ptr<itunes::IITPlaylist> PlaylistAt(const PlaylistEntry& entry) const;
    std::string TrackText() const;
    void ShowBrowserByCheckBoxes();
    void MinimizeBrowser();
    void SaveView();

    // Every action needs the jukebox; each ends with the poll but the volume.
    template <class Action>
    void Act(Action action, bool refresh = true);
    void FillPlaylists();
    void Start();
    void Wind(automation::CallStatus (itunes::IiTunes::*wind)());
    void ChangeVolume(std::int32_t delta);
    void ActOnCode(std::uint8_t code);

    std::shared_ptr<itunes::IiTunes> m_pITunes;
    std::vector<PlaylistEntry> m_playlists;
    // The jukebox's calls let the loop run while they wait: a change told
    // meanwhile rebuilds the list once the rebuild under way is done.
    bool m_bRebuilding = false;
    bool m_bRebuildAgain = false;
    std::shared_ptr<automation::IConnectionPoint> m_pConnectionPoint;
    std::shared_ptr<CITunesEvents> m_pSink;
    std::uint32_t m_dwCookie = 0;
    // Set by each action, so that the poll after it reports the new state
    // even when the track text stays the same.
    bool m_bActed = false;
    bool m_bRejoin = false;
    // "Joined ..." after a rejoin: told at the next poll, and standing in
    // for the status text until the state or the track moves on.
    std::string m_strNotice;
    bool m_bNoticeNew = false;
    std::string m_strNoticeOver;
};
