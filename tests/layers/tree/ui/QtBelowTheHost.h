#pragma once

// Qt below the host, by class and by lower-case header.
// expect: <QWidget>
// expect: <qdrawutil.h>
#include <qdrawutil.h>
#include <QWidget>
