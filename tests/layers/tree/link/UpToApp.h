#pragma once

// The link reaching up to the application object.
// expect: "app/App.h"
#include "app/App.h"
#include "ui/Window.h"
