// Writer of entity descriptions: the demo mission's entity list (a squad member who may drive, a
// soldier, a lorry with a three-place compartment and an item) inside its mission file.
#pragma once

#include <string>

// The entity list as structured text, "( [ ... ] ... )".
std::string TextoBichosDemo();
// The demo's mission file: its "MUNDO" node with the entity list and the mission's routes, and the
// squad of two the commanded demo plays with.
std::string TextoMisionDemo();
// The harbour's mission file the other missions are built on, without the commanded demo's squad.
std::string TextoMisionComunDemo();
// The bridge's mission file: the demo's, with a crowd person who takes orders and a radio.
std::string TextoMisionPuenteDemo();
// The bonus mission's file: the demo's, with a rule set that uses every rule condition and operation.
std::string TextoMisionBonoDemo();
// The fort's mission file: the demo's, with the harbour's animals.
std::string TextoMisionFortinDemo();
// The demo mission's base file (PUERTO.BAS): one more scenario.
std::string TextoBaseDemo();
