// The shoal: the harbour with piranhas in the basin and fish food in the commando's pocket.
#pragma once

#include <string>

// The harbour's mission file with the piranhas PIRANAS1 swimming a short round in the basin west
// of the bridge, and COMANDO carrying fish food (COMIDA_PECES_COMANDO, two portions) with the action
// that throws it.
std::string TextoMisionCardumenDemo();
