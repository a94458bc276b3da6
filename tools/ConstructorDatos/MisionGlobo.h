// The balloon's field: the harbour with an open field east of the yard and a hot-air balloon on it.
#pragma once

#include <string>

// The harbour's mission file with the balloon GLOBO1 on the field east of the yard, and COMANDO, who
// may fly it, beside it.
std::string TextoMisionGloboDemo();
