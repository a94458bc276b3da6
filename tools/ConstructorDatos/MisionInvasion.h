// The mission INVASION: the harbour under the invasion release's mission logic.
#pragma once

#include <string>

// The harbour's mission file with the logic BU and an empty group INVASION_BICHOS_SUELTOS that sends
// one of its members back to the quay once the loose soldiers have joined it.
std::string TextoMisionInvasionDemo();
