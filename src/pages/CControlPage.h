#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "automation/AutomationError.h"
#include "link/Frame.h"
#include "pages/ActionList.h"
#include "pages/IPageOwner.h"
#include "ui/Dialog.h"

// The base of the application pages: what every page reports to the
// handheld, when it is sent, the handheld's link state for the page, the
// key map, and OK and Cancel forwarded to the main window.
class CControlPage : public ui::Dialog {
public:
    enum LinkState : std::int32_t { away = 0, arrived = 1, present = 2 };
    static constexpr std::int32_t kNoConnection = 0xFFFF;

    CControlPage(int templateId, IPageOwner* owner, ui::Window* parent);

    virtual void OnLinkByte(std::uint8_t byte);
    // The handheld went without 'X' (its connection ended or was reset):
    // what 'X' does, and the handheld is away.
    void OnHandheldGone();
    virtual void RefreshStatus();
    virtual void SendFullState();
    virtual void SendNotesText(const std::string& text);
    virtual void UpdateControls() = 0;
    virtual void CloseTarget();
    virtual bool QueryStatus(std::uint32_t& word, std::string& text) = 0;
    virtual void DescribeStatus(std::uint32_t& word, std::string& text) = 0;

    void LoadKeyMap();
    void SaveKeyMap();

    const std::string& ShortName() const { return m_strShortName; }
    std::int32_t GetLinkState() const { return m_nLinkState; }
    std::int32_t GetStateKey() const { return m_nStateKey; }
    std::uint32_t GetStatusWord() const { return m_dwStatus; }
    const std::string& GetStatusText() const { return m_strStatus; }
    std::uint32_t GetCapabilities() const { return m_dwCapabilities; }
    const wire::KeyMap& GetKeyMap() const { return m_keyMap; }
    const ActionList& GetActions() const { return m_actions; }

    void OnOK() override;
    void OnCancel() override;
    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

    // The Key Map button: the dialog, and the map to the handheld after OK.
    void OnKeyMap();

protected:
    // Adds an action to the list, with its name from the string table.
    void AddAction(std::uint8_t code, int nameId);
    void AddActions(std::span<const ActionDef> actions);
    // Runs a page action; a failed automation call ends it and is shown to
    // the user in an error box, and the page goes on.
    template <class Action>
    void Guarded(Action action) {
        try {
            action();
        } catch (const automation::AutomationError& error) {
            m_pOwner->MainWindow().MessageBox(error.Description());
        }
    }

    IPageOwner* m_pOwner;
    std::string m_strShortName;
    std::int32_t m_nLinkState = away;
    std::int32_t m_nStateKey = kNoConnection;
    std::int32_t m_nItemCount = 0;
    std::int32_t m_nItemPos = 0;
    std::uint32_t m_dwStatus = 0;
    std::string m_strStatus;
    std::uint32_t m_dwCapabilities = 0;
    wire::KeyMap m_keyMap{};
    std::int32_t m_bClearNotes = 0;
    ActionList m_actions;
};
