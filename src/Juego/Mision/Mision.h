// Stand-in for the mission object until missions are built: only its collectables manager, which
// the game session asks when it chooses the mission after a win, its route list, map zones and
// statistics.
#pragma once

#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/RutasMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "utils/NodoMsb.h"

#include <cstdint>
#include <vector>

class GestorChichinabos {
public:
    bool HayChichinabos() const { return total > 0; }
    bool TodosRecogidos() const { return recogidos >= total; }
    void MarcaTodos() { recogidos = total; }

    int32_t total = 0;
    int32_t recogidos = 0;
};

class NodoMsb;

class TablaMacros;

class Mision {
public:
    // Reads only the route list, the map zones and the score limits yet; the world's read goes on
    // whatever it answers.
    int Load(const NodoMsb* intendencia) {
        const int r = rutas.Load(intendencia);
        const int z = zonas.Load(intendencia ? intendencia->FindTag("ZONAS") : nullptr);
        zonasHuida.Activa();
        estadisticas.LoadMision(intendencia ? intendencia->FindTag("SCORE") : nullptr);
        return r ? r : z;
    }
    void Update() { estadisticas.CuentaTick(); }
    GestorChichinabos* GetGestorChichinabos() const { return chichinabos; }
    // Mission events (four-character codes) are kept in order until the mission scripts run them.
    void LanzaEvento(uint32_t codigo) { eventos.push_back(codigo); }
    std::vector<uint32_t> eventos;

    GestorChichinabos* chichinabos = nullptr;
    // The running mission's item macros; null reads texts without a macro table.
    TablaMacros* macros = nullptr;
    RutasMision rutas;
    ListaZonasMapa zonas;
    ListaZonasHuida zonasHuida;
    EstadisticasMision estadisticas;
};
