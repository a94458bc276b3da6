// Fence crossings: where a character stands to jump each side of a fence and where it lands.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporValla.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/AreaValla.h"

#include <cmath>

namespace {

constexpr float kRetroceso = 22.14f;
// This exceeds kRetroceso by 20.56, so an unmoved start point gives a first landing point that far
// beyond the fence line.
constexpr float kSalto = 42.7f;
constexpr float kBajadaInicial = 38.3671f;
constexpr float kPasoCaida = 2.0333f;
constexpr float kCaidaInicial = -14.3671f;

} // namespace

// Crossings are stored on the floor polygons, not on the fences, so the polygons' lists are
// emptied in a full pass of their own before the second pass fills them.
int Mundo::CreaPasosVallas() {
    // Made again from the fences, so a second call (after a restore) adds nothing twice.
    for (int32_t i = 0; i < GetNumEscenarios(); i++)
        if (Sector* s = GetSector(uint32_t(i))) {
            // One running index covers both polygon groups of the sector, hence the sum of the two
            // counts.
            const int32_t n = s->GetNumPoligonos1() + s->GetNumPoligonos2();
            for (int32_t k = 0; k < n; k++)
                if (PoligonoSuelo* p = s->GetPoligonoGlobal(uint32_t(k))) p->pasosValla.clear();
        }
    for (int32_t i = 0; i < GetNumEscenarios(); i++) {
        Escenario* e = GetEscenario(i);
        if (!e) continue;
        for (IteradorLista<Bicho*> it(e->vallas); !it.IsFin(); it.Next())
            if (CreaPasosValla(it.Get())) return 0;
    }
    return 0;
}

void Mundo::CreaAreasVallas() {
    for (int32_t i = 0; i < GetNumEscenarios(); i++) {
        Escenario* e = GetEscenario(i);
        if (!e) continue;
        for (IteradorLista<Bicho*> it(e->vallas); !it.IsFin(); it.Next()) {
            Bicho* b = it.Get();
            // Only uncarried fences get an area.
            if (!b || b->tipo != 4 || b->portador) continue;
            auto* a = static_cast<AreaValla*>(RegistroAreas::Create("Valla"));
            if (!a) continue;
            // A nonzero result means the area could not be loaded; it goes back through the
            // registry and never reaches the list.
            if (a->Load(b->escenario, b)) {
                RegistroAreas::Destruye(a);
                continue;
            }
            GetGeneradorNombres().Genera(a->nombre, sizeof a->nombre, "VALLA");
            areas.push_back(a);
        }
    }
}

// Returns 1 only when the character is not a fence with fence behaviour. A side that is closed, or
// has no place to stand or land, is skipped and still gives 0.
int Mundo::CreaPasosValla(Bicho* valla) {
    if (!valla || valla->tipo != 4) return 1;
    const auto* c = dynamic_cast<const ComporValla*>(valla->GetComportamiento());
    if (!c) return 1;
    const uint8_t lados[2] = {c->haciaDerecha, c->haciaIzquierda};
    for (int k = 0; k < 2; k++) {
        if (!lados[k]) continue;
        PasoValla paso;
        PoligonoSuelo* acceso = nullptr;
        if (CalculaPasoValla(valla, k == 0 ? 1 : 0, paso, &acceso) && acceso) acceso->pasosValla.push_back(paso);
    }
    return 0;
}

