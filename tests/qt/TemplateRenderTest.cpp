// Every dialog template renders: each control as the widget of its kind,
// with its id's text, initial visibility, enabled state and the geometry
// its dialog units give with the dialog font.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <string>

#include "qt/DialogUnits.h"
#include "qt/QtFixture.h"
#include "qt/QtTabWidget.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Dialog.h"

namespace {

using resources::ControlKind;
namespace cs = resources::cs;

// The widget's kind and text, or what is wrong with them.
std::string KindProblem(const resources::ControlTemplate& c, QWidget& widget) {
    const QString text = QString::fromUtf8(c.text != nullptr ? c.text : "");
    switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = qobject_cast<QPushButton*>(&widget);
            if (button == nullptr) {
                return "not a push button";
            }
            if (button->isDefault() != (c.kind == ControlKind::DefPushButton)) {
                return "default button flag wrong";
            }
            return button->text() == text ? "" : "text " + button->text().toStdString();
        }
        case ControlKind::AutoCheckBox: {
            auto* box = qobject_cast<QCheckBox*>(&widget);
            if (box == nullptr) {
                return "not a check box";
            }
            return box->text() == text && !box->isChecked() ? "" : "text or check wrong";
        }
        case ControlKind::Edit: {
            auto* edit = qobject_cast<QLineEdit*>(&widget);
            if (edit == nullptr) {
                return "not an edit";
            }
            if (edit->isReadOnly() != ((c.style & cs::ReadOnly) != 0)) {
                return "read-only flag wrong";
            }
            if (((c.style & cs::Center) != 0) != ((edit->alignment() & Qt::AlignHCenter) != 0)) {
                return "not centred as the template says";
            }
            return edit->text() == text ? "" : "text " + edit->text().toStdString();
        }
        case ControlKind::ComboBox:
            return qobject_cast<QComboBox*>(&widget) != nullptr ? "" : "not a combo box";
        case ControlKind::TabControl:
            return dynamic_cast<qt::QtTabWidget*>(&widget) != nullptr ? "" : "not a tab control";
        case ControlKind::Static: {
            auto* label = qobject_cast<QLabel*>(&widget);
            if (label == nullptr) {
                return "not a label";
            }
            return label->text() == text ? "" : "text " + label->text().toStdString();
        }
        case ControlKind::Icon: {
            auto* label = qobject_cast<QLabel*>(&widget);
            return label != nullptr && !label->pixmap().isNull() ? "" : "no icon shown";
        }
        case ControlKind::GroupBox: {
            auto* group = qobject_cast<QGroupBox*>(&widget);
            if (group == nullptr) {
                return "not a group box";
            }
            return group->title() == text ? "" : "title " + group->title().toStdString();
        }
        case ControlKind::Picture:
            // Its pixels come from the program; empty until then.
            return qobject_cast<QLabel*>(&widget) != nullptr ? "" : "not a picture";
        case ControlKind::Progress:
        case ControlKind::ListView:
            return "a kind no template holds";
    }
    return "unknown kind";
}

class TemplateRenderTest : public QtFixture, public testing::WithParamInterface<int> {};

