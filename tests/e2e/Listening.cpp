/*
 * Rereads /proc/net/tcp about every 20 ms until one row holds both the port and the listening
 * state.
 */
#include "e2e/Listening.h"

#include <poll.h>

#include <cstdio>
#include <fstream>
#include <string>

bool Listening(std::uint16_t port, int timeoutMs) {
    // State 0A: listening.
    char local[16];
    // The table prints ports as four upper-case hex digits: 8080 becomes ":1F90 ".
    std::snprintf(local, sizeof local, ":%04X ", port);
    for (int round = 0; round <= timeoutMs / 20; ++round) {
        std::ifstream table("/proc/net/tcp");
        for (std::string line; std::getline(table, line);) {
            if (line.find(local) != std::string::npos && line.find(" 0A ") != std::string::npos) {
                return true;
            }
        }
        ::poll(nullptr, 0, 20);
    }
    return false;
}
