// The mission PASADA: the harbour whose scripted plane comes over when the commando steps onto the
// bridge.
#pragma once

#include <string>

// The harbour's mission file with the bridge as a mission zone and a rule that launches the plane's
// activation event AVON the first time COMANDO stands in it.
std::string TextoMisionPasadaDemo();
