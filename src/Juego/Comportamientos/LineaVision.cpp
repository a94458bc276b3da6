// Eye points, lines of sight, the button capability table and the character record's defaults.
#include "Juego/Comportamientos/LineaVision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "Juego/Volumenes/VolumenEspecial.h"

namespace {

// The motor kind whose riders look from their own position.
constexpr uint32_t kMotorPropio = 39;

// Pairs an interface button's code with the number of the capability bit that enables it.
struct BotonCapacidad {
    int32_t codigo;
    int32_t bit;
};

// Searched from the top, so the order is free while codes stay unique; two codes may share a bit,
// as 2 and 3 share 7. Bits must stay below 96, the size of the character's three capability words.
constexpr BotonCapacidad kBotones[] = {
    {2, 7},   {3, 7},    {50, 1},   {49, 2},  {9, 4},   {12, 9},  {27, 11},  {42, 19},  {43, 20}, {44, 21},
    {45, 22}, {38, 23},  {108, 61}, {46, 24}, {47, 25}, {39, 26}, {51, 28},  {52, 29},  {53, 30}, {60, 33},
    {70, 34}, {110, 35}, {73, 38},  {82, 43}, {84, 44}, {85, 45}, {107, 60}, {114, 62},
};

// Gives -1 for a missing polygon or sector and for an index the world has no sector for; with no
// world the index is returned unchecked.
int32_t IndiceSector(const PoligonoSuelo* p) {
    const Sector* s = p ? p->GetSector() : nullptr;
    if (!s) return -1;
    int32_t i = s->GetIndice();
    if (g_Mundo && (i < 0 || !g_Mundo->GetSector(uint32_t(i)))) return -1;
    return i;
}

} // namespace

void GetPosOjosBichoConPoligono(float out[3], PoligonoSuelo** poligono, const Bicho* b, float dz) {
    const float* pos = b->pos;
    PoligonoSuelo* pol = b->poligono;
    VolColision* vol = b->volumen;
    if (b->dentroDe && b->tipoMotor != kMotorPropio) {
        // From inside: the entity's own active dummy where it shows itself, else its holder.
        if (const Dummy* d = b->dummy && (b->dummy->flags & Dummy::FL_DUMMY_ACTIVO) ? b->dummy : nullptr) {
            // Position, polygon and volume change together, so the height added below belongs to
            // the body whose position is used.
            pos = d->pos;
            pol = d->poligono;
            vol = d->volcolision;
        } else {
            const Bicho* h = b->dentroDe;
            pos = h->pos;
            pol = h->poligono;
            vol = h->volumen;
        }
    }
    out[0] = pos[0], out[1] = pos[1], out[2] = pos[2];
    // A dz of exactly 0 asks for the volume's height; with no volume the point is left unraised.
    if (dz != 0)
        out[2] += dz;
    else if (vol)
        out[2] += vol->GetAltura();
    if (poligono) *poligono = pol;
}

void GetPosOjosBicho(float out[3], const Bicho* b, float dz) { GetPosOjosBichoConPoligono(out, nullptr, b, dz); }

// Checks run in turn: the sector's own geometry, then occluding entities, then special volumes,
// and the first hit ends the test.
bool TestLineaVision(const float desde[3], PoligonoSuelo* poligono, const float hasta[3], const Bicho* excluido1,
                     const Bicho* excluido2) {
    Sector* sector = poligono ? poligono->GetSector() : nullptr;
    if (sector && !sector->TestTrayectoria(desde, hasta)) return false;
    // Without a polygon the index is -1, so the trajectory test is skipped and only blockers
    // marked -1 are looked at.
    const int32_t indice = sector ? sector->GetIndice() : -1;
    if (!g_Mundo) return true;
    // The holders are left out too, or an entity inside another could have its view cut by the
    // body around it. Null slots never match, since b is checked first.
    const Bicho* fuera[4] = {excluido1, excluido2, excluido1 ? excluido1->dentroDe : nullptr,
                             excluido2 ? excluido2->dentroDe : nullptr};
    const ListaEnlazada<Bicho*>& oclusores = g_Mundo->categorias[4].miembros;
    for (NodoLista* n = oclusores.GetPrimerNodo(); n; n = oclusores.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (!b || !b->volumen || b->escenario != indice) continue;
        if (b == fuera[0] || b == fuera[1] || b == fuera[2] || b == fuera[3]) continue;
        if (VolColision::BloqueaSegmento(desde, hasta, b->volumen, b->pos, b->angulo)) return false;
    }
    for (IteradorLista<VolumenEspecial*> it(g_Mundo->volumenesEspeciales); !it.IsFin(); it.Next()) {
        VolumenEspecial* v = it.Get();
        if (!(v->flags & VolumenEspecial::kBloqueaVision) || v->sector != indice) continue;
        if (VolColision::BloqueaSegmento(desde, hasta, &v->forma, v->pos, v->angulo)) return false;
    }
    return true;
}

