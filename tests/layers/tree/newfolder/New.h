#pragma once

// A folder the table does not know yet.
// expect: folder newfolder/ is not in the layer table
#include "ui/Window.h"
