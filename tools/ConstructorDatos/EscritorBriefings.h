// Writers of the demo's briefings, interlude and tutorial: the harbour's opening briefing script,
// its interlude with its graphic library, the tutorial's in-mission script and its companion
// briefing script, and the voices they play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// DATA\BRIEFING\PUERTO_INI.MSB: a voice with a face, a fade, a camera travel, a conditional jump,
// an Escape target, labels and waits; its end event is "BRFN".
std::string TextoBriefingPuertoDemo();
// DATA\BRIEFING\PUERTO_BRF.MSB, the mission's initial briefing: a fade and a fixed wait, no voice;
// its end event is "BRFN".
std::string TextoBriefingInicialPuertoDemo();
// DATA\INTERLUDIOS\PUERTO.INT: one character and two timetable entries over PUERTO.GRL.
std::string TextoInterludioPuertoDemo();
std::vector<uint8_t> GrlInterludioPuertoDemo();
// DATA\BRIEFING\PUERTO_TUT.MSB (in-mission orders) and PUERTO_TUT_BRF.MSB (the script beside it).
std::string TextoTutorialPuertoDemo();
std::string TextoBriefingTutorialDemo();
// The mission file's "BRIEFING" section.
std::string SeccionBriefingPuertoDemo();
// Writes all of the above and the voices (DATA\SONIDOS\ESA\COMANDO\) below DIR. 0 on success.
int EscribeBriefingsDemo(const std::string& dir);
