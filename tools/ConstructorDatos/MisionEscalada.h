// The climbing ground: the training ground with what the squad's climbing moves are tried on.
#pragma once

#include <string>

// The training ground's mission file with LANCHERO carrying a grappling hook.
std::string TextoMisionEscaladaDemo();
// AZOTEA: the climbing ground with a fixed ladder from the yard up over the roof's parapet.
std::string TextoMisionAzoteaDemo();
