// The seat animation manager: seating, unseating, the per-tick placement and the saved form.
#include "Juego/Vehiculos/AnimadorMontura.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kTagGestor[4] = {'G', 'E', 'S', 'T'};

bool SerializaTag(int grabar, StreamGrabacion* s) {
    char t[4];
    std::memcpy(t, kTagGestor, 4);
    s->Serializa(grabar, t, 4);
    return !s->HayError() && std::memcmp(t, kTagGestor, 4) == 0;
}

} // namespace

int AnimadorMontura::Init(const NodoMsb* nodo) {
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

void ColocaEnPlazaMontura(Bicho* dueno, Bicho* b, int32_t numPlaza) {
    const Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    if (!b || !h || numPlaza < 0 || uint32_t(numPlaza) >= h->numPlazas) return;
    const PlazaHabitaculo& p = h->plazas[size_t(numPlaza)];
    const double a = double(dueno->angulo) * 3.14159265358979323846 / 2147483648.0;
    const float ox = p.posDentro[0], oy = p.posDentro[1];
    const float pos[3] = {dueno->pos[0] + float(std::cos(a) * ox - std::sin(a) * oy),
                          dueno->pos[1] + float(std::sin(a) * ox + std::cos(a) * oy), dueno->pos[2] + p.posDentro[2]};
    PoligonoSuelo* pol = dueno->poligono;
    if (Sector* s = pol ? pol->GetSector() : nullptr)
        if (PoligonoSuelo* otro = s->FindPoligonoDesde(dueno->pos, pos, pol)) pol = otro;
    b->SetPosicionPoligono(pos, pol, dueno->angulo + p.anguloDentro);
}

void ColocaOcupantesMontura(Bicho* dueno) {
    const Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    if (!h) return;
    for (const auto& o : h->ocupantes)
        if (o && o->bicho && o->bicho != dueno) ColocaEnPlazaMontura(dueno, o->bicho, o->numPlaza);
}

void AnimadorMontura::Update() { ColocaOcupantesMontura(dueno); }

void AnimadorMontura::Sienta(const AvisoSubida* aviso) {
    OcupanteHabitaculo* o = aviso ? aviso->ocupante : nullptr;
    if (!o || !o->bicho || !dueno || o->bicho == dueno) return;
    o->bicho->SetVisible(true);
    if (!sinAnimador && dueno->habitaculo) dueno->habitaculo->EnlazaAnimadorOcupante(o);
    if (o->plaza) o->plaza->ocupada = 1;
    ColocaEnPlazaMontura(dueno, o->bicho, o->numPlaza);
}

void AnimadorMontura::Levanta(Bicho* b, int32_t, int32_t) {
    if (b) b->SetVisible(true);
}

int AnimadorMontura::Serializa(int grabar, StreamGrabacion* s) {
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
    if (!ok) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
