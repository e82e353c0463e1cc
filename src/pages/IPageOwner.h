#pragma once

#include <cstdint>
#include <string>

#include "link/Frame.h"

class SettingsStore;
namespace automation {
class ObjectRegistry;
}
namespace ui {
class Dialog;
}

// What an application page needs of the main window: the five frame
// senders of the link it owns and their grouping, its window, its
// ignore-disconnect choice, the settings and the automation registry.
class IPageOwner {
public:
    virtual void SendStatusWord(std::uint32_t value) = 0;
    virtual void SendStatusText(const std::string& text) = 0;
    virtual void SendNotesText(const std::string& text) = 0;
    virtual void SendCapabilities(std::uint32_t value) = 0;
    virtual void SendKeyMap(const wire::KeyMap& keyMap) = 0;
    // The frames sent between the two calls leave together, in one write
    // where the link takes it (calls may nest; the outermost end sends).
    virtual void BeginFrames() {}
    virtual void EndFrames() {}

    virtual bool IgnoreDisconnect() const = 0;
    // A link to the handheld is open (a port or a listening socket).
    virtual bool LinkIsOpen() const { return false; }
    virtual ui::Dialog& MainWindow() = 0;
    virtual SettingsStore& Settings() = 0;
    virtual automation::ObjectRegistry& Automation() = 0;

protected:
    ~IPageOwner() = default;
};
