// The training ground whose quay shows the warehouse through it.
#pragma once

#include <string>

// The training ground's mission file with the outdoor scenario PUERTO1 linking the warehouse
// PUERTO2 as an additional scene.
std::string TextoMisionEnlaceDemo();
