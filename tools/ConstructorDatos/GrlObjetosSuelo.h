// The pictures of the demo's items lying on the ground: DATA\ANIMS\GRL\SUELO.GRL holds one picture
// per item kind and DATA\ANIMS\SUELO_<kind>.AN2 plays it, so that an item's description draws it
// through its 2D animator.
#pragma once

#include <string>
#include <vector>

// The item kinds drawn, in the library's order ("LLAVE", "CAJA", ...).
const std::vector<std::string>& FigurasSuelo();
// The ANIMADOR key of an item of that kind: a 2D animator playing SUELO_<kind>.AN2 over a small
// cylinder. Empty for a kind without a picture.
std::string AnimadorSuelo(const std::string& figura);
