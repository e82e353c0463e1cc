// The host's modal boxes: the message box, the Yes/No question and the
// file-open dialog, as the user sees and answers them.
#include <unistd.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>

#include "qt/QtFixture.h"
#include "resources/ResourceIds.h"
#include "ui/Dialog.h"
#include "ui/FrameWindow.h"
#include "ui/Message.h"
#include "ui/Screen.h"

namespace {

// Common ground for the box tests: main is the window passed as the owner of the boxes, and the
// derived fixtures add the other windows or a folder.
class HostBoxesTest : public QtFixture {
protected:
    HostBoxesTest() { main.Create(); }

    ui::Dialog main{resources::IDD_REMOTE, desktop};
};

TEST_F(HostBoxesTest, AMessageBoxHasTheCaptionTheTextAsItIsAndOneOkButton) {
    // Holds a tag and an ampersand, which Qt can read as rich text or as a shortcut mark. The box
    // must carry the string unchanged.
    const std::string text = "Error <b>opening</b> serial port: 2 & more";
    QString caption;
    QString shown;
    QStringList buttons;
    QWidget* parent = nullptr;
    // Set up before the box opens, because MessageBox returns only once the box is answered. What
    // the callback sees is copied into locals and checked after the box has closed.
    WhenModalShows([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        shown = box->text();
        parent = box->parentWidget();
        for (QAbstractButton* button : box->buttons()) {
            buttons.push_back(button->text());
        }
        // The click ends the modal loop; without it the MessageBox call below would go on waiting.
        box->button(QMessageBox::Ok)->click();
    });
    main.MessageBox(text);
    EXPECT_EQ(caption, "Deskwand");
    EXPECT_EQ(shown.toStdString(), text);
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_EQ(parent, host.WidgetOf(main));
}

// The parameter is the answer itself: true presses Yes and expects true back, false presses No and
// expects false.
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

TEST_F(HostBoxesTest, EnterOnTheQuestionAnswersNo) {
    bool defaultIsNo = false;
    WhenModalShows([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        // The key goes to the box, not to the No button, so the box's own default decides the
        // answer.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(host.AskYesNo(&main, "Allow the handheld at 10.1.2.3 to connect?"));
    EXPECT_TRUE(defaultIsNo);
}

// testing::Bool() runs the test for false and for true; the lambda turns these into readable
// endings of the test names.
INSTANTIATE_TEST_SUITE_P(Answers, YesNoTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Yes" : "No";
                         });

// Where a box stands: above the window the user sees (a full-screen slide
// show, a player window shown last), else above the main window; it keeps
// the main window as its parent, so it outlives the window it stands above.
class BoxAboveTest : public HostBoxesTest {
public:
    enum class Above { Main, Show, Player, Frame };

    // Looks the widget up at the time of the call, because the windows are created and destroyed
    // within a test and a stored pointer would go stale.
    QWidget* WidgetFor(Above above) {
        switch (above) {
            case Above::Show:
                return host.WidgetOf(show);
            case Above::Player:
                return host.WidgetOf(player);
            case Above::Frame:
                return host.WidgetOf(frame);
            default:
                return host.WidgetOf(main);
        }
    }

    // A snapshot taken while the box is up, since the box itself is gone by the time the
    // expectations run.
    struct Seen {
        QWindow* transientFor = nullptr;
        QWidget* parent = nullptr;
        QPoint centre;
    };

    // Opens a message box (or the question), runs whileOpen once it is up,
    // and notes where it stands then.
    Seen OpenBox(bool question, const std::function<void()>& whileOpen = {}) {
        Seen seen;
        WhenModalShows([&](QWidget& modal) {
            // Runs before anything is noted, so the snapshot shows where the box stands after the
            // change, not where it opened.
            if (whileOpen) {
                whileOpen();
            }
            // The transient parent is what tells the window system which window to keep the box
            // above. It is separate from the QWidget parent, which is why both are noted.
            seen.transientFor =
                modal.windowHandle() != nullptr ? modal.windowHandle()->transientParent() : nullptr;
            seen.parent = modal.parentWidget();
            seen.centre = modal.geometry().center();
            // Message box and question are both QDialogs, so one reject closes either and lets the
            // blocked call below return. The answer is of no interest here.
            static_cast<QDialog&>(modal).reject();
        });
        if (question) {
            host.AskYesNo(&main, "Allow the handheld at 10.1.2.3 to connect?");
        } else {
            main.MessageBox("Error (32) writing on network port, process aborted");
        }
        return seen;
    }

    // The stacking and the position must follow the expected window, while the parent must be the
    // main window in each case. The assertion leaves only this helper, so a loop that calls it
    // goes on with its next case.
    void ExpectAbove(const Seen& seen, Above above, const std::string& name) {
        QWidget* target = WidgetFor(above);
        ASSERT_NE(target, nullptr) << name;
        EXPECT_EQ(seen.transientFor, target->windowHandle()) << name;
        EXPECT_EQ(seen.parent, host.WidgetOf(main)) << name;
        EXPECT_TRUE(target->frameGeometry().contains(seen.centre)) << name;
    }

    void StartShow() {
        show.SetContent("Agenda", "", ui::Screen::Shade::Content);
        show.Create(desktop);
    }
    void ShowPlayer() {
        player.Create(&main);
        player.ShowWindow(ui::SW_SHOW);
    }

    // The arrange lambdas belong to a test class derived from this one, and C++ lets such code
    // reach a protected member only through its own type. They hold a BoxAboveTest reference, so
    // main needs this public way in.
    ui::Dialog& Main() { return main; }

    ui::Screen show;
    ui::Dialog player{resources::IDD_WAIT, desktop};
    ui::FrameWindow frame;  // the media player's window
};

TEST_F(BoxAboveTest, BoxesStandAboveTheWindowInSight) {
    const struct {
        const char* name;
        std::function<void(BoxAboveTest&)> arrange;
        Above above;
    } cases[] = {
        {"the main window alone", [](BoxAboveTest&) {}, Above::Main},
        {"a slide show over the main window", [](BoxAboveTest& t) { t.StartShow(); }, Above::Show},
        {"the main window minimised under the show",
         [](BoxAboveTest& t) {
             t.StartShow();
             // A minimised main window shows the user nothing, so the box belongs above the show
             // that is still in sight.
             t.Main().ShowWindow(ui::SW_MINIMIZE);
         },
         Above::Show},
        {"the show ended",
         [](BoxAboveTest& t) {
             t.StartShow();
             // Hidden but not destroyed: the show still exists, so its existence alone must not
             // attract the box.
             t.show.ShowWindow(ui::SW_HIDE);
         },
         Above::Main},
        {"a player window, the main window minimised",
         [](BoxAboveTest& t) {
             t.ShowPlayer();
             t.Main().ShowWindow(ui::SW_MINIMIZE);
         },
         Above::Player},
        {"a player window shown after the full-screen show",
         [](BoxAboveTest& t) {
             t.StartShow();
             // The player is shown last, yet the show is expected: a full-screen window comes
             // before the order of showing.
             t.ShowPlayer();
         },
         Above::Show},
    };
    for (const auto& c : cases) {
        for (const bool question : {false, true}) {
            // Undoes the minimising that an earlier case may have left behind, so each case starts
            // from a main window in sight.
            main.ShowWindow(ui::SW_RESTORE);
            c.arrange(*this);
            const std::string name = std::string(c.name) + (question ? ", question" : ", box");
            ExpectAbove(OpenBox(question), c.above, name);
            // The windows are members shared by all cases, and the next arrange may call Create on
            // them again, so they are destroyed here. Exists is asked first because some cases
            // create only one of them or none.
            if (show.Exists()) {
                show.DestroyWindow();
            }
            if (player.Exists()) {
                player.DestroyWindow();
            }
        }
    }
}

TEST_F(BoxAboveTest, AnOpenBoxFollowsAShowThatStartsAndEndsBehindIt) {
    main.ShowWindow(ui::SW_SHOW);
    // The box opens above the main window and the show starts only then, so the box has to move
    // while it is open.
    ExpectAbove(OpenBox(false,
                        [&] {
                            StartShow();
                            main.ShowWindow(ui::SW_MINIMIZE);
                        }),
                Above::Show, "the show started while the box was open");
    // The show from the step before is still running when the question opens. Its end must bring
    // the question back to the main window, although nothing here restores that window.
    ExpectAbove(OpenBox(true, [&] { show.DestroyWindow(); }), Above::Main,
                "the show ended while the question was open");
}

TEST_F(BoxAboveTest, AnOpenBoxFollowsAPlayerWindowIntoFullScreenAndBack) {
    frame.Create(desktop, "Deskwand - WMP", resources::IDR_MAINFRAME);
    frame.ShowWindow(ui::SW_SHOW);
    // Minimising and restoring makes the main window the one shown last, ahead of the player,
    // without touching the player.
    main.ShowWindow(ui::SW_MINIMIZE);
    main.ShowWindow(ui::SW_RESTORE);
    ExpectAbove(OpenBox(false), Above::Main, "the main window came back after the player");
    // Going full screen is enough to bring the player to the front again, even though the main
    // window was shown after it.
    ExpectAbove(OpenBox(false, [&] { frame.SetFullScreen(true); }), Above::Frame,
                "the player went full screen while the box was open");
    ExpectAbove(OpenBox(true,
                        [&] {
                            // Full screen has to end first: while it lasts, it outranks the main
                            // window however recently that was restored.
                            frame.SetFullScreen(false);
                            main.ShowWindow(ui::SW_MINIMIZE);
                            main.ShowWindow(ui::SW_RESTORE);
                        }),
                Above::Main, "the player left full screen and the main window came back");
}

class FileDialogTest : public HostBoxesTest {
protected:
    // Answers the file dialog with name (in the temporary folder) or cancels
    // it when name is empty; returns what the host returned.
    std::optional<std::string> Choose(const QString& name) {
        // Prepared before GetOpenFileName, which blocks until the dialog is answered from inside
        // this callback.
        WhenModalShows([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            // Read ahead of the branch, so the filters are noted for a cancelled dialog as well.
            filters = dialog->nameFilters();
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            answer.ChooseFile(*dialog, folder.filePath(name));
        });
        return host.GetOpenFileName(
            &main, "Presentations (*.ppt;*.pps)|*.ppt;*.pps|All Files (*.*)|*.*||", "ppt");
    }

    QTemporaryDir folder;
    QStringList filters;
};

TEST_F(FileDialogTest, TakesAMissingFileAndAppendsTheDefaultExtension) {
    ASSERT_TRUE(folder.isValid());
    // No such file is created in the folder: the name must come back although the file is missing,
    // with the default extension added.
    const std::optional<std::string> chosen = Choose("talk");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.filePath("talk.ppt").toStdString());
    // The host's filter string holds pairs of caption and pattern parted by bars. In Qt's form the
    // semicolon between patterns becomes a space and *.* becomes *, which also matches names
    // without a dot.
    EXPECT_EQ(filters, (QStringList{"Presentations (*.ppt *.pps)", "All Files (*)"}));
}

TEST_F(FileDialogTest, KeepsAnExtensionThatIsThere) {
    ASSERT_TRUE(folder.isValid());
    // The extension is neither the default nor in the first filter, yet it stays: the result must
    // not become notes.odp.ppt.
    EXPECT_EQ(Choose("notes.odp"), folder.filePath("notes.odp").toStdString());
}

TEST_F(FileDialogTest, CancelledGivesNothing) {
    // An empty optional tells a cancelled dialog apart from any chosen path.
    EXPECT_EQ(Choose(QString()), std::nullopt);
}

}  // namespace
