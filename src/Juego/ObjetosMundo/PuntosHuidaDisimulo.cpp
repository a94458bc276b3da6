// Disguise points.
#include "Juego/ObjetosMundo/PuntosHuidaDisimulo.h"

#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <algorithm>

// Reads disguise points from a mission section, finds the floor polygon under each and turns their
// order on request. Load appends, so Reset or Init must come first when the old points are not
// wanted.
void PuntosHuidaDisimulo::Init() { Reset(); }

int PuntosHuidaDisimulo::Load(const NodoMsb* seccion) {
    if (!seccion) return 1;
    cargado = 1;
    for (int32_t i = 0; i < seccion->GetNumElementos(); i++) {
        const NodoMsb* e = seccion->GetElemento(i);
        if (!e) continue;
        PuntoDisimulo p;
        e->GetVector3Tag("XYZ", p.pos[0], p.pos[1], p.pos[2], 0, 0, 0);
        char esc[32] = {};
        e->GetCadenaTag("ESC", esc, int32_t(sizeof esc), "");
        if (esc[0] && g_Mundo) {
            const int32_t escenario = g_Mundo->FindIndiceEscenario(esc);
            // FindIndiceEscenario gives a negative index for an unknown scenario, which must not
            // reach the unsigned conversion.
            const Sector* s = escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
            p.poligono = s ? s->FindPoligonoZ(p.pos[0], p.pos[1], p.pos[2]) : nullptr;
        }
        if (!recorriendo) puntos.push_back(p);
    }
    return 0;
}

void PuntosHuidaDisimulo::Rota() {
    // Points A, B, C become C, A, B. The size test also keeps end() - 1 off an empty list.
    if (puntos.size() >= 2) std::rotate(puntos.begin(), puntos.end() - 1, puntos.end());
}

void PuntosHuidaDisimulo::Reset() {
    puntos.clear();
    cargado = 0;
}
