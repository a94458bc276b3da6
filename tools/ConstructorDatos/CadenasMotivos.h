// The string table's words for the reasons of the players' notices: files that cannot be used or
// written and the structured-text parser's errors.
#pragma once

#include "ConstructorDatos/EscritorTablaCadenas.h"

#include <vector>

// One entry per reason the program words through the table, its built-in text as it stands.
std::vector<EntradaCadena> CadenasMotivos();
