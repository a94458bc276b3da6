// The militia: the harbour with a parametric crowd person and the bazooka he carries.
#pragma once

#include <string>

// The harbour's mission file with the militiaman MILICIANO1 (an allied soldier of the crowd type
// MILICIANO, his bazooka BAZOOKA_M1 in his pocket) at the yard's east end, facing west, and the
// quay worker RONDERO1 whose script group RONDA_MILICIA walks him along the route PATRULLA.
std::string TextoMisionMiliciaDemo();
