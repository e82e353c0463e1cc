#pragma once

#include <string>

// The full path of an executable program found on PATH; empty when none is.
std::string FindProgram(const std::string& name);
