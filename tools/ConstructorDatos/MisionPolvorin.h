// The powder store: the training ground with lures, explosives and thrown things to try on soldiers.
#pragma once

#include <string>

// The training ground's mission file with COMANDO carrying a decoy, a remote for another and smoke
// pots, ARTIFICIERO a placed bomb, a cable trap and fire bottles, CONDUCTOR gas bombs; a time bomb
// and a wire-cutters detonator in the scenery, and soldiers in the yard and at the quay's north end.
std::string TextoMisionPolvorinDemo();
