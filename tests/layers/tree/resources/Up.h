#pragma once

// The bottom floor reaching the window layer beside it.
// expect: "ui/Window.h"
#include "ui/Window.h"
