#pragma once

#include <QApplication>

#include <variant>

#include "app/StartupOptions.h"
#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"

namespace qt {

// The program as main() starts it: the Qt application, the window layer on
// the Qt host, the settings files in the user's config folder and the
// application object. A test build runs the same program with a host of its
// own around the Qt one.
class QtProgram {
public:
    // The command line, read before Qt starts, so that --help and a bad
    // option need no display: the options, or the exit status when there is
    // nothing to run.
    static std::variant<StartupOptions, int> ReadCommandLine(int argc, char** argv);

    // Qt sees no arguments: they were ours.
    QtProgram(int argc, char** argv);
    QtProgram(const QtProgram&) = delete;
    QtProgram& operator=(const QtProgram&) = delete;

    QtHost& Host() { return m_host; }

    // Runs the application on a desktop over the given host until the main
    // window ends; the exit status.
    int Run(ui::Host& host, StartupOptions options);

private:
    int m_qtArgc;
    QApplication m_app;
    QtEventLoop m_loop;
    QtHost m_host;
};

}  // namespace qt
