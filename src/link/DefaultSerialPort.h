#pragma once

#include <string>

// The serial port a first run offers: the first device of devFolder that
// exists among ttyUSB*, ttyACM*, rfcomm* (each the lowest number first) and
// ttyS0, as a path; ttyS0's path when none does.
std::string DefaultSerialPort(const std::string& devFolder = "/dev");
