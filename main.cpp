// Deskwand: the command line, the Qt application, the window layer on it,
// and the main window.
#include <variant>

#include "qt/program/QtProgram.h"

int main(int argc, char** argv) {
    std::variant<StartupOptions, int> commandLine = qt::QtProgram::ReadCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&commandLine)) {
        return *status;
    }
    qt::QtProgram program(argc, argv);
    return program.Run(program.Host(), std::get<StartupOptions>(std::move(commandLine)));
}
