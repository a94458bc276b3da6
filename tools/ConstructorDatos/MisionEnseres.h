// The scenery yard: the training ground with a row of lamps, a switch, a crate, a barrel, a
// searchlight, an alarm beacon and a time bomb, each drawn by its own model or picture.
#pragma once

#include <string>

// The training ground's mission file with the scenery pieces on the quay south of the squad.
std::string TextoMisionEnseresDemo();
