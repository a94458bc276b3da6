// The decoy's remote on the panel: the powder store with the remote's button on COMANDO's page.
#pragma once

#include <string>

// The powder store's mission file whose COMANDO has the decoy remote's button instead of the pistol.
std::string TextoMisionSenuelosDemo();
