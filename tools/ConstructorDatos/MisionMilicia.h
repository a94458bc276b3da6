// The militia: the harbour with a parametric crowd person and the bazooka he carries.
#pragma once

#include <string>

// The harbour's mission file with the militiaman MILICIANO1 (an allied soldier of the crowd type
// MILICIANO, his bazooka BAZOOKA_M1 in his pocket) at the yard's east end, facing west, and the
// quay worker RONDERO1 whose script group RONDA_MILICIA walks him along the route PATRULLA.
std::string TextoMisionMiliciaDemo();

// The militia's harbour with the sentry SOLDADO1 led by the script group VELO_SOLDADO, whose script
// makes him unseen as a soldier (SET_INVISIBLE) for 100 ticks and then seen again.
std::string TextoMisionVeloDemo();

// The militia's harbour with the patrol PAT1 at home in the yard's east end, facing west, the
// militiaman behind it facing east, and the script group MANTO_PATRULLA, whose script makes the
// patrol's soldiers unseen as patrol soldiers (SET_INVISIBLE) from tick 43 for 100 ticks.
std::string TextoMisionMantoDemo();
