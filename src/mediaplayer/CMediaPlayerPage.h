#pragma once

#include <cstdint>
#include <string>

#include "mediaplayer/CWMPPlayer4.h"
#include "mediaplayer/CWinPlayer.h"
#include "pages/CControlPage.h"

// The WMP tab: lists the player's library and CD playlists, makes the
// chosen one current, drives the transport from the page's buttons or the
// handheld's bytes, and reports the player's state and current item. It
// owns the player window that hosts the player control.
class CMediaPlayerPage : public CControlPage {
public:
    CMediaPlayerPage(IPageOwner* owner, ui::Window* parent);
    ~CMediaPlayerPage() override;

    void OnLinkByte(std::uint8_t code) override;
    void UpdateControls() override;
    bool QueryStatus(std::uint32_t& word, std::string& text) override;
    void DescribeStatus(std::uint32_t& word, std::string& text) override;

    bool OnInitDialog() override;
    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

    // Button, check box and list handlers; each shows an automation failure
    // in an error box.
    void OnStart();
    void OnPause();
    void OnRestart();
    void OnClose();
    void OnPreviousTrack();
    void OnNextTrack();
    void OnFastReverse();
    void OnFastForward();
    void OnVolumeUp();
    void OnVolumeDown();
    void OnShowPlayer();
    void OnFullScreen();
    void OnSelectPlaylist();
    ui::LRESULT OnPlaylistsChanged(ui::WPARAM wParam, ui::LPARAM lParam);

    bool IsPlayerReady() const { return m_bPlayerReady; }
    bool IsFullScreenArmed() const { return m_bFullScreenArmed; }
    CWinPlayer& PlayerWindow() { return m_wndPlayer; }
    const CWMPPlayer4& Player() const { return m_player; }

private:
    void FillPlaylists();
    void SelectPlaylist();
    std::string CurrentItemText() const;
    void ApplyFullScreen();
    void SaveView();
    // The transport actions; each but the volume polls at once.
    void Play();
    void Pause();
    void Stop();
    void PreviousTrack();
    void NextTrack();
    void FastReverse();
    void FastForward();
    void ChangeVolume(std::int32_t step);
    void ActOnCode(std::uint8_t code);

    bool m_bPlayerReady = false;
    bool m_bFullScreenArmed = false;
    // Declared before the player: the control and its view go first.
    CWinPlayer m_wndPlayer;
    CWMPPlayer4 m_player;
};
