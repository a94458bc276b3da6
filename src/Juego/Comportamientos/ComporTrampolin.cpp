// Springboards: description, attachment, facing and the saved form.
#include "Juego/Comportamientos/ComporTrampolin.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <utility>

namespace {

// Reads the two ends of a diving board and works out which side has water. Init fills the ends,
// SetBicho hangs the record on the entity, and PostInit then compares the floors on both sides, so
// it needs both earlier calls. Saving stores the resulting heading with the ends, which may have
// been swapped.
bool Agua(const PoligonoSuelo* p) { return p && p->tipoSuelo == 2 && p->IsTransitable(); }
bool Andable(const PoligonoSuelo* p) { return p && p->IsTransitable(); }

} // namespace

int ComporTrampolin::Init(NodoMsb* p) {
    if (int r = ComporMarco::Init(p)) return r;
    LiberaPropia();
    if (!p) return 0;
    RegistroTrampolin& d = datosTrampolin;
    p->GetVector3Tag("POS_A", d.posA[0], d.posA[1], d.posA[2], 0, 0, 0);
    p->GetVector3Tag("POS_B", d.posB[0], d.posB[1], d.posB[2], 0, 0, 0);
    return 0;
}

int ComporTrampolin::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = GetTipoDueno();
    dueno->datosTipo = &datosTrampolin;
    dueno->flagsB |= kTrampolin;
    return 0;
}

void ComporTrampolin::QuitaBicho() {
    if (bicho) {
        // Another behaviour's type data is left alone: type and pointer are cleared when they
        // still refer to this record.
        if (bicho->datosTipo == &datosTrampolin) bicho->tipo = 0, bicho->datosTipo = nullptr;
        bicho->flagsB &= ~kTrampolin;
    }
    Compor::QuitaBicho();
}

void ComporTrampolin::PostInit() {
    if (!activo || !bicho) return;
    RegistroTrampolin& d = datosTrampolin;
    const float dx = d.posB[0] - d.posA[0], dy = d.posB[1] - d.posA[1];
    const float l = std::sqrt(dx * dx + dy * dy);
    // Coincident ends give no direction; the negated test also stops a NaN length before the
    // division.
    if (!(l > 0)) return;
    // For A = (0, 0) and B = (100, 0) the offset is (0, 22.14), so the floors are sampled at (50,
    // 22.14) and (50, -22.14).
    const float sx = -dy / l * kLado, sy = dx / l * kLado;
    const float mx = (d.posA[0] + d.posB[0]) * 0.5f, my = (d.posA[1] + d.posB[1]) * 0.5f;
    Sector* s = bicho->poligono && bicho->poligono->GetSector() ? bicho->poligono->GetSector()
                : g_Mundo && bicho->escenario >= 0              ? g_Mundo->GetSector(uint32_t(bicho->escenario))
                                                                : nullptr;
    if (!s) return;
    const PoligonoSuelo* mas = s->FindPoligono(mx + sx, my + sy);
    const PoligonoSuelo* menos = s->FindPoligono(mx - sx, my - sy);
    // Water also passes Andable, so with water on both sides this first branch wins.
    if (Agua(mas) && Andable(menos)) {
        d.angulo = RumboDe(sx, sy);
    } else if (Agua(menos) && Andable(mas)) {
        // Swapping the ends keeps the water on the left of A -> B, in step with the negated
        // heading.
        for (int i = 0; i < 3; i++) std::swap(d.posA[i], d.posB[i]);
        d.angulo = RumboDe(-sx, -sy);
    }
}

bool ComporTrampolin::SerializaItems(int grabar, StreamGrabacion* s) {
    RegistroTrampolin& d = datosTrampolin;
    s->SerializaUint32(grabar, d.angulo);
    for (float& v : d.posA) s->SerializaFloat(grabar, v);
    for (float& v : d.posB) s->SerializaFloat(grabar, v);
    return !s->HayError();
}
