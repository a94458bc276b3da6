// Writer of the item macros (DATA\MACROS\<NAME>.MAC) that the game's item creators and the demo
// mission call: first-aid kits, tobacco, grenades, mines, weapons, magazines, uniforms and rags.
#pragma once

#include <string>
#include <vector>

struct MacroObjeto {
    std::string nombre;
    std::string texto; // the parameter lines, "---" and the body
};

// Every item macro of the demo.
std::vector<MacroObjeto> MacrosObjetosDemo();
// Writes them below DIR as DATA/MACROS/<NAME>.MAC; false on a failed write.
bool EscribeMacrosObjetos(const std::string& dir);
