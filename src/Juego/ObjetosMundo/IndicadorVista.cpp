// The view indicator.
#include "Juego/ObjetosMundo/IndicadorVista.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Sentidos/Sentidos.h"
#include "utils/StreamGrabacion.h"

namespace {
bool VistaVisible(const Bicho* b) { return b && b->vista && b->vista->IsActiva() && b->vista->tipo == 1; }
} // namespace

int IndicadorVista::Init() {
    bicho = nullptr;
    return 0;
}

int IndicadorVista::Reset() {
    cargado = 1;
    return 0;
}

void IndicadorVista::Release() {
    cargado = 0;
    bicho = nullptr;
}

void IndicadorVista::SetBicho(Bicho* b) {
    if (b == bicho) return;
    bicho = VistaVisible(b) ? b : nullptr;
}

void IndicadorVista::Update() {
    if (!cargado || !bicho || !bicho->vista || !bicho->vista->IsActiva()) bicho = nullptr;
}

int32_t IndicadorVista::GetEscenario() const { return bicho ? bicho->escenario : -1; }

int IndicadorVista::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t c = cargado;
    s->SerializaUint8(grabar, c);
    if (s->HayError()) return 1;
    if (!grabar) Release();
    if (!c) return 0;
    Bicho* b = bicho;
    if (SerializaRefBicho(grabar, b, s)) return 1;
    if (!grabar) {
        Reset();
        SetBicho(b);
    }
    return 0;
}
