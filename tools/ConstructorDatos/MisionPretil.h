// The parapet PRETIL: the climbing ground with a railing along the top of the platform's west wall.
#pragma once

#include <string>

// ESCALADA's mission file with the railing BARANDA_PRETIL on the platform's west edge (262 120 140
// to 262 180 140), standing on the top of the wall's facade.
std::string TextoMisionPretilDemo();
