/*
 * Finds a spoken name for an edit or combo box by looking its id up in the template of the dialog
 * that holds it. A fixed name from the table comes first, then the text of the static control just
 * before it in the template. Other cases give an empty string.
 */
#include "qt/AccessibleName.h"

#include "resources/ResourceIds.h"
#include "ui/Dialog.h"

namespace qt {

namespace {

using namespace resources;

struct NamedControl {
    int dialogId;
    int controlId;
    const char* name;
};

// The controls with no label before them.
constexpr NamedControl kNames[] = {
    {IDD_REMOTE, IDC_LINKKIND, "Link Kind"}, {IDD_REMOTE, IDC_COMPORT, "Serial Port"},
    {IDD_REMOTE, IDC_IPPORT, "Net Port"},    {IDD_REMOTE, IDC_WEBPORT, "Web Page Port"},
    {IDD_POWERPOINT, IDC_STATUS, "Status"},  {IDD_MEDIAPLAYER, IDC_STATUS, "Status"},
    {IDD_ITUNES, IDC_STATUS, "Status"},
};

// A label's text as a name: without its mnemonic marks and its colon.
QString LabelName(const char* text) {
    // Trimmed before the colon test, so a blank after the colon does not hide it: "&Port: "
    // becomes "Port".
    QString name = QString::fromUtf8(text).remove(QLatin1Char('&')).trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name;
}

}  // namespace

QString AccessibleName::Of(const ui::Window& control) {
    const auto* dialog = dynamic_cast<const ui::Dialog*>(control.GetParent());
    // A control whose parent is not a dialog with a template has nothing to look up, and a dialog
    // inside a dialog is not named here.
    if (dialog == nullptr || dialog->Template() == nullptr ||
        dynamic_cast<const ui::Dialog*>(&control) != nullptr) {
        return {};
    }
    const int id = control.GetDlgCtrlID();
    const auto& controls = dialog->Template()->controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& own = controls[i];
        // kStaticId does not single out one control, so it never counts as a match.
        if (own.id != id || id == kStaticId) {
            continue;
        }
        const bool holdsValue = own.kind == ControlKind::Edit || own.kind == ControlKind::ComboBox;
        if (!holdsValue) {
            return {};  // a button's text, a tab's text: Qt names it
        }
        for (const NamedControl& named : kNames) {
            if (named.dialogId == dialog->TemplateId() && named.controlId == id) {
                return QString::fromUtf8(named.name);
            }
        }
        if (i > 0 && controls[i - 1].kind == ControlKind::Static &&
            controls[i - 1].text != nullptr) {
            return LabelName(controls[i - 1].text);
        }
        return {};
    }
    return {};
}

}  // namespace qt
