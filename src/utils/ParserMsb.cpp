// Stand-in for the structured-text reader.
#include "utils/ParserMsb.h"

ParserMsb* g_ParserMsb = nullptr;
