#pragma once

#include <string>

#include "HandheldLink.h"

// The handheld at the keyboard: sends the full-state request, then shows
// what the PC sends and sends what the keys say until the user quits, the PC
// closes the link or a termination signal arrives. stdin and stdout must be
// a terminal. Returns the exit code.
int RunInteractive(HandheldLink& link, const std::string& linkName);
