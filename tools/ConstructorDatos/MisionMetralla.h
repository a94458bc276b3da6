// The blast METRALLA: the harbour with a soldier waiting on the quay south of COMANDO.
#pragma once

#include <string>

// The harbour's mission file with the soldier METRALLA1 standing at (650 420), facing east, where
// COMANDO's grenade from the quay's north end reaches him.
std::string TextoMisionMetrallaDemo();
