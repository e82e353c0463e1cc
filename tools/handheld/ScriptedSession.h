#pragma once

#include <ostream>
#include <vector>

#include "CommandLine.h"
#include "HandheldLink.h"

// Runs the steps of a script on a link and prints every frame and decoding
// error received as one JSON line on `out`. Sends nothing the steps do not
// hold. Returns the exit code: 0 when the steps and the final wait ran or
// the PC closed the link, 1 when a send failed, 3 when a text or word
// waited for did not come in time (the reason on `err`).
int RunScript(HandheldLink& link, const std::vector<ScriptStep>& steps, int finalWaitMs,
              std::ostream& out, std::ostream& err);
