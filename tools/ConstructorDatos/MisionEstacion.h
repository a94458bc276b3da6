// The station: the harbour with a train, a rail tank with its driver and a balloon.
#pragma once

#include <string>

// The harbour's mission file with the train TREN1 and its wagons VAGON1 and VAGON2 (leaving on the
// mission event TREN), the rail tank TANQUE_RAIL1 driven by CONDUCTOR_RAIL1 and the balloon GLOBO1.
std::string TextoMisionEstacionDemo();
