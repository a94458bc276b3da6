// The powder store: the training ground with lures, explosives and thrown things to try on soldiers.
#pragma once

#include <string>

// The training ground's mission file with COMANDO carrying a decoy and its remote and a smoke pot,
// ARTIFICIERO a placed bomb, a cable trap and a fire bottle, CONDUCTOR a gas bomb, a time bomb and
// a wire-cutters detonator in the scenery, and soldiers on the quay's west side to try them on.
std::string TextoMisionPolvorinDemo();
