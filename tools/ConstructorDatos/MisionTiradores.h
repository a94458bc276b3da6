// The riflemen TIRADORES: the training ground with a Japanese rifleman and a Japanese sniper on the
// quay west of the squad.
#pragma once

#include <string>

// The training ground's mission file with, west of the squad and their backs to it, a Japanese
// rifleman (japofus.ani) and a Japanese sniper (JapoFranco.ani) who may leave his place. Empty when
// the training ground's text is not as expected.
std::string TextoMisionTiradoresDemo();
