// Exploding projectiles' base: start, clock and saved form.
#include "Juego/Proyectiles/BalaExplosiva.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

int32_t IndiceSector(const PoligonoSuelo* p) {
    const Sector* s = p ? p->GetSector() : nullptr;
    if (!s || !g_Mundo) return -1;
    for (uint32_t i = 0; i < 4096; i++) {
        const Sector* o = g_Mundo->GetSector(i);
        if (!o) break;
        if (o == s) return int32_t(i);
    }
    return -1;
}

} // namespace

Bicho* BalaExplosiva::GetTirador() const { return GetObjetivo<Bicho>(tirador); }

void BalaExplosiva::Reset() {
    RefSegura::Reset(&tirador);
    activo = 0;
    pos[0] = pos[1] = pos[2] = 0.0f;
    poligono = nullptr;
    explotando = 0;
    ocioso = 1;
    ticks = 0;
    flagDisparo = flagTipo = 0;
    indiceSector = -1;
    modoDummy = conValor = 0;
    valor = 0;
}

int BalaExplosiva::Init(Bicho* b, const float* p, PoligonoSuelo* pol, int32_t, uint8_t dummy, int32_t, int32_t, int32_t,
                        int32_t) {
    Para();
    Reset();
    if (!b || !p || !pol || (dummy && !b->dummy)) return 1;
    RefSegura::Set(&tirador, b);
    for (int k = 0; k < 3; k++) pos[k] = p[k];
    poligono = pol;
    modoDummy = dummy ? 1 : 0;
    indiceSector = IndiceSector(pol);
    activo = 1;
    return 0;
}

uint8_t BalaExplosiva::Para() {
    uint8_t antes = activo;
    activo = 0;
    return antes;
}

void BalaExplosiva::Dispara(int32_t flag) {
    ticks = 0;
    flagDisparo = flag == 0 ? 1 : 0;
}

void BalaExplosiva::Update() {
    if (ticks < INT32_MAX) ticks++;
}

int BalaExplosiva::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Reset();
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) return 1;
    if (!activo) return 0;
    Bicho* b = GetTirador();
    if (SerializaRefBicho(grabar, b, s)) {
        activo = 0;
        return 1;
    }
    if (!grabar) RefSegura::Set(&tirador, b);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    if (s->HayError() || SerializaRefSectorImpl(grabar, poligono, s)) {
        Reset();
        return 1;
    }
    uint8_t a[4] = {explotando, ocioso, 0, 0};
    s->Serializa(grabar, a, 4);
    s->SerializaInt32(grabar, ticks);
    uint8_t f[4] = {flagDisparo, flagTipo, 0, 0};
    s->Serializa(grabar, f, 4);
    s->SerializaInt32(grabar, indiceSector);
    uint8_t d[4] = {modoDummy, conValor, 0, 0};
    s->Serializa(grabar, d, 4);
    s->SerializaInt32(grabar, valor);
    if (s->HayError()) {
        Reset();
        return 1;
    }
    if (!grabar) {
        explotando = a[0], ocioso = a[1], flagDisparo = f[0], flagTipo = f[1], modoDummy = d[0], conValor = d[1];
    }
    return 0;
}

BalaExplosiva* CreaBalaExplosivaTipo(int32_t tipo) {
    switch (tipo) {
        case 0: return new (std::nothrow) BalaExplosivaTipo0;
        case 1: return new (std::nothrow) BalaExplosivaTipo1;
        case 2: return new (std::nothrow) BalaExplosivaTipo2;
        default: return nullptr;
    }
}
