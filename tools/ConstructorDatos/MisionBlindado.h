// The armoured tank: the harbour with a tank whose crew sits inside it.
#pragma once

#include <string>

// The harbour's mission file with the tank BLINDADO1 and, in the warehouse, its interior's driver's
// seat ASIENTO_CONDUCTOR1, gunner's seat ASIENTO_ARTILLERO1 and hatch ESCOTILLA1.
std::string TextoMisionBlindadoDemo();
