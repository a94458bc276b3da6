// The ghost FANTASMA: the training ground without an invasion map, with a soldier told to invade.
#pragma once

#include <string>

// The training ground's mission file without its invasion map, with the invader FANTASMA1 and,
// beside him, the soldier TESTIGO1, both facing the squad on the quay south of it. Empty when the
// training ground's text is not as expected.
std::string TextoMisionFantasmaDemo();
