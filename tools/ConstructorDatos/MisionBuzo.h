// The diver: the diving ground with a crowd person on the sea bed whose script takes it up.
#pragma once

#include <string>

// The diving ground's mission file with the diver BUZO1 (a civilian crowd person) on the trench's
// floor of the sea bed FONDO1 and the script group BUZO that has it surface.
std::string TextoMisionBuzoDemo();
