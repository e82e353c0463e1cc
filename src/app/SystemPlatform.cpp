#include "app/SystemPlatform.h"

// The automation layer is the object registry that the application object
// owns and fills, so there is nothing to start.
bool SystemPlatform::InitAutomation() {
    return true;
}

// POSIX sockets need no library start-up; the link sends with MSG_NOSIGNAL,
// so a lost peer needs no signal handling either.
bool SystemPlatform::InitSockets() {
    return true;
}
