// Stand-in for the deterministic random generator until that subsystem is built: name seeding
// and the 15-bit draw.
#pragma once

#include <cstdint>

class Aleatorio {
public:
    // Seeds from a name; 0.
    int SetSemillaNombre(const char* nombre);
    // 0..32767.
    int32_t Next();
    static int32_t GetMax() { return 32767; }
    uint32_t GetSemilla() const { return semilla_; }

private:
    bool inicializado_ = false;
    uint32_t semilla_ = 0;
};
