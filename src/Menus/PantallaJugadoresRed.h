// The network profile screen: the players screen through which a network game begins. Accepting
// a profile leads to the connection screen, or straight to the mission choice or the waiting screen
// for a game started from the command line.
#pragma once

#include "Menus/PantallaJugadores.h"

class PartidaRed;

// One profile in the network list: drawn as on the players screen.
class ItemJugadorRed : public ItemJugador {
public:
    using ItemJugador::ItemJugador;
};

class PantallaJugadoresRed : public PantallaJugadores {
public:
    void Acepta() override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    // Controller presses are not taken here.
    void Notifica(int32_t contexto, const EventoInput& evento) override { V_Ventana::Notifica(contexto, evento); }

    // The runner: the one given, else the application's.
    PartidaRed* GetPartida();

    PartidaRed* partida = nullptr;

protected:
    ItemJugador* CreaItem(const char* nombre, int32_t id) override;
};
