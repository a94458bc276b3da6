// The network mode record: whether a network mission runs and which player controls each of the
// squad's characters.
#pragma once

#include "Juego/Partida/EstadoPartida.h"

#include <cstdint>

class ModoJuegoRed {
public:
    int Init();
    // Leaves the network mode; the side and the controllers stay for the next game to overwrite.
    void Clear();

    // Whether the local player may give orders to the character of that name.
    bool PuedoControlar(const char* nombre) const;
    // The same for the squad character of that index (0-9).
    bool PuedoControlarIndice(int32_t i) const;
    // The entry's index, or -1 for an unknown name (nothing is stored then).
    int32_t SetControlador(const char* nombre, int32_t idJugador);
    int32_t GetControlador(const char* nombre) const;
    int32_t GetJugadorLocal() const;
    bool SoyServidor() const;

    bool Inicializado = false;
    bool RedActiva = false;
    bool ControlPorPersonaje = false;
    int32_t BandoLocal = -1;
    bool ResaltaAliados = false;
    int32_t Controladores[kNumPersonajesRed] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool Versus = false;
};

extern ModoJuegoRed* g_ModoJuegoRed;
