// The seat animation manager: seating, unseating, the per-tick placement and the saved form.
#include "Juego/Vehiculos/AnimadorMontura.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// The tag stands both before and after the owner and the options, so a load whose fields have
// slipped out of step fails on a tag instead of keeping shifted values.
constexpr char kTagGestor[4] = {'G', 'E', 'S', 'T'};

// One path serves both directions: the buffer starts out as the tag, so a save writes it, and a
// load replaces it with the stream's bytes before the comparison.
bool SerializaTag(int grabar, StreamGrabacion* s) {
    char t[4];
    std::memcpy(t, kTagGestor, 4);
    s->Serializa(grabar, t, 4);
    return !s->HayError() && std::memcmp(t, kTagGestor, 4) == 0;
}

// A place's point local to the mount, turned with it and set where it stands (x and y).
void GiraEnMontura(const Bicho* dueno, const float local[3], float pos[3]) {
    // Half a turn is 2^31 in a binary angle. An angulo of 0x40000000 is a quarter turn, which
    // takes local (1, 0) to an offset of (0, 1) from the mount. pos[2] is left for the caller to
    // set.
    const double a = double(dueno->angulo) * 3.14159265358979323846 / 2147483648.0;
    pos[0] = dueno->pos[0] + float(std::cos(a) * local[0] - std::sin(a) * local[1]);
    pos[1] = dueno->pos[1] + float(std::sin(a) * local[0] + std::cos(a) * local[1]);
}

// The floor polygon under a point of the mount: its own, or the one the way there reaches.
PoligonoSuelo* PoligonoEnMontura(const Bicho* dueno, const float pos[3]) {
    // Null when the mount stands on no polygon. When the search finds nothing, the mount's own
    // polygon is kept.
    PoligonoSuelo* pol = dueno->poligono;
    if (Sector* s = pol ? pol->GetSector() : nullptr)
        if (PoligonoSuelo* otro = s->FindPoligonoDesde(dueno->pos, pos, pol)) pol = otro;
    return pol;
}

} // namespace

int AnimadorMontura::Init(const NodoMsb* nodo) {
    // Release also drops the owner, so SetBicho has to come after Init; it also relies on
    // sinAnimador as read here.
    Release();
    if (!nodo) return 1;
    sinAnimador = nodo->GetBoolTag("SIN_ANIMADOR", false) ? 1 : 0;
    flotante = nodo->GetBoolTag("FLOTANTE", false) ? 1 : 0;
    cargado = 1;
    return 0;
}

void AnimadorMontura::Release() {
    cargado = 0;
    dueno = nullptr;
    sinAnimador = flotante = 0;
}

int AnimadorMontura::SetBicho(Bicho* b) {
    if (!b || (!sinAnimador && !b->animador)) return 1;
    dueno = b;
    return 0;
}

// Uses the inside point whatever the place's ocupada says, and takes the height from the mount,
// with no look at the floor. It needs the mount alone, not a loaded manager.
void ColocaEnPlazaMontura(Bicho* dueno, Bicho* b, int32_t numPlaza) {
    const Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    if (!b || !h || numPlaza < 0 || uint32_t(numPlaza) >= h->numPlazas) return;
    const PlazaHabitaculo& p = h->plazas[size_t(numPlaza)];
    float pos[3];
    GiraEnMontura(dueno, p.posDentro, pos);
    pos[2] = dueno->pos[2] + p.posDentro[2];
    b->SetPosicionPoligono(pos, PoligonoEnMontura(dueno, pos), dueno->angulo + p.anguloDentro);
}

void ColocaOcupantesMontura(Bicho* dueno) {
    const Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    if (!h) return;
    // The mount is passed over should it be among its own occupants, since placing it would move
    // the frame the others are placed in.
    for (const auto& o : h->ocupantes)
        if (o && o->bicho && o->bicho != dueno) ColocaEnPlazaMontura(dueno, o->bicho, o->numPlaza);
}

