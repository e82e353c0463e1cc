// The host's modal boxes: the message box, the Yes/No question and the
// file-open dialog, as the user sees and answers them.
#include <unistd.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "qt/QtFixture.h"
#include "resources/ResourceIds.h"
#include "ui/Dialog.h"

namespace {

class HostBoxesTest : public QtFixture {
protected:
    HostBoxesTest() { main.Create(); }

    ui::Dialog main{resources::IDD_REMOTE, desktop};
};

TEST_F(HostBoxesTest, AMessageBoxHasTheCaptionTheTextAsItIsAndOneOkButton) {
    const std::string text = "Error <b>opening</b> serial port: 2 & more";
    QString caption;
    QString shown;
    QStringList buttons;
    QWidget* parent = nullptr;
    WhenModalShows([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        shown = box->text();
        parent = box->parentWidget();
        for (QAbstractButton* button : box->buttons()) {
            buttons.push_back(button->text());
        }
        box->button(QMessageBox::Ok)->click();
    });
    main.MessageBox(text);
    EXPECT_EQ(caption, "Deskwand");
    EXPECT_EQ(shown.toStdString(), text);
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_EQ(parent, host.WidgetOf(main));
}

class YesNoTest : public HostBoxesTest, public testing::WithParamInterface<bool> {};

TEST_P(YesNoTest, TheQuestionReturnsTheAnswer) {
    QString caption;
    WhenModalShows([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        box->button(GetParam() ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    EXPECT_EQ(host.AskYesNo(&main, "Quit?"), GetParam());
    EXPECT_EQ(caption, "Deskwand");
}

INSTANTIATE_TEST_SUITE_P(Answers, YesNoTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Yes" : "No";
                         });

class FileDialogTest : public HostBoxesTest {
protected:
    // Answers the file dialog with name (in the temporary folder) or cancels
    // it when name is empty; returns what the host returned.
    std::optional<std::string> Choose(const QString& name) {
        WhenModalShows([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(folder.filePath(name));
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
        });
        return host.GetOpenFileName(
            &main, "Presentations (*.ppt;*.pps)|*.ppt;*.pps|All Files (*.*)|*.*||", "ppt");
    }

    QTemporaryDir folder;
    QStringList filters;
};

TEST_F(FileDialogTest, TakesAMissingFileAndAppendsTheDefaultExtension) {
    ASSERT_TRUE(folder.isValid());
    const std::optional<std::string> chosen = Choose("talk");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.filePath("talk.ppt").toStdString());
    EXPECT_EQ(filters, (QStringList{"Presentations (*.ppt *.pps)", "All Files (*)"}));
}

TEST_F(FileDialogTest, KeepsAnExtensionThatIsThere) {
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(Choose("notes.odp"), folder.filePath("notes.odp").toStdString());
}

TEST_F(FileDialogTest, CancelledGivesNothing) {
    EXPECT_EQ(Choose(QString()), std::nullopt);
}

}  // namespace
