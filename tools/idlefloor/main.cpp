// A bare Qt widget program with the main window's 50 ms timer and nothing
// else. The link benchmark runs it beside Deskwand through the idle minute:
// what it costs is what twenty wake-ups a second cost any Qt program on
// that machine, so Deskwand's own share is the difference.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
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