TEST_P(TemplateRenderTest, EveryControlAsTheTemplateSays) {
    // The lookup result is used without a check, so the parameter must be the id of an existing
    // template; the instantiation below takes its values from the list of template ids.
    const resources::DialogTemplate& t = *resources::FindDialogTemplate(GetParam());
    ui::Dialog dialog(GetParam(), desktop);
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(ui::SW_SHOW);
    QWidget* top = host.WidgetOf(dialog);
    ASSERT_NE(top, nullptr);
    const qt::DialogUnits units = qt::DialogUnits::FromFont(top->font());
    // With the usual four horizontal units to the base width and eight vertical ones to the base
    // height, these floors mean that a dialog unit is never smaller than a pixel.
    EXPECT_GE(units.BaseX(), 4);
    EXPECT_GE(units.BaseY(), 8);

    // A child dialog is a page inside another window and has no title bar, so its caption is not
    // compared.
    if ((t.style & resources::ds::Child) == 0) {
        EXPECT_EQ(top->windowTitle().toStdString(), t.caption);
    }
    EXPECT_EQ(top->size(), QSize(units.X(t.cx), units.Y(t.cy)));

    const std::vector<ui::Window*>& controls = dialog.Children();
    // This has to stop the test, because the loop uses one index for both lists. It also fixes the
    // order: the n-th child window must be the n-th control of the template.
    ASSERT_EQ(controls.size(), t.controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const resources::ControlTemplate& c = t.controls[i];
        const std::string where = "control " + std::to_string(c.id) + " (#" + std::to_string(i) +
                                  ") of dialog " + std::to_string(t.id);
        EXPECT_EQ(controls[i]->GetDlgCtrlID(), c.id) << where;
        QWidget* widget = host.WidgetOf(*controls[i]);
        ASSERT_NE(widget, nullptr) << where;
        EXPECT_EQ(widget->parentWidget(), top) << where;
        EXPECT_EQ(KindProblem(c, *widget), "") << where;
        // isVisibleTo asks whether the control would show if the dialog did, so the answer depends
        // on the control's own hidden state and not on whether the dialog is on screen.
        EXPECT_EQ(widget->isVisibleTo(top), (c.style & cs::Hidden) == 0) << where;
        EXPECT_EQ(widget->isEnabled(), (c.style & cs::Disabled) == 0) << where;

        // The template gives a corner and a size, while the rectangle takes two corners: x 10 with
        // width 50 becomes left 10 and right 60.
        QRect expected = units.ToPixels(ui::Rect{c.x, c.y, c.x + c.cx, c.y + c.cy});
        if (c.kind == ControlKind::ComboBox) {
            // The template's height includes the dropped list.
            expected.setHeight(widget->sizeHint().height());
            // Makes sure that the template's height really was the larger one, so that putting the
            // closed box's height in its place is justified.
            EXPECT_LT(expected.height(), units.Y(c.cy)) << where;
        }
        EXPECT_EQ(widget->geometry(), expected) << where;
    }
}

// The range begins and ends with two separate calls, so DialogTemplateIds has to give the same
// container each time.
INSTANTIATE_TEST_SUITE_P(AllTemplates, TemplateRenderTest,
                         testing::ValuesIn(resources::DialogTemplateIds().begin(),
                                           resources::DialogTemplateIds().end()),
                         [](const testing::TestParamInfo<int>& info) {
                             // The id makes the test name, such as Dialog129 for 129. Names within
                             // a suite must be unique, so no id may be listed twice.
                             return "Dialog" + std::to_string(info.param);
                         });

class RenderTest : public QtFixture {};

TEST_F(RenderTest, TheLinkKindListShowsItsEntriesInOrder) {
    ui::Dialog dialog(resources::IDD_REMOTE, desktop);
    ASSERT_TRUE(dialog.Create());
    auto* combo =
        qobject_cast<QComboBox*>(host.WidgetOf(*dialog.GetDlgItem(resources::IDC_LINKKIND)));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Serial Port:");
    EXPECT_EQ(combo->itemText(1), "Net Port:");
    EXPECT_EQ(combo->itemText(2), "Web Page:");
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(RenderTest, LabelsOfTheTemplatesFitTheirRoom) {
    // A label clipped by more than a pixel or two is unreadable; the font and
    // the units come from the same place, so this holds on any font.
    for (int id : resources::DialogTemplateIds()) {
        // The dialogs are created but not shown, so the label widths must already be right after
        // Create.
        ui::Dialog dialog(id, desktop);
        ASSERT_TRUE(dialog.Create());
        for (ui::Window* control : dialog.Children()) {
            auto* label = qobject_cast<QLabel*>(host.WidgetOf(*control));
            // Icons are labels too, but have no text to measure, so they are passed over here
            // along with the empty labels.
            if (label == nullptr || label->text().isEmpty()) {
                continue;
            }
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            // The text is measured as one line. In a label 100 pixels wide a text of 102 still
            // passes and one of 103 fails.
            EXPECT_LE(needed, label->width() + 2)
                << "\"" << label->text().toStdString() << "\" of dialog " << id;
        }
    }
}

TEST_F(RenderTest, ThePortFieldsHoldADevicePath) {
    ui::Dialog dialog(resources::IDD_REMOTE, desktop);
    ASSERT_TRUE(dialog.Create());
    for (int id : {resources::IDC_COMPORT, resources::IDC_IPPORT}) {
        auto* edit = qobject_cast<QLineEdit*>(host.WidgetOf(*dialog.GetDlgItem(id)));
        ASSERT_NE(edit, nullptr);
        // The frame on both sides, and the line edit's own margin of 2 pixels.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const int needed =
            edit->fontMetrics().horizontalAdvance(QStringLiteral("/dev/ttyUSB0")) + 2 * frame + 4;
        EXPECT_LE(needed, edit->width()) << "edit " << id;
    }
}

}  // namespace
