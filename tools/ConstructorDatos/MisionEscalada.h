// The climbing ground: the training ground with what the squad's climbing moves are tried on.
#pragma once

#include <functional>
#include <string>

// The training ground's mission file with LANCHERO carrying a grappling hook.
std::string TextoMisionEscaladaDemo();
// AZOTEA: the climbing ground with a fixed ladder from the yard up over the roof's parapet.
std::string TextoMisionAzoteaDemo();
// ESCALADA's base file, passed through `cambia` first, written into the folder of the mission
// `mision` under its own name and the mission's (MISION.BAS), and with `conSuelo` ESCALADA's floor
// too; 1 when ESCALADA's files are missing or `cambia` fails.
int CopiaEscalada(const std::string& dir, const char* mision, bool conSuelo,
                  const std::function<bool(std::string&)>& cambia);
