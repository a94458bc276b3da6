// The badge INSIGNIA: the training ground with two uniforms in ESPIA's backpack, her badge on her
// panel and soldiers of three ranks at the quay's north end.
#pragma once

#include <string>

// The training ground's mission file with a private's and a corporal's uniform in ESPIA's backpack,
// the badge on her panel, and, their backs to the squad at the quay's north end, an undressed soldier
// (no rank) west of SOLDADO_ATONTAR (a private) and a corporal east of him. Empty when the training
// ground's text is not as expected.
std::string TextoMisionInsigniaDemo();
