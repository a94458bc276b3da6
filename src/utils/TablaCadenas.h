// Stand-in for the string table until that subsystem is built.
#pragma once

class TablaCadenas {
public:
    int Load(const char*, const char*) { return 0; }
    void Clear() {}
};

extern TablaCadenas* g_TablaCadenas;
