// The harbour with its quay lift rising into the barracks yard.
#pragma once

#include <string>

// ELEVADOR: ASCENSOR1's upper stop is in the yard (PUERTO3), so the lift changes scenario on its ride.
std::string TextoMisionElevadorDemo();
