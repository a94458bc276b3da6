// The trip rope: its ends, kind and drawn shape, the creatures that walk through it, and its save.
#include "Juego/ObjetosMundo/Cuerda.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <new>

namespace {

// The drawn rope's grey and its shadow.
constexpr uint8_t kGris = 55;
constexpr uint8_t kConSombra = 1;
// How far above an end its floor polygon may lie.
constexpr float kHolgura = 0.1f;

} // namespace

// Puts every field except the two ends back to its start values. With the scenario at -1, Update
// finds nothing and PoligonoA gives null until SetExtremos names a real one.
void Cuerda::Reset(int32_t nuevaClave) {
    if (geometria) geometria->Clear();
    geometria.reset();
    dueno = nullptr;
    tipo = 0;
    escenario = -1;
    segundo = 1;
    construida = 0;
    clave = nuevaClave;
    valida = 1;
}

// Looks up the floor polygon under end A; null when there is no world, the scenario is negative or
// its sector is not found.
PoligonoSuelo* Cuerda::PoligonoA() const {
    Sector* s = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    return s ? s->FindPoligonoZ(a[0], a[1], a[2]) : nullptr;
}

void Cuerda::SetExtremos(const float nuevaA[3], const float nuevaB[3], int32_t nuevoEscenario) {
    for (int i = 0; i < 3; i++) a[i] = nuevaA[i], b[i] = nuevaB[i];
    // Stored before the geometry is updated, because PoligonoA reads both the scenario and end A.
    escenario = nuevoEscenario;
    if (geometria && tipo == kTipoDibujada) geometria->SetExtremos(PoligonoA(), a, b);
}

void Cuerda::CreaGeometria() {
    // Running out of memory gives null here instead of an exception, and a nonzero result from
    // Init drops the geometry again.
    geometria.reset(new (std::nothrow) GeometriaCuerda());
    // A rope that cannot be drawn still watches.
    if (geometria && geometria->Init(PoligonoA(), a, b, escenario, kGris, kGris, kGris, kConSombra)) geometria.reset();
}

void Cuerda::SetTipo(int32_t nuevo) {
    // The same kind passes through when there is no geometry, which lets Reconstruye use this call
    // to make it again.
    if (nuevo == tipo && geometria) return;
    if (geometria) geometria->Clear();
    geometria.reset();
    tipo = nuevo;
    if (tipo == kTipoDibujada) CreaGeometria();
}

// Works only on a change of state: asking for the state the rope is already in leaves the geometry
// alone.
void Cuerda::Reconstruye(bool construir) {
    if (construir && !construida) {
        if (tipo == kTipoDibujada) {
            // Must go first, or SetTipo would return early on the unchanged kind and keep the old
            // geometry.
            if (geometria) geometria->Clear();
            geometria.reset();
            SetTipo(tipo);
            if (geometria) geometria->SetExtremos(PoligonoA(), a, b);
        }
    } else if (!construir && construida && tipo == kTipoDibujada) {
        if (geometria) geometria->Clear();
        geometria.reset();
    }
    construida = construir ? 1 : 0;
}

void Cuerda::Release() {
    if (!valida) return;
    if (geometria) geometria->Clear();
    geometria.reset();
    valida = 0;
}

bool Cuerda::Update() {
    if (!construida || !g_Mundo || escenario < 0) return false;
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    const float largo = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length is refused along with zero, before the division
    // below.
    if (!(largo > 0)) return false;
    const float ux = dx / largo, uy = dy / largo;
    // The rope's normal in the plane, scaled to the half width. A rope from (0,0) to (100,0) gives
    // (0,12), so the band's corners are (0,12), (0,-12), (100,12) and (100,-12).
    const float nx = -uy * kAncho, ny = ux * kAncho;
    const float an[2] = {a[0] + nx, a[1] + ny}, as[2] = {a[0] - nx, a[1] - ny};
    const float bn[2] = {b[0] + nx, b[1] + ny}, bs[2] = {b[0] - nx, b[1] - ny};
    const uint32_t marca = uint32_t(g_Mundo->NuevaMarcaBusquedaBichos());
    recogidos.clear();
    g_Mundo->RecogeBichosSegmento(an, as, escenario, marca, recogidos);
    g_Mundo->RecogeBichosSegmento(an, bn, escenario, marca, recogidos);
    g_Mundo->RecogeBichosSegmento(bs, as, escenario, marca, recogidos);
    g_Mundo->RecogeBichosSegmento(bs, bn, escenario, marca, recogidos);
    bool tocada = false;
    for (Bicho* c : recogidos) {
        // The nearest point of the rope, as a share of its length.
        const float t = ((c->pos[0] - a[0]) * ux + (c->pos[1] - a[1]) * uy) / largo;
        if (!(t >= 0 && t <= 1)) continue;
        const float fx = a[0] + dx * t - c->pos[0], fy = a[1] + dy * t - c->pos[1];
        // The limit is strict: a creature exactly kAncho away does not trip.
        if (!(std::sqrt(fx * fx + fy * fy) < kAncho) || c->tipoMotor == kMotorExento) continue;
        // The rope's height at the nearest point. Ends at heights 0 and 40 with t = 0.25 give 10,
        // which trips a creature standing at 5 with height 20, since 10 lies between 5 and 25.1.
        const float h = a[2] + (b[2] - a[2]) * t;
        const float alto = c->volumen ? c->volumen->GetAltura() : 0.0f;
        if (!(c->pos[2] <= h && h <= c->pos[2] + alto + kHolgura)) continue;
        c->NotifyEvento(kEventoTocada, 0);
        if (dueno) dueno->NotifyEvento(kEventoCruzada, reinterpret_cast<intptr_t>(c));
        tocada = true;
    }
    // Drops the creature pointers so none outlives the pass; the vector keeps its capacity for the
    // next one.
    recogidos.clear();
    return tocada;
}

int Cuerda::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // The fourth byte is filler, written as zero and ignored on load. With 4 bytes of flags, 24 of
    // ends and 12 of words, the block comes to kTamanoBloque.
    uint8_t cabeza[4] = {valida, segundo, construida, 0};
    s->Serializa(grabar, cabeza, 4);
    float extremos[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    for (float& f : extremos) s->SerializaFloat(grabar, f);
    int32_t palabras[3] = {escenario, tipo, clave};
    for (int32_t& p : palabras) s->SerializaInt32(grabar, p);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    if (cabeza[0] > 1 || cabeza[1] > 1 || cabeza[2] > 1 || palabras[0] < -1) return 1;
    for (float f : extremos)
        if (!std::isfinite(f)) return 1;
    // Members change only once every check has passed, so a failed load leaves the rope as it was.
    valida = cabeza[0], segundo = cabeza[1], construida = cabeza[2];
    for (int i = 0; i < 3; i++) a[i] = extremos[i], b[i] = extremos[3 + i];
    escenario = palabras[0], tipo = palabras[1], clave = palabras[2];
    return 0;
}

int Cuerda::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    uint32_t presente = geometria ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (grabar) return presente ? geometria->Serializa(grabar, s) : 0;
    // The old geometry goes even when the save holds none, so the result matches the stream.
    if (geometria) geometria->Clear();
    geometria.reset();
    if (!presente) return 0;
    geometria.reset(new (std::nothrow) GeometriaCuerda());
    if (!geometria || geometria->Serializa(grabar, s)) {
        geometria.reset();
        return 1;
    }
    return 0;
}
