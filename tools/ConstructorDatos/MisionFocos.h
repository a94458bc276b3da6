// The training ground under lights: the shadows of what flies and falls take their lit form.
#pragma once

#include <string>

// The training ground's mission file with a shadow light set on the outdoor scenario PUERTO1.
std::string TextoMisionFocosDemo();
