// The disguise: the harbour with a crowd person who puts on a costume handed to him and walks out.
#pragma once

#include <string>

// The harbour's mission file with the docker ESTIBADOR1 (a civilian who may disguise himself) and
// the sailor's clothes TRAJE_MARINERO1 in his pocket.
std::string TextoMisionDisfrazDemo();
