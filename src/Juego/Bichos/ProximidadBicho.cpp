// Proximity questions an entity asks of its sector's character grid.
#include "Juego/Bichos/ProximidadBicho.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"

namespace {

// Answers two questions by walking the cells of the sector's second character grid around an
// entity: whether it has company of its own side, and whether an active character of BANDO_ALEMAN
// can see it. Both return false without a floor polygon or a built grid. The first writes a search
// mark into the entities it counts, while the second marks nothing and stops at the first
// sighting.
constexpr uint32_t kFueraDeAccion = 0x21;
constexpr float kRadioCompania = 100.0f;
constexpr int32_t kCeldasVigilancia = 5;
constexpr uint32_t kControlInactivo = 0x8000000;

} // namespace

bool MarcaBichosCerca(Bicho* b) {
    if (!b || (b->flagsEstado & kFueraDeAccion) || !g_Mundo) return false;
    Sector* s = b->poligono ? b->poligono->GetSector() : nullptr;
    if (!s || !s->rejillasBichos[1].IsConstruida()) return false;
    const RejillaBichos& r = s->rejillasBichos[1];
    // A new mark for each search makes the marks of earlier ones stale, so nothing has to be
    // cleared.
    const uint32_t marca = uint32_t(g_Mundo->NuevaMarcaBusquedaBichos());
    // The entity counts itself, whether or not the grid lists it.
    b->marcaBusqueda = marca;
    int32_t cuenta = 1;
    int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    // The two corners give the cells of a square 200 units wide; the distance test below trims it
    // to a circle.
    r.GetCeldaAcotada(b->pos[0] - kRadioCompania, b->pos[1] - kRadioCompania, c0, f0);
    r.GetCeldaAcotada(b->pos[0] + kRadioCompania, b->pos[1] + kRadioCompania, c1, f1);
    for (int32_t f = f0; f <= f1; f++)
        for (int32_t c = c0; c <= c1; c++) {
            const CeldaBichos* celda = r.GetCeldaEn(c, f);
            if (!celda) continue;
            r.RecorreBichos(*celda, [&](Bicho* x) {
                // An entity already carrying this mark has been counted, which covers the entity
                // itself and one met in more than one cell.
                if (x->marcaBusqueda == marca || x->bando != b->bando) return;
                float dx = x->pos[0] - b->pos[0], dy = x->pos[1] - b->pos[1];
                // Squares are compared to avoid a root. Offsets of 60 and 80 give exactly 100
                // units, which is not near enough.
                if (dx * dx + dy * dy >= kRadioCompania * kRadioCompania) return;
                x->marcaBusqueda = marca;
                cuenta++;
            });
        }
    return cuenta > 1;
}

bool Bicho::IsVistoPorAlemanCerca() const {
    Sector* s = poligono ? poligono->GetSector() : nullptr;
    if (!s || !s->rejillasBichos[1].IsConstruida()) return false;
    const RejillaBichos& r = s->rejillasBichos[1];
    // The point looked at is the top of the entity's volume, or its position when it has none.
    float punto[3] = {pos[0], pos[1], pos[2] + (volumen ? volumen->GetAltura() : 0.0f)};
    int32_t c = 0, f = 0;
    r.GetCeldaAcotada(pos[0], pos[1], c, f);
    bool visto = false;
    // Covers 11 by 11 cells centred on the entity's own; the reach is set by cells, with no
    // distance test.
    for (int32_t fila = f - kCeldasVigilancia; fila <= f + kCeldasVigilancia && !visto; fila++)
        for (int32_t col = c - kCeldasVigilancia; col <= c + kCeldasVigilancia && !visto; col++) {
            const CeldaBichos* celda = r.GetCeldaEn(col, fila);
            if (!celda) continue;
            r.RecorreBichos(*celda, [&](Bicho* x) {
                // The callback cannot stop the walk through a cell, so it returns at once after a
                // sighting; this also keeps a later character from overwriting the result.
                if (visto || x == this || x->bando != BANDO_ALEMAN || (x->flagsEstado & kFueraDeAccion) ||
                    (x->flagsControl & kControlInactivo))
                    return;
                float ojos[3];
                GetPosOjosBicho(ojos, x, 0);
                visto = TestLineaVision(punto, poligono, ojos, this, x);
            });
        }
    return visto;
}
