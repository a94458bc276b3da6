// Climbable walls: a selection area for every floor edge the sector data marks climbable.
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/MuroEscalable.h"

#include <functional>

namespace {

constexpr uint32_t kAristaEscalable = 0x1;

} // namespace

void Mundo::CreaMurosEscalables() {
    for (int32_t i = 0; i < GetNumEscenarios(); i++) {
        Sector* s = GetSector(uint32_t(i));
        if (!s || !s->aristas) continue;
        for (int32_t k = 0; k < s->numAristas; k++) {
            AristaPoligono* e = &s->aristas[size_t(k)];
            if (!(e->flags & kAristaEscalable)) continue;
            // A wall marked on both sides is one wall: its first edge makes it.
            const AristaPoligono* g = e->gemela;
            if (g && (g->flags & kAristaEscalable) && std::less<const AristaPoligono*>()(g, e)) continue;
            auto* a = static_cast<MuroEscalable*>(RegistroAreas::Create("MuroEscalable"));
            if (!a) continue;
            if (a->Load(i, e)) {
                RegistroAreas::Destruye(a);
                continue;
            }
            GetGeneradorNombres().Genera(a->nombre, sizeof a->nombre, "MUROESCALABLE");
            areas.push_back(a);
        }
    }
}
