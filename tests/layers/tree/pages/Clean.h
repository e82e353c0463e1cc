#pragma once

// Everything a page may include: nothing reported.
#include <qrencode.h>
#include <vector>

#include "automation/Variant.h"
#include "link/Link.h"
#include "ui/Window.h"
