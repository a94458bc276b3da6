// The workshop: the training ground with a row of scenery pieces on the quay.
#pragma once

#include <string>

// The training ground's mission file with one of each scenery behaviour south of the pole.
std::string TextoMisionTallerDemo();
