// Writer of the scripted planes' movement file (ZEROS.MSB) and the demo harbour's one.
#pragma once

#include <string>

// The demo's ZEROS.MSB: the movement VUELO1, three timed orders.
std::string TextoZerosDemo();
