/*
 * Keeps the user-visible texts in one constant table and hands them out by id. LoadString searches
 * the table from the top and returns the text as it stands, so filling in placeholders is left to
 * the caller.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace resources {

namespace {

// Several texts are printf formats, and the arguments must match them in order and type: IDS_SLIDE
// takes two ints and a string, while the errors with %ld take a long. Changing a placeholder here
// means changing the callers too.
constexpr std::pair<int, const char*> kStrings[] = {
    {IDS_ABOUTBOX, "&About Deskwand..."},
    {IDS_SLIDE, "Slide %d/%d - %s"},
    {IDS_PAUSE, "Pause"},
    {IDS_READY, "Ready"},
    {IDS_NOPRESENTATION, "No presentation"},
    {IDS_ENDED, "Ended"},
    {IDS_NOCONNECTION, "No connection"},
    {IDS_NOPLAYLIST, "No playlist selected"},
    {IDS_JOINED, "Joined %s"},
    {IDS_TAB_SETUP, "Setup"},
    {IDS_TAB_FIRST + 0, "PowerPoint"},
    {IDS_TAB_FIRST + 1, "WMP"},
    {IDS_TAB_FIRST + 2, "iTunes"},
    {IDS_ACTION_STARTPAUSE, "Start/Pause"},
    {IDS_ACTION_NEXT, "Next"},
    {IDS_ACTION_PREVIOUS, "Previous"},
    {IDS_ACTION_LAST, "Last"},
    {IDS_ACTION_FIRST, "First"},
    {IDS_ACTION_STOP, "Stop"},
    {IDS_ACTION_NOTES, "Notes"},
    {IDS_ACTION_FASTFORWARD, "Fast Forward"},
    {IDS_ACTION_REWIND, "Rewind"},
    {IDS_ACTION_VOLUMEUP, "Volume Up"},
    {IDS_ACTION_VOLUMEDOWN, "Volume Down"},
    {IDS_ACTION_NONE, "None"},
    {IDS_WAIT_STARTING, "Wait... Starting %s."},
    {IDS_WAIT_CLOSING, "Wait... Cleaning up and closing."},
    {IDS_WAIT_CONNECTING, "Wait... Connecting."},
    {IDS_FORGETPHONES, "Forget every paired phone?\nEach must pair again with a new code."},
    {IDS_ERR_OLE, "Initialization error (OLE)"},
    {IDS_ERR_SOCKETS, "Initialization error (sockets)"},
    {IDS_ERR_POWERPOINT, "Cannot open PowerPoint"},
    {IDS_ERR_MEDIAPLAYER, "Cannot open Window Media Player"},
    {IDS_ERR_OPENSERIAL, "Error opening serial port: %ld"},
    {IDS_ERR_OPENIP, "Error opening IP port"},
    {IDS_ERR_CONFIGSERIAL, "Error configuring serial port"},
    {IDS_ERR_READSERIAL, "Error (%ld) reading on serial port, process aborted"},
    {IDS_ERR_READNET, "Error (%ld) reading on network port, process aborted"},
    {IDS_ERR_WRITESERIAL, "Error (%ld) writing on serial port, process aborted"},
    {IDS_ERR_WRITENET, "Error (%ld) writing on network port, process aborted"},
    {IDS_ERR_FRAMESDROPPED,
     "%ld frames for the handheld were dropped: they came faster than it takes them"},
};

}  // namespace

// The scan does not rely on the order of the entries; if an id were listed twice, the first entry
// would win.
std::string LoadString(int id) {
    auto it = std::find_if(std::begin(kStrings), std::end(kStrings),
                           [id](const auto& entry) { return entry.first == id; });
    // Ids are plain ints, so a control id passed by mistake still compiles: IDC_OPENFILE (1002)
    // matches no entry, prints "deskwand: no string 1002" and yields an empty text.
    if (it == std::end(kStrings)) {
        std::fprintf(stderr, "deskwand: no string %d\n", id);
        return {};
    }
    return it->second;
}

}  // namespace resources