bool TestLineaVisionEx(const float desde[3], PoligonoSuelo* poligono, const float hasta[3], const Bicho* excluido1,
                       const Bicho* excluido2) {
    return TestLineaVision(desde, poligono, hasta, excluido1, excluido2);
}

// Both entities are excluded, as the segment starts and ends at their bodies and could otherwise
// be stopped by them. The sector comes from a's eye polygon alone.
bool TestLineaVisionSimple(const Bicho* a, const Bicho* b) {
    float pa[3], pb[3];
    PoligonoSuelo* pol = nullptr;
    GetPosOjosBichoConPoligono(pa, &pol, a, 0);
    GetPosOjosBicho(pb, b, 0);
    return TestLineaVision(pa, pol, pb, a, b);
}

bool TestLineaVisionBichos(const Bicho* b, const Objetivo& objetivo) {
    const PosMundo& destino = objetivo.GetPosicion();
    if (!b || !destino.poligono) return false;
    float desde[3], hasta[3];
    PoligonoSuelo* polDesde = b->poligono;
    // A character at a window looks from the window.
    if (b->ventana) {
        const PosGuardada v = b->GetPosVentana();
        desde[0] = v.pos[0], desde[1] = v.pos[1], desde[2] = v.pos[2];
        polDesde = v.poligono;
    } else {
        GetPosOjosBicho(desde, b, 0);
    }
    PoligonoSuelo* polHasta = destino.poligono;
    if (const Bicho* t = objetivo.HasBicho() ? objetivo.GetBicho() : nullptr) {
        GetPosOjosBicho(hasta, t, 0);
        polHasta = t->poligono;
    } else {
        hasta[0] = destino.x, hasta[1] = destino.y, hasta[2] = destino.z;
        // A handling point whose entity stands at a window is seen at that window.
        const PuntoManejo* p = objetivo.GetPuntoManejo();
        if (const Bicho* dueno = p ? p->dueno : nullptr; dueno && dueno->ventana) {
            const PosGuardada v = dueno->GetPosVentana();
            hasta[0] = v.pos[0], hasta[1] = v.pos[1], hasta[2] = v.pos[2];
            polHasta = v.poligono;
        }
    }
    if (!polDesde || !polHasta) return false;
    int32_t s1 = IndiceSector(polDesde), s2 = IndiceSector(polHasta);
    // Indexes are compared, not polygons, so two polygons of one sector pass; an unknown sector
    // fails even against another unknown one.
    if (s1 < 0 || s1 != s2) return false;
    return TestLineaVision(desde, polDesde, hasta, nullptr, nullptr);
}

bool PuedeUsarBotonPorTipo(int32_t codigo, const Personaje* p, uint8_t& puede) {
    for (const BotonCapacidad& c : kBotones) {
        if (c.codigo != codigo) continue;
        // Bit 45 is bit 13 of word 1. With no character the answer is 0, yet the code still counts
        // as known.
        puede = p && (p->capacidades[c.bit / 32] >> (c.bit % 32) & 1u) ? 1 : 0;
        return true;
    }
    // puede is not written here, so callers must check the result before reading it.
    return false;
}

// Pointers are cleared as well, the owner included, so whoever needs them must set them again
// after a reset.
void ResetPersonaje(Personaje* p) {
    if (!p) return;
    // The record's member defaults are the reset values.
    *p = Personaje{};
}
