// The workshop and the hangar: the training ground with a row of scenery pieces on the quay, and
// with the escape aircraft's mission logic.
#pragma once

#include <string>

// The training ground's mission file with one of each scenery behaviour south of the pole, under
// the ice escape's mission logic (the light aircraft).
std::string TextoMisionTallerDemo();
// The training ground under the water escape's mission logic (the water aircraft).
std::string TextoMisionHangarDemo();
