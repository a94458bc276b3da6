// The welding yard SOLDADURA: the training ground with the sapper's cutting tools and a welded door.
#pragma once

#include <string>

// The training ground's mission file with a blowtorch and wire cutters in ARTIFICIERO's backpack
// and on his page, the quay's door PU_MUELLE welded shut, and a key in a backpack of
// SOLDADO_ATONTAR's own.
std::string TextoMisionSoldaduraDemo();