// On false the outputs are left untouched, so a caller may use them only after a true result.
bool AnimadorMontura::GetPosicionPlaza(int32_t numPlaza, float (&pos)[3], PoligonoSuelo** pol, uint32_t* angulo) const {
    const Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    if (!cargado || !pol || !angulo || !h || numPlaza < 0 || size_t(numPlaza) >= h->plazas.size()) return false;
    const PlazaHabitaculo& p = h->plazas[size_t(numPlaza)];
    // Seated, the place's inside point; getting up, its outside one.
    const bool dentro = p.ocupada != 0;
    const float* local = dentro ? p.posDentro : p.posFuera;
    GiraEnMontura(dueno, local, pos);
    const PoligonoSuelo* suelo = dueno->poligono;
    pos[2] = flotante ? dueno->pos[2] : (suelo ? suelo->GetAlturaEn(pos[0], pos[1]) : dueno->pos[2]) + local[2];
    *angulo = dueno->angulo + (dentro ? p.anguloDentro : p.anguloFuera);
    *pol = PoligonoEnMontura(dueno, pos);
    return true;
}

void AnimadorMontura::Update() {
    const Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    if (!h) return;
    for (const auto& o : h->ocupantes) {
        Bicho* b = o ? o->bicho : nullptr;
        float p[3];
        PoligonoSuelo* pol = nullptr;
        uint32_t a = 0;
        if (!b || b == dueno || !GetPosicionPlaza(o->numPlaza, p, &pol, &a)) continue;
        if (b->motor) a += uint32_t(b->motor->GetTickMarca(ArgsMotor{}));
        // An occupant still in another escenario than the mount's has to be teleported into it;
        // within the same one, setting the position and polygon is enough.
        if (b->escenario == dueno->escenario)
            b->SetPosicionPoligono(p, pol, a);
        else
            b->Teleporta(p, a, dueno->escenario, pol, 0);
    }
}

void AnimadorMontura::Sienta(const AvisoSubida* aviso) {
    OcupanteHabitaculo* o = aviso ? aviso->ocupante : nullptr;
    if (!o || !o->bicho || !dueno || o->bicho == dueno) return;
    Bicho* b = o->bicho;
    b->SetVisible(true);
    if (!sinAnimador && dueno->habitaculo) dueno->habitaculo->EnlazaAnimadorOcupante(o);
    // Must come before GetPosicionPlaza, which reads ocupada to choose the point: set later, a
    // character taking a free place would be put at its outside point.
    if (o->plaza) o->plaza->ocupada = 1;
    float p[3];
    PoligonoSuelo* pol = nullptr;
    uint32_t a = 0;
    if (GetPosicionPlaza(o->numPlaza, p, &pol, &a)) b->SetPosicionPoligono(p, pol, a);
    // Seated, it stays in the world's lists but the collision one, and sees and hears.
    if (b->interaccion) b->interaccion->SuspendFlags(8);
    b->SetVistaActiva(true);
    b->SetOidoActivo(true);
}

void AnimadorMontura::Levanta(Bicho* b, int32_t numPlaza, int32_t mantieneSentidos) {
    if (!b) return;
    Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    PlazaHabitaculo* plaza =
        h && numPlaza >= 0 && size_t(numPlaza) < h->plazas.size() ? &h->plazas[size_t(numPlaza)] : nullptr;
    if (plaza) {
        // Cleared before the GetPosicionPlaza call below, so that the call gives the outside
        // point.
        plaza->ocupada = 0;
        b->SetVisible(plaza->pintada != 0);
    }
    if (!mantieneSentidos) {
        b->SetVistaActiva(false);
        b->SetOidoActivo(false);
    }
    if (b->motor) b->motor->Stop();
    float p[3];
    PoligonoSuelo* pol = nullptr;
    uint32_t a = 0;
    if (GetPosicionPlaza(numPlaza, p, &pol, &a)) b->SetPosicionPoligono(p, pol, a);
    // Undoes the SuspendFlags of Sienta, once the character has been moved off the seat.
    if (b->interaccion) b->interaccion->RestoreFlags();
}

int AnimadorMontura::Serializa(int grabar, StreamGrabacion* s) {
    // A load starts from the empty state, so an earlier owner does not survive a block whose
    // loaded byte is 0.
    if (!grabar) Release();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError() || cargado > 1) {
        if (!grabar) Release();
        return 1;
    }
    if (!cargado) return 0;
    bool ok = SerializaTag(grabar, s) && SerializaRefBicho(grabar, dueno, s) == 0;
    if (ok) {
        s->SerializaUint8(grabar, sinAnimador);
        s->SerializaUint8(grabar, flotante);
        ok = !s->HayError() && sinAnimador <= 1 && flotante <= 1 && SerializaTag(grabar, s);
    }
    // A failed load ends unloaded and without an owner; a failed save leaves the manager as it
    // was.
    if (!ok) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
