#pragma once

// The host may include Qt and every floor below it: nothing reported.
#include <QWidget>

#include "app/App.h"
#include "ui/Window.h"
