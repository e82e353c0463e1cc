#pragma once

#include <string>

#include "targets/media/CoverArt.h"
#include "targets/media/Playback.h"
#include "ui/Picture.h"
#include "ui/ProgressBar.h"
#include "ui/Rect.h"
#include "ui/Static.h"

namespace media {

// What plays, as a block of controls inside a window: the cover, the title
// large, artist and album, the place in the playlist, the state, a progress
// bar with the time gone and left, and a quieter line of notes (what was
// skipped, the silent output, what the library left out). Its texts grow
// with the room it is given.
class NowPlaying {
public:
    // The controls take the ids firstId .. firstId + kControls - 1.
    static constexpr int kControls = 11;

    void Create(ui::Window& parent, int firstId);
    void Layout(const ui::Rect& rect);
    // libraryNotes: what the libraries shown tell of themselves (Library::Notes).
    void Show(const Playback& playback, const std::string& libraryNotes = {});

    const ui::Picture& Cover() const { return m_cover; }
    const ui::Static& Title() const { return m_title; }
    const ui::Static& Artist() const { return m_artist; }
    const ui::Static& Album() const { return m_album; }
    const ui::Static& Position() const { return m_position; }
    const ui::Static& State() const { return m_state; }
    const ui::ProgressBar& Progress() const { return m_progress; }
    const ui::Static& Elapsed() const { return m_elapsed; }
    const ui::Static& Remaining() const { return m_remaining; }
    const ui::Static& Notes() const { return m_notes; }
    const CoverArt& Covers() const { return m_covers; }

    // Every text of the block, a line each, for a summary.
    std::string Text() const;

private:
    // Lays the block out moved down by the given pixels; the room left
    // below it.
    int Place(const ui::Rect& rect, int down);

    CoverArt m_covers;
    ui::Picture m_cover;
    ui::Static m_title;
    ui::Static m_artist;
    ui::Static m_album;
    ui::Static m_position;
    ui::Static m_state;
    ui::ProgressBar m_progress;
    ui::Static m_elapsed;
    ui::Static m_remaining;
    ui::Static m_notes;
};

}  // namespace media
