// The diving ground: the training ground with the harbour's deep water over a sea bed to dive to.
#pragma once

#include <string>

// The training ground's mission file with the sea bed FONDO1 under the harbour's deep water.
std::string TextoMisionBuceoDemo();
// The diving ground's mission file with a railing along the cliff's edge.
std::string TextoMisionZambullidaDemo();
// The diving ground's mission file with LANCHERO carrying a chest of gold too heavy to swim with.
std::string TextoMisionLastreDemo();
