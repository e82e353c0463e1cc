/*
 * Answers each call from a fixed table keyed by DISPID, after writing it down as text. A call is
 * recorded first, then fails if its DISPID is in the failing set, and is otherwise answered.
 * Members that lead to another object return this same object, so a chain such as settings then
 * volume comes back to one table and one record. The volume is the one answer a call can change.
 * The view is a plain static control, enough to give the page a child window.
 */
#include "mediaplayer/ScriptedPlayer.h"

#include "resources/DialogTemplate.h"
#include "ui/Static.h"

using automation::Variant;

namespace {

// Gives an argument as it appears in the record. Kinds without a branch of their own, an empty
// value among them, read "none".
std::string Described(const Variant& value) {
    if (value.IsText()) {
        return value.AsText();
    }
    if (value.IsBool()) {
        return value.AsBool() ? "true" : "false";
    }
    if (value.IsInt()) {
        return std::to_string(value.AsInt());
    }
    return value.IsDispatch() ? "object" : "none";
}

}  // namespace

Variant ScriptedPlayer::Invoke(int dispid, automation::CallKind kind,
                               std::span<const Variant> args) {
    std::string call = std::to_string(dispid) + " " + automation::CallKindName(kind);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The first argument opens the bracket and later ones follow a comma: DISPID 107 put with
        // 103 becomes "107 put(103)", and a call without arguments gets no brackets, as in "107
        // get".
        call += (i == 0 ? "(" : ", ") + Described(args[i]);
    }
    calls.push_back(args.empty() ? call : call + ")");
    // Comes after the recording, so a test can still find the call that failed.
    if (failing.count(dispid) != 0) {
        throw automation::AutomationError("Scripted failure.");
    }
    // shared_from_this needs the player to be owned by a shared_ptr already; one on the stack
    // would throw here.
    const Variant self{automation::DispatchRef(shared_from_this())};
    switch (dispid) {
        case 6:  // currentMedia
            // Without an item the answer is a null object, not an empty value.
            return hasItem ? self : Variant(automation::DispatchRef());
        case 10:  // playState: playing
            return Variant(3);
        case 62:   // controls.isAvailable
        case 113:  // settings.isAvailable
            return Variant(true);
        case 106:  // rate
            return Variant(1.0);
        case 107:  // volume
            if (kind == automation::CallKind::PropertyPut) {
                volume = args.back().AsInt();
                return {};
            }
            return Variant(volume);
        case 201:  // playlist count
        case 501:  // array count
            return Variant(1);
        case 202:  // playlist name
            return Variant("Mix");
        case 761:  // getItemInfo
            return Variant("Ann");
        case 764:  // media name
            return Variant("Song");
        case 301:  // drives
            return Variant(0);
        case 4:    // controls
        case 5:    // settings
        case 9:    // playlistCollection
        case 13:   // currentPlaylist
        case 14:   // cdromCollection
        case 502:  // item
        case 553:  // getAll
        case 554:  // getByName
            // A put on one of these is accepted and changes nothing.
            return kind == automation::CallKind::PropertyPut ? Variant() : self;
        default:
            return {};
    }
}

std::unique_ptr<ui::Window> ScriptedPlayer::CreateView(ui::Window& parent, int id,
                                                       const ui::Rect& rect) {
    auto view = std::make_unique<ui::Static>();
    view->Create(parent, {id, resources::ControlKind::Static, "", rect.left, rect.top, rect.Width(),
                          rect.Height()});
    return view;
}
