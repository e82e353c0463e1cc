/*
 * Shows the current track as a block of controls whose sizes follow the room they get. Create
 * comes first; it makes the controls without a size. Layout then sets only places and fonts, and
 * Show only texts, bar and cover, so either can be repeated without the other. Layout measures and
 * places the block in one step through Place, and runs it again to centre the block.
 */
#include "targets/media/NowPlaying.h"

#include <algorithm>

#include "targets/media/PlaybackText.h"

namespace media {

namespace {

// The bar counts in thousandths of the track, so its range stays the same for any length.
constexpr int kProgressRange = 1000;

void MakeStatic(ui::Static& control, ui::Window& parent, int id, std::uint32_t style = 0) {
    control.Create(parent, {id, resources::ControlKind::Static, "", 0, 0, 0, 0, style});
}

}  // namespace

void NowPlaying::Create(ui::Window& parent, int firstId) {
    using resources::ControlKind;
    // Ids are handed out in the order of these lines: the cover gets firstId, the title firstId +
    // 1 and so on. Moving a line changes the ids after it.
    int id = firstId;
    m_cover.Create(parent, {id++, ControlKind::Picture, "Cover", 0, 0, 0, 0});
    MakeStatic(m_title, parent, id++);
    MakeStatic(m_artist, parent, id++);
    MakeStatic(m_album, parent, id++);
    MakeStatic(m_position, parent, id++);
    MakeStatic(m_state, parent, id++);
    m_progress.Create(parent, {id++, ControlKind::Progress, "Progress", 0, 0, 0, 0});
    m_progress.SetRange(0, kProgressRange);
    MakeStatic(m_elapsed, parent, id++);
    // Under the bar's right end, as the time gone is under its left.
    MakeStatic(m_remaining, parent, id++, resources::cs::Right);
    MakeStatic(m_notes, parent, id++, resources::cs::MultiLine);
    m_cover.SetImage(m_covers.PlaceholderImage());
}

void NowPlaying::Layout(const ui::Rect& rect) {
    // Centred in a room taller than the block: a window or a screen is not
    // left with the block at its top and the rest empty.
    const int spare = Place(rect, 0);
    // The first pass already placed the block at the top. It stays there when the room is too
    // small (a negative spare), or when half of the spare would be zero pixels.
    if (spare > 1) {
        Place(rect, spare / 2);
    }
}

int NowPlaying::Place(const ui::Rect& rect, int down) {
    const int width = std::max(0, rect.Width());
    const int height = std::max(0, rect.Height());
    // One text unit from the room: a few metres away in full screen, the
    // dialog's size in a small window.
    const int unit = std::clamp(std::min(width / 36, height / 16), 6, 96);
    // In a room of 1920 by 1080 the unit is min(53, 67) = 53 and the margin 26 + 2 = 28.
    const int margin = unit / 2 + 2;
    // The cover is a square as high as the room allows, but at most two fifths of the width, to
    // leave the texts the rest: here min(1024, 768) = 768.
    const int side = std::max(0, std::min(height - 2 * margin, width * 2 / 5));
    const int first = rect.top + margin + down;
    m_cover.MoveWindow({rect.left + margin, first, rect.left + margin + side, first + side});
    const int left = rect.left + margin + side + (side > 0 ? 2 * margin : 0);
    // In a very narrow room the texts get zero width instead of a negative one.
    const int right = std::max(left, rect.right - margin);
    int top = first;
    // Each row moves top down by its line height, so the calls below must stay in reading order.
    const auto row = [&](ui::Static& control, int fontHeight, bool bold) {
        control.SetFont(fontHeight, bold);
        const int lineHeight = fontHeight * 3 / 2;
        control.MoveWindow({left, top, right, top + lineHeight});
        top += lineHeight;
    };
    row(m_title, unit * 2, true);
    row(m_artist, unit * 4 / 3, false);
    row(m_album, unit, false);
    top += unit / 2;
    row(m_position, unit, false);
    row(m_state, unit, false);
    top += unit / 3;
    m_progress.MoveWindow({left, top, right, top + unit});
    top += unit + unit / 4;
    const int half = left + (right - left) / 2;
    m_elapsed.SetFont(unit, false);
    m_remaining.SetFont(unit, false);
    m_elapsed.MoveWindow({left, top, half, top + unit * 3 / 2});
    m_remaining.MoveWindow({half, top, right, top + unit * 3 / 2});
    top += unit * 3 / 2 + unit / 3;
    const int notesFont = std::max(6, unit * 4 / 5);
    m_notes.SetFont(notesFont, false);
    // The notes take what is left down to the margin; max keeps their height from going negative.
    m_notes.MoveWindow({left, top, right, std::max(top, rect.bottom - margin)});
    // Room for two lines of notes belongs to the block.
    const int bottom = std::max(first + side, top + notesFont * 3);
    // Negative when the block does not fit. In the 1920 by 1080 room the block ends at 860, so
    // 1080 - 28 - 860 = 192 pixels are spare and Layout moves it down by 96.
    return rect.bottom - margin - bottom;
}

void NowPlaying::Show(const Playback& playback, const std::string& libraryNotes) {
    const Track* track = playback.CurrentTrack();
    m_title.SetWindowText(track != nullptr ? track->name : "No item");
    m_artist.SetWindowText(track != nullptr ? track->author : "");
    m_album.SetWindowText(track != nullptr ? track->album : "");
    const auto& playlist = playback.CurrentPlaylist();
    std::string position;
    if (playlist) {
        position = "Playlist: " + playlist->name;
        // The index counts from zero: index 2 in a list of 12 reads "(3 of 12)".
        if (std::optional<std::size_t> index = playback.CurrentIndex()) {
            position += " (" + std::to_string(*index + 1) + " of " +
                        std::to_string(playlist->tracks.size()) + ")";
        }
    }
    m_position.SetWindowText(position);
    std::string state = PlaybackText::State(playback.State());
    if (playback.Rate() != 1.0) {
        state += " (rate " + std::to_string(static_cast<int>(playback.Rate())) + ")";
    }
    m_state.SetWindowText(state);

    // A negative length becomes 0 first, because std::clamp needs its upper bound not below the
    // lower.
    const std::int64_t length = std::max<std::int64_t>(0, playback.LengthMs());
    const std::int64_t at = std::clamp<std::int64_t>(playback.PositionMs(), 0, length);
    // Multiplied before dividing, in 64 bits, to keep the fraction: 90000 of 240000 ms gives 375.
    // A length of 0 would divide by zero.
    m_progress.SetPos(length > 0 ? static_cast<int>(at * kProgressRange / length) : 0);
    m_elapsed.SetWindowText(PlaybackText::Clock(at));
    // Whole seconds left, so that gone and left add up to the length shown.
    m_remaining.SetWindowText("-" + PlaybackText::Clock((length / 1000 - at / 1000) * 1000));

    std::string notes;
    const auto add = [&notes](const std::string& note) {
        notes += (notes.empty() ? "" : "\n") + note;
    };
    if (playback.IsSilent()) {
        add("Playing to the silent output");
    }
    if (!playback.Note().empty()) {
        add(playback.Note());
    }
    if (!libraryNotes.empty()) {
        add(libraryNotes);
    }
    m_notes.SetWindowText(notes);

    // The cover needs both a playlist and a place in it; with either absent the placeholder
    // returns, so the last track's cover does not linger.
    const std::optional<std::size_t> index = playback.CurrentIndex();
    m_cover.SetImage(playlist && index ? m_covers.For(playlist->tracks, *index).image
                                       : m_covers.PlaceholderImage());
}

std::string NowPlaying::Text() const {
    std::string text;
    for (const ui::Static* control : {&m_title, &m_artist, &m_album, &m_position, &m_state,
                                      &m_elapsed, &m_remaining, &m_notes}) {
        if (!control->GetWindowText().empty()) {
            text += (text.empty() ? "" : "\n") + control->GetWindowText();
        }
    }
    return text;
}

}  // namespace media
