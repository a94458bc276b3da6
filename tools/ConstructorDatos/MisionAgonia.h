// The dying man tended to: the training ground with a dying man on the quay beside the squad.
#pragma once

#include <string>

// The training ground's mission file with the dying man MORIBUNDO1 lying on the quay east of the
// squad; tended to, he raises MURI and dies.
std::string TextoMisionAgoniaDemo();
