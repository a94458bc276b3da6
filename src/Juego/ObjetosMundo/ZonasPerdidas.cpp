// Zones lost by the enemy.
#include "Juego/ObjetosMundo/ZonasPerdidas.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <new>

namespace {

// The zone bits a polygon carries.
constexpr int32_t kBitsZonaPoligono = 128;

// Gives 0 without a world or a sector table. Load then builds an empty index, and FindZonaPoligono
// finds nothing whatever entries were read.
int32_t NumEscenariosZonas() {
    const TablaSectores* t = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    return t ? t->GetNumSectores() : 0;
}

} // namespace

void ZonasPerdidas::Free() {
    zonas.clear();
    porEscenario.clear();
    cargado = 0;
}

// Reads the entries first and builds the scenario index afterwards. Each child read adds one
// entry, even a null child or one with unknown names, so numero always equals the position in
// zonas; GetEntrada and porEscenario depend on that.
int ZonasPerdidas::Load(const NodoMsb* seccion) {
    Free();
    bool fallo = false;
    const int32_t n = seccion ? seccion->GetNumElementos() : 0;
    for (int32_t i = 0; i < n && !fallo; i++) {
        const NodoMsb* e = seccion->GetElemento(i);
        ZonaPerdida z;
        z.numero = i;
        char esc[32] = {};
        char zona[32] = {};
        if (e) {
            e->GetCadenaTag("ESC", esc, int32_t(sizeof esc), "");
            e->GetCadenaTag("ZONA", zona, int32_t(sizeof zona), "");
        }
        z.escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
        // The scenario has to be resolved first, because the zone's name is looked up in that
        // scenario's sector.
        const Sector* s = g_Mundo && z.escenario >= 0 ? g_Mundo->GetSector(uint32_t(z.escenario)) : nullptr;
        z.zona = s ? s->FindZona(zona) : -1;
        if (const NodoMsb* puntos = e ? e->FindTag("PUNTOS") : nullptr) {
            const int32_t k = puntos->GetNumElementos();
            try {
                // The points are zeroed up front, so a null child leaves its point at the origin
                // and the later ones keep their places. A negative count is clamped before the
                // cast to size_t would make it enormous.
                z.puntos.assign(size_t(k > 0 ? k : 0) * 3, 0.0f);
            } catch (const std::bad_alloc&) {
                fallo = true;
                // Leaves before the push_back, so the entry in progress is dropped. The earlier
                // ones are still indexed below, but cargado stays 0.
                break;
            }
            for (int32_t p = 0; p < k; p++)
                if (const NodoMsb* xyz = puntos->GetElemento(p))
                    xyz->GetVector3(z.puntos[size_t(p) * 3], z.puntos[size_t(p) * 3 + 1], z.puntos[size_t(p) * 3 + 2]);
        }
        z.cargada = 1;
        zonas.push_back(std::move(z));
    }
    porEscenario.assign(size_t(NumEscenariosZonas()), {});
    for (const ZonaPerdida& z : zonas)
        if (z.escenario >= 0 && size_t(z.escenario) < porEscenario.size())
            porEscenario[size_t(z.escenario)].push_back(z.numero);
    cargado = fallo ? 0 : 1;
    return fallo ? 1 : 0;
}

bool ZonasPerdidas::FindZonaPoligono(const PoligonoSuelo* poligono, int32_t& numero) const {
    const Sector* s = poligono ? poligono->GetSector() : nullptr;
    const int32_t escenario = s ? s->GetIndice() : -1;
    if (escenario < 0 || size_t(escenario) >= porEscenario.size()) return false;
    bool hallada = false;
    for (int32_t i : porEscenario[size_t(escenario)]) {
        const ZonaPerdida& z = zonas[size_t(i)];
        if (z.escenario != escenario || z.zona < 0 || z.zona >= kBitsZonaPoligono) continue;
        // Zone 37 is bit 5 of word 1. The limit of 128 above keeps the word index within 0 to 3.
        if ((poligono->zonas[z.zona / 32] >> (z.zona % 32)) & 1u) {
            numero = z.numero;
            hallada = true;
        }
    }
    return hallada;
}

const ZonaPerdida* ZonasPerdidas::GetEntrada(int32_t numero) const {
    return numero >= 0 && size_t(numero) < zonas.size() ? &zonas[size_t(numero)] : nullptr;
}

const float* ZonasPerdidas::GetZona(int32_t numero, int32_t i) const {
    const ZonaPerdida* z = GetEntrada(numero);
    if (!z || i < 0 || i >= z->GetNumPuntos()) return nullptr;
    // Point 2 starts at float 6. The pointer leads into the entry's own vector, so it must not be
    // kept across a Load or Free.
    return &z->puntos[size_t(i) * 3];
}
