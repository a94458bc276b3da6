// Missions on the harbour's map under mission logics that need nothing else of the map.
#pragma once

#include <string>

// NOCTURNA: the logic SB_NOCTURNA, where RALA and RANA bar each other.
std::string TextoMisionNocturnaDemo();
// SUBMARINO: the logic SB, with SOLDADO1 as the list MARINEROS and the flag
// FL_CHUSMA_MUERTOS his death sets.
std::string TextoMisionSubmarinoDemo();
// ALMU: the logic TU02, where ALMU ends the mission.
std::string TextoMisionAlmuDemo();
// The harbour under a logic that keeps the base behaviour with a type of its own ("KW", "PA", "PT").
std::string TextoMisionBaseDemo(const char* logica);
// DOCUMENTOS: the logic CZ, with its three documents on the quay east of COMANDO.
std::string TextoMisionDocumentosDemo();
// RELEVO: the logic SH, with its two map zones (the quay and the barracks yard) and the two groups
// whose soldiers LZE0 moves.
std::string TextoMisionRelevoDemo();
// GUIADO: the harbour with COMANDO in a script group whose program walks him west along the quay.
std::string TextoMisionGuiadoDemo();
// GUIADO whose script first makes COMANDO undetectable (SET_INVISIBLE TRUE).
std::string TextoMisionOcultoDemo();
// RESCATE: the logic RY, with its flags, the two escape groups (empty) and no invasion waves.
std::string TextoMisionRescateDemo();
// RY: the rescue in its own folder, with the collection's three pieces on the quay east of COMANDO, the
// collectables' flag FL_TROZOS and a rule that achieves the secondary objective when it is set.
std::string TextoMisionTrozosDemo();
// The harbour's outdoor scenario PUERTO1 renamed EXTERIOR, as a whole name (file names such as
// "PUERTO1.ESC" keep theirs), in a text of the harbour's mission folder.
std::string ConEscenarioExterior(std::string texto);
// CARRERA: the logic ECL, a race of two laps between the basin's slipway (checkpoint 0) and its
// deep middle (checkpoint 1) for the motor boat, here LANCHA, in the harbour's scenario as EXTERIOR.
std::string TextoMisionCarreraDemo();
// VERSUS: the logic VERSUS, with no squad member the mission must bring out alive.
std::string TextoMisionVersusDemo();
