#pragma once

#include <string>

#include "resources/DialogTemplate.h"

namespace resources {

// The dialog template with that id, or null.
const DialogTemplate* FindDialogTemplate(int id);

// The string with that id; empty (and reported) when there is none.
std::string LoadString(int id);

// Every dialog template id, in ascending order.
std::span<const int> DialogTemplateIds();

}  // namespace resources
