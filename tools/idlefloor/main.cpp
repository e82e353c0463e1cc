// A bare Qt widget program with the main window's 50 ms timer and nothing
// else. The link benchmark runs it beside Deskwand through the idle minute:
// what it costs is what twenty wake-ups a second cost any Qt program on
// that machine, so Deskwand's own share is the difference.
//   --wake-only: no Qt at all, only a wait of 50 ms over and over, for what
//   the machine itself charges for twenty wake-ups a second.
#include <poll.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <string_view>

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--wake-only") {
        for (;;) {
            poll(nullptr, 0, 50);
        }
    }
    // The event dispatcher that Deskwand chooses, for the same wake-ups.
    qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("deskwand-idle-floor"));
    window.resize(354, 228);
    window.show();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start(50);
    return QApplication::exec();
}
