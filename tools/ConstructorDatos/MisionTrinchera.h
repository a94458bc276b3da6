// The trench: the harbour with an allied soldier in the yard who takes cover when ordered.
#pragma once

#include <string>

// The harbour's mission file with the allied soldier ALIADO_T1 (a crowd person carrying a pistol
// with no rounds left) at the yard's east end, facing west.
std::string TextoMisionTrincheraDemo();

// The same allied soldier described EMPIEZA_INVISIBLE: not seen as one until his first order.
std::string TextoMisionSigiloDemo();
