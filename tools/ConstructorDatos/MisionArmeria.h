// The armoury: the training ground with a safe to crack.
#pragma once

#include <string>

// The training ground's mission file with RATERO carrying a lockpick and a locked safe holding a
// key on the quay south-west of him.
std::string TextoMisionArmeriaDemo();

// The armoury with a picking lock door and a padlocked door west of the safe, and COMANDO
// carrying a key and opening padlocks.
std::string TextoMisionCerrojoDemo();
