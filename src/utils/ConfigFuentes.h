// Stand-in for the font configuration until that subsystem is built.
#pragma once

class ConfigFuentes {
public:
    int Load() { return 0; }
};

extern ConfigFuentes* g_ConfigFuentes;
