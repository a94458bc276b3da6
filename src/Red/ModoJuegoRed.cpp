// Stand-in for the network-mode record.
#include "Red/ModoJuegoRed.h"

ModoJuegoRed* g_ModoJuegoRed = nullptr;
