#pragma once

// One application page reaching into another on the same floor.
// expect: "itunes/Itunes.h"
#include "itunes/Itunes.h"
#include "link/Link.h"
