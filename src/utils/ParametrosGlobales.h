// Stand-in for the global parameters until that subsystem is built.
#pragma once

class ParametrosGlobales {
public:
    int Reload(const char*) { return 0; }
    void Free() {}
    int GetInt(const char*, const char*, int defecto) const { return defecto; }
};

extern ParametrosGlobales* g_ParametrosGlobales;
