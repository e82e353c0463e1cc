// The stand-in library includes only its own headers, beside it.
// expect: "automation/Variant.h"
#include "Local.h"
#include "automation/Variant.h"