// Works out one direction of a crossing: a start point behind the fence's middle, a jump straight
// across it, then a stepped fall to walkable floor. On false, acceso is null and paso is not
// written.
bool Mundo::CalculaPasoValla(Bicho* valla, int lado, PasoValla& paso, PoligonoSuelo** acceso) {
    *acceso = nullptr;
    const auto* c = valla ? dynamic_cast<const ComporValla*>(valla->GetComportamiento()) : nullptr;
    Sector* sector = c ? GetSector(uint32_t(valla->escenario)) : nullptr;
    if (!sector) return false;
    const float ax = c->posIni[0], ay = c->posIni[1], bx = c->posFin[0], by = c->posFin[1];
    const float largo = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    // Written as a negation so that a NaN length is rejected along with zero, before the divisions
    // below.
    if (!(largo > 0)) return false;
    float n[2] = {-(by - ay) / largo, (bx - ax) / largo};
    // For a fence from (0,0) to (10,0) the normal is (0,1), the left side; lado 1 turns it to
    // (0,-1), the right.
    if (lado == 1) n[0] = -n[0], n[1] = -n[1];
    const float m[3] = {(ax + bx) * 0.5f, (ay + by) * 0.5f, valla->pos[2]};
    float s[3] = {m[0] - kRetroceso * n[0], m[1] - kRetroceso * n[1], valla->pos[2]};
    const float v[2] = {kSalto * n[0], kSalto * n[1]};

    PoligonoSuelo* u = sector->FindPoligonoDesde(valla->pos, s, valla->poligono);
    if (!u) return false;
    // When the start point is on unwalkable floor, it slides towards the fence's middle up to the
    // first walkable border. With t = 0.5 it moves 11.07 of the 22.14 units. The pull towards the
    // centre then moves it off the border into the neighbour.
    if (!u->IsTransitable()) {
        AristaPoligono* borde = nullptr;
        float t = 1;
        if (!sector->FindBordeTransitable(s, m, u, &borde, &t) || !borde || !borde->vecino) return false;
        u = borde->vecino;
        s[0] += (m[0] - s[0]) * t, s[1] += (m[1] - s[1]) * t;
        u->AcercaPuntoAlCentro(s[0], s[1]);
    }
    const float p[3] = {s[0] + v[0], s[1] + v[1], s[2]};
    PoligonoSuelo* llegada = sector->FindPoligonoDesde(valla->pos, p, valla->poligono);
    if (!llegada) return false;

    float z = u->GetAlturaEn(s[0], s[1]) - kBajadaInicial;
    // The landing floor may be higher than the start of the fall; the height is then put just
    // above it, so the loop below runs at least once.
    if (llegada->GetAlturaEn(p[0], p[1]) > z) z = llegada->GetAlturaEn(p[0], p[1]) + 0.01f;

    float paso2[2] = {kPasoCaida * n[0], kPasoCaida * n[1]};
    float sonda[3] = {p[0], p[1], p[2]}, ultimo[3] = {p[0], p[1], p[2]};
    float prueba = z, ultimaZ = z, caida = kCaidaInicial;
    PoligonoSuelo* actual = llegada;
    PoligonoSuelo* aterrizaje = nullptr;
    int32_t caidas = 0;
    // With level walkable floor at 0, z is 0.01, the first probe falls to -14.3571 and is raised
    // to 0, and the loop ends with caidas = 1. With the landing floor at -100 the heights are
    // -52.7342, -70.1013, -90.4684 and then -100, so caidas = 4.
    while (actual->GetAlturaEn(sonda[0], sonda[1]) < prueba) {
        caidas++;
        sonda[0] = ultimo[0] + 0.8f * paso2[0], sonda[1] = ultimo[1] + 0.8f * paso2[1];
        prueba = ultimaZ + caida;
        PoligonoSuelo* hallado = sector->FindPoligonoDesde(p, sonda, llegada);
        // No floor at all under the probe: the search ends as if the ground were reached.
        if (!hallado) {
            sonda[0] = ultimo[0], sonda[1] = ultimo[1];
            break;
        }
        // Once a walkable landing is known, an unwalkable polygon cannot carry the probe past it.
        if (aterrizaje && !hallado->IsTransitable()) sonda[0] = ultimo[0], sonda[1] = ultimo[1];
        actual = hallado;
        // The deepening drop applies on unwalkable floor too, where ultimaZ stays put, so the
        // tested height still sinks on each pass.
        caida -= 3;
        if (hallado->IsTransitable()) {
            const float h = hallado->GetAlturaEn(sonda[0], sonda[1]);
            if (h > prueba) prueba = h;
            ultimo[0] = sonda[0], ultimo[1] = sonda[1];
            ultimaZ = prueba;
            aterrizaje = hallado;
            paso2[0] *= 0.8f, paso2[1] *= 0.8f;
        }
    }

    // The fall met no walkable floor, so a walkable border is sought up to one more jump length
    // ahead; without one there is no crossing.
    if (!aterrizaje) {
        const float hasta[2] = {sonda[0] + v[0], sonda[1] + v[1]};
        AristaPoligono* borde = nullptr;
        float t = 1;
        if (!sector->FindBordeTransitable(sonda, hasta, actual, &borde, &t) || !borde || !borde->vecino) return false;
        aterrizaje = borde->vecino;
        ultimo[0] = sonda[0] + (hasta[0] - sonda[0]) * t, ultimo[1] = sonda[1] + (hasta[1] - sonda[1]) * t;
        aterrizaje->AcercaPuntoAlCentro(ultimo[0], ultimo[1]);
        ultimaZ = aterrizaje->GetAlturaEn(ultimo[0], ultimo[1]);
    }
    paso.acceso[0] = s[0], paso.acceso[1] = s[1], paso.acceso[2] = u->GetAlturaEn(s[0], s[1]);
    paso.llegada[0] = ultimo[0], paso.llegada[1] = ultimo[1], paso.llegada[2] = ultimaZ;
    paso.poligonoLlegada = aterrizaje;
    paso.marca = u->sector ? u->sector->marcaVisita : 0;
    paso.caidas = caidas;
    paso.valla = valla;
    *acceso = u;
    return true;
}
