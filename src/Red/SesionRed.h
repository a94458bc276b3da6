// Stand-in for the network session wrapper until the network game is built: no session is ever
// open, so there is no local player and this machine hosts nothing.
#pragma once

#include <cstdint>

class SesionRed {
public:
    void Free() {}
    bool IsConectada() const { return false; }
    // The local player's identifier in the session; 0 without a session.
    int32_t GetIdJugadorLocal() const { return 0; }
    bool IsServidor() const { return false; }
};

extern SesionRed* g_SesionRed;
