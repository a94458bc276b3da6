// Stand-in for the string table.
#include "utils/TablaCadenas.h"

TablaCadenas* g_TablaCadenas = nullptr;
