// Stand-in for the typed variables.
#include "utils/VariablesTipadas.h"

int LoadVariables(const char*) { return 0; }

void FreeVariables() {}
