/*
 * Drives the player control through Invoke with DISPIDs, so a test works with the same interface
 * as the page. Player() builds the program and its control on first use; the other helpers start
 * from that control, fetch a child object and call on it. A test that wants another `folder` or
 * `drives` must set it before the first of these calls, because the finished control is kept.
 */
#include "PlayerTestBase.h"

#include "support/PageDriver.h"

using automation::CallKind;

PlayerTestBase::PlayerTestBase() {
    music.AddSampleLibrary();
}

PlayerTestBase::~PlayerTestBase() {
    // The control is released while the program, desktop and loop behind it still exist.
    m_player.reset();
}

automation::Variant PlayerTestBase::Get(const DispatchRef& object, int dispid,
                                        std::vector<Variant> args) {
    return object->Invoke(dispid, CallKind::PropertyGet, args);
}

automation::Variant PlayerTestBase::Call(const DispatchRef& object, int dispid,
                                         std::vector<Variant> args) {
    return object->Invoke(dispid, CallKind::Method, args);
}

void PlayerTestBase::Put(const DispatchRef& object, int dispid, Variant value) {
    const Variant args[] = {std::move(value)};
    object->Invoke(dispid, CallKind::PropertyPut, args);
}

automation::DispatchRef PlayerTestBase::Player() {
    if (!m_player) {
        program = std::make_unique<player::PlayerProgram>(
            desktop, folder.empty() ? music.Path() : folder, drives, output);
        m_player = program->CreateControl();
    }
    return m_player;
}

std::vector<std::string> PlayerTestBase::LibraryNames() {
    const DispatchRef all = Call(GetRef(Player(), kPlaylistCollection), kGetAll).AsDispatch();
    std::vector<std::string> names;
    for (int i = 0; i < Get(all, kArrayCount).AsInt(); ++i) {
        names.push_back(Get(Call(all, kArrayItem, {i}).AsDispatch(), kPlaylistName).AsText());
    }
    return names;
}

void PlayerTestBase::Choose(const std::string& name) {
    // With automatic start on, making a playlist current could begin playback before the test asks
    // for it.
    Put(Settings(), kAutoStart, false);
    const DispatchRef found =
        Call(GetRef(Player(), kPlaylistCollection), kGetByName, {name}).AsDispatch();
    // A failed assertion leaves only this function: the calling test goes on, with its earlier
    // playlist still current.
    ASSERT_GT(Get(found, kArrayCount).AsInt(), 0) << name;
    Put(Player(), kCurrentPlaylist, Call(found, kArrayItem, {0}));
}

std::string PlayerTestBase::CurrentItem() {
    const DispatchRef media = GetRef(Player(), kCurrentMedia);
    if (!media) {
        return "";
    }
    const std::string author = Call(media, kGetItemInfo, {"Author"}).AsText();
    return Get(media, kMediaName).AsText() + (author.empty() ? "" : " - " + author);
}

bool PlayerTestBase::PumpUntil(const std::function<bool()>& done, int ms) {
    return fixtures::PumpUntil(loop, done, ms);
}
