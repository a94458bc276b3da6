// The viewers' shake after an explosion: the viewers on the shaken scenario move their picture by
// a few pixels for some screen ticks. The screen's own state, never saved.
#pragma once

#include <cstdint>

// The scenario's viewers shake for that many screen ticks; a longer shake already running stays.
void TiemblaEscenarioVisores(int32_t escenario, int32_t ticks);
// One screen tick of the shake.
void AvanzaTemblorVisores();
void ReiniciaTemblorVisores();
// The picture's offset in screen pixels for a viewer on the scenario; (0, 0) when still.
void GetTemblorVisor(int32_t escenario, int32_t& dx, int32_t& dy);
