/*
 * Puts Qt widgets behind the model's windows and runs the modal boxes. WindowCreated has
 * MakeMirror build a mirror and files it in two maps, one from model window to mirror and one from
 * widget to model window, which the lookups use in either direction. WindowChanged passes a change
 * to the mirror at once, or queues it until the pacer calls ApplyDeferred. User actions return
 * through Resync, which applies the model's state again and lets nested loops check whether they
 * may end. A parent must be announced before its controls, because they are built inside its
 * mirror's container.
 */
#include "qt/QtHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>
#include <utility>

#include "qt/AccessibleName.h"
#include "qt/FileFilter.h"
#include "qt/QtButtonMirror.h"
#include "qt/QtComboMirror.h"
#include "qt/QtDialogMirror.h"
#include "qt/QtEditMirror.h"
#include "qt/QtFrameMirror.h"
#include "qt/QtKeyboard.h"
#include "qt/QtListMirror.h"
#include "qt/QtPaintPacer.h"
#include "qt/QtPictureMirror.h"
#include "qt/QtProgressMirror.h"
#include "qt/QtScreenMirror.h"
#include "qt/QtStaticMirror.h"
#include "qt/QtTabMirror.h"
#include "ui/Diagnostics.h"
#include "ui/Dialog.h"

namespace qt {

namespace {

const QString kCaption = QStringLiteral("Deskwand");

}  // namespace

// The keyboard and the pacer are made before m_deferred and m_boxes, which are declared later, so
// their constructors must not call back into this host.
QtHost::QtHost(QtEventLoop& loop)
    : m_loop(loop),
      m_keyboard(std::make_unique<QtKeyboard>(*this)),
      m_pacer(std::make_unique<QtPaintPacer>([this] { ApplyDeferred(); })) {
    // The context object is qApp, so Qt does not drop this connection when the host goes. The
    // destructor needs the kept handle to do it.
    m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, qApp,
                                         [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

QtHost::~QtHost() {
    // This comes first because hiding the widgets below can move the focus, and FocusMoved would
    // then reach for model windows during the teardown.
    QObject::disconnect(m_focusConnection);
    // Each mirror hides its widget and only schedules its deletion, so the posted deletions can be
    // carried out only after this.
    m_mirrors.clear();
    // The widgets that went with deleteLater, before the application goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Screens, frames and dialogs come first because they can do without a parent mirror. The
// remaining kinds are controls and need a container to sit in. A null result means that the window
// gets no widget.
std::unique_ptr<QtMirror> QtHost::MakeMirror(ui::Window& window) {
    ui::Window* parent = window.GetParent();
    QtMirror* parentMirror = MirrorOf(parent);
    if (window.Kind() == ui::WindowKind::Screen) {
        return std::make_unique<QtScreenMirror>(*this, static_cast<ui::Screen&>(window));
    }
    if (window.Kind() == ui::WindowKind::Frame) {
        return std::make_unique<QtFrameMirror>(*this, static_cast<ui::FrameWindow&>(window));
    }
    if (window.Kind() == ui::WindowKind::Dialog) {
        auto& dialog = static_cast<ui::Dialog&>(window);
        // A dialog with a parent is its child pane only when its template
        // says child; otherwise the parent is the owner of a top-level one.
        const bool child = parentMirror != nullptr && dialog.IsChild();
        // A child dialog whose parent has a mirror goes into that container and uses its units. If
        // the parent has no mirror, even a child dialog becomes a top-level one with default
        // units.
        return std::make_unique<QtDialogMirror>(*this, dialog,
                                                child ? parentMirror->Container() : nullptr,
                                                child ? nullptr : OwnerWidget(parent),
                                                child ? parentMirror->ChildUnits() : DialogUnits());
    }
    if (parent == nullptr) {
        return nullptr;  // a plain top-level window has nothing to show
    }
    if (parentMirror == nullptr || parentMirror->Container() == nullptr) {
        ui::ReportLayerError("control " + std::to_string(window.GetDlgCtrlID()) +
                             " has no parent window on the screen");
        return nullptr;
    }
    QWidget& container = *parentMirror->Container();
    const DialogUnits& units = parentMirror->ChildUnits();
    switch (window.Kind()) {
        case ui::WindowKind::Button:
            return std::make_unique<QtButtonMirror>(*this, static_cast<ui::Button&>(window),
                                                    container, units);
        case ui::WindowKind::Edit:
            return std::make_unique<QtEditMirror>(*this, static_cast<ui::Edit&>(window), container,
                                                  units);
        case ui::WindowKind::ComboBox:
            return std::make_unique<QtComboMirror>(*this, static_cast<ui::ComboBox&>(window),
                                                   container, units);
        case ui::WindowKind::TabControl:
            return std::make_unique<QtTabMirror>(*this, static_cast<ui::TabControl&>(window),
                                                 container, units);
        case ui::WindowKind::Static:
            return std::make_unique<QtStaticMirror>(*this, static_cast<ui::Static&>(window),
                                                    container, units);
        case ui::WindowKind::Picture:
            return std::make_unique<QtPictureMirror>(*this, static_cast<ui::Picture&>(window),
                                                     container, units);
        case ui::WindowKind::Progress:
            return std::make_unique<QtProgressMirror>(*this, static_cast<ui::ProgressBar&>(window),
                                                      container, units);
        case ui::WindowKind::ListView:
            return std::make_unique<QtListMirror>(*this, static_cast<ui::ListView&>(window),
                                                  container, units);
        // Other kinds get no mirror and no report. Later changes to them end in ApplyChange, where
        // MirrorOf finds nothing.
        default:
            return nullptr;
    }
}

void QtHost::WindowCreated(ui::Window& window) {
    std::unique_ptr<QtMirror> mirror = MakeMirror(window);
    if (!mirror) {
        return;
    }
    QtMirror* made = mirror.get();
    if (const QString name = AccessibleName::Of(window); !name.isEmpty() && made->Widget()) {
        made->Widget()->setAccessibleName(name);
    }
    // Frames do not count here. The pointer clears itself when the widget is deleted, after which
    // the next dialog without a parent takes the place.
    if (!m_main && window.Kind() == ui::WindowKind::Dialog && window.GetParent() == nullptr &&
        made->Widget() != nullptr) {
        m_main = made->Widget();
    }
    // Both maps are filled before ApplyAll, because applying the focus can come straight back
    // through FocusMoved, which has to find this window by its widget.
    m_windows[made->Widget()] = &window;
    m_mirrors[&window] = std::move(mirror);
    made->ApplyAll();
    FollowTopWindow(made->Widget(), false);
}

void QtHost::WindowDestroyed(ui::Window& window) {
    auto it = m_mirrors.find(&window);
    if (it == m_mirrors.end()) {
        return;
    }
    // Queued changes hold a bare pointer to the window, so they go together with its mirror.
    std::erase_if(m_deferred, [&window](const auto& change) { return change.first == &window; });
    // The widget is looked up while its mirror still exists. The boxes are refreshed only after
    // the mirror's destructor has hidden it.
    QWidget* widget = it->second->Widget();
    const bool topLevel = widget != nullptr && widget->isWindow();
    m_windows.erase(widget);
    m_mirrors.erase(it);
    if (topLevel) {
        m_boxes.Refresh(false);
    }
}

void QtHost::WindowChanged(ui::Window& window, ui::Change change) {
    // While the handheld's bytes keep coming, new texts and enabled states
    // reach the widgets with the next paint: the answers to the handheld do
    // not wait for them.
    const bool deferrable = change == ui::Change::Text || change == ui::Change::Content ||
                            change == ui::Change::Enabled;
    if (deferrable && m_pacer->InputBusy()) {
        const std::pair<ui::Window*, ui::Change> entry{&window, change};
        // An entry names the window and the kind of change, not the new value. Three text changes
        // in one burst leave one entry, and the widget gets the last text.
        if (std::find(m_deferred.begin(), m_deferred.end(), entry) == m_deferred.end()) {
            m_deferred.push_back(entry);
        }
        m_pacer->Defer();
        return;
    }
    ApplyChange(window, change);
}

// The queue is emptied before the walk, so a change that is queued while a mirror applies another
// goes into a new list and does not disturb the loop.
void QtHost::ApplyDeferred() {
    // Each shows the window's state of now, so the order does not matter.
    for (const auto& [window, change] : std::exchange(m_deferred, {})) {
        ApplyChange(*window, change);
    }
}

void QtHost::ApplyChange(ui::Window& window, ui::Change change) {
    if (QtMirror* mirror = MirrorOf(&window)) {
        mirror->Apply(change);
        // These changes can alter which top-level window is in sight, so the boxes are told. Only
        // Activate counts as bringing one forward.
        if (change == ui::Change::Visible || change == ui::Change::ShowState ||
            change == ui::Change::Activate || change == ui::Change::FullScreen) {
            FollowTopWindow(mirror->Widget(), change == ui::Change::Activate);
        }
    }
}

void QtHost::FollowTopWindow(QWidget* widget, bool broughtForward) {
    if (widget == nullptr || !widget->isWindow()) {
        return;
    }
    // A hidden or minimised window is not reported as shown, but the boxes are still refreshed,
    // since it may just have gone out of sight.
    if (widget->isVisible() && !widget->isMinimized()) {
        m_boxes.Shown(*widget);
    }
    m_boxes.Refresh(broughtForward);
}

// Null is accepted, so MakeMirror can ask for the parent of a window that has none.
QtMirror* QtHost::MirrorOf(const ui::Window* window) const {
    if (window == nullptr) {
        return nullptr;
    }
    auto it = m_mirrors.find(window);
    return it != m_mirrors.end() ? it->second.get() : nullptr;
}

QWidget* QtHost::WidgetOf(const ui::Window& window) const {
    QtMirror* mirror = MirrorOf(&window);
    return mirror != nullptr ? mirror->Widget() : nullptr;
}

// The walk goes upwards because the focus may sit on an inner widget of a control, which has no
// entry of its own.
ui::Window* QtHost::WindowAt(const QWidget* widget) const {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        auto it = m_windows.find(widget);
        if (it != m_windows.end()) {
            return it->second;
        }
        // The parent of a top-level widget is merely its owner. Without this stop, a message box
        // over a dialog would be taken for the dialog.
        if (widget->isWindow()) {
            break;
        }
    }
    return nullptr;
}

void QtHost::Resync(const ui::Window::Handle& handle, ui::Change change) {
    auto anchor = handle.lock();
    // The action may have destroyed the window. Nested loops are checked in either case, as its
    // closing may be what one of them waits for.
    if (anchor && *anchor != nullptr) {
        ApplyChange(**anchor, change);
    }
    UserActed();
}

void QtHost::UserActed() {
    m_loop.CheckNestedLoops();
}

// Any mirrored window will do as owner: for a button this gives the top-level window around it.
// Without a widget the box has no owner.
QWidget* QtHost::OwnerWidget(const ui::Window* owner) const {
    QWidget* widget = owner != nullptr ? WidgetOf(*owner) : nullptr;
    return widget != nullptr ? widget->window() : nullptr;
}

void QtHost::FocusMoved(QWidget* now) {
    ui::Window* window = WindowAt(now);
    // A window that already has the model's focus is left alone, which ends the round trip when
    // ApplyFocus moved the keyboard here itself. When the focus leaves the application, now is
    // null and the model keeps its focus.
    if (window == nullptr || window->Kind() == ui::WindowKind::Dialog || !window->Exists() ||
        window->HasFocus()) {
        return;
    }
    window->SetFocus();
}

void QtHost::MessageBox(ui::Window* owner, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, kCaption, QString::fromStdString(text), QMessageBox::Ok,
                    OwnerWidget(owner));
    // By default Qt guesses the format, and a text containing angle brackets could be shown as
    // markup.
    box.setTextFormat(Qt::PlainText);
    // Declared after the box, so it is destroyed first, while the box still exists.
    const BoxPlacement::OpenBox open(m_boxes, box, OwnerWidget(owner));
    box.exec();
}

bool QtHost::AskYesNo(ui::Window* owner, const std::string& text) {
    QMessageBox box(QMessageBox::Question, kCaption, QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, OwnerWidget(owner));
    box.setTextFormat(Qt::PlainText);
    // A stray Enter must not say yes to what the user has not read.
    box.setDefaultButton(QMessageBox::No);
    const BoxPlacement::OpenBox open(m_boxes, box, OwnerWidget(owner));
    // Any result other than Yes, closing the box included, counts as no.
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtHost::GetOpenFileName(ui::Window* owner, const std::string& filter,
                                                   const std::string& defaultExtension) {
    QFileDialog dialog(OwnerWidget(owner));
    // The chosen name need not exist: the caller reports what it cannot open.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // With a native dialog, the widget handed to the box placement below would not be the window
    // on the screen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    for (const std::string& entry : FileFilter::ToNameFilters(filter)) {
        filters.push_back(QString::fromStdString(entry));
    }
    // Without filters the dialog keeps its own default, which shows all files.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    const BoxPlacement::OpenBox open(m_boxes, dialog, OwnerWidget(owner));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const std::string chosen = dialog.selectedFiles().front().toStdString();
    return FileFilter::WithDefaultExtension(chosen, defaultExtension);
}

void QtHost::FlushPaint() {
    // Windows shown or changed by the running handler are painted now; the
    // hold keeps other handlers from running in the middle of this one.
    const QtEventLoop::Hold hold(m_loop);
    const QtPaintPacer::PaintNow now(*m_pacer);
    // Waiting changes must reach the widgets before the painting below, or the old texts would be
    // painted.
    m_pacer->RunDeferred();
    // Clicks, keys and socket data stay queued for the main loop. Timers are not excluded by these
    // flags.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    // Unlike update, repaint paints before it returns, so the result is there even if the handler
    // goes on for long.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            widget->repaint();
        }
    }
}

}  // namespace qt
