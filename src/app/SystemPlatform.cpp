#include "app/SystemPlatform.h"

#include <signal.h>

// The automation layer is the object registry that the application object
// owns and fills, so there is nothing to start.
bool SystemPlatform::InitAutomation() {
    return true;
}

// POSIX sockets need no library start-up. The link sends with MSG_NOSIGNAL,
// but a write to a peer that has gone (a port text naming a pipe, a stray
// write in a library) would still raise SIGPIPE and end the program: the
// failed write is reported as an error instead.
bool SystemPlatform::InitSockets() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return ::sigaction(SIGPIPE, &ignore, nullptr) == 0;
}
