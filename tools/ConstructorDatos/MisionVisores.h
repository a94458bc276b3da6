// The mission VISORES: the harbour with a script group whose program drives the main viewer.
#pragma once

#include <string>

// The harbour's mission file with a group VISORES, without members, whose program has the main
// viewer follow SOLDADO1 from tick 20, stop at 60 and follow SOLDADO2 into the barracks yard at 70.
std::string TextoMisionVisoresDemo();
