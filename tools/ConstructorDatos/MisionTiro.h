// The firing range: the training ground with the squad's firearms.
#pragma once

#include <string>

// The training ground's mission file with CONDUCTOR carrying a machine gun and a bazooka,
// ARTIFICIERO a short rifle and FRANCOTIRADOR a sniper rifle, and soldiers to fire at.
std::string TextoMisionTiroDemo();
