// The passenger manager of carrying entities.
#include "Juego/Vehiculos/PosicionPasajeros.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// The four-character tag; its value is not checked on load.
void Etiqueta(int grabar, StreamGrabacion* s) {
    char tag[4] = {'P', 'A', 'S', 'A'};
    s->Serializa(grabar, tag, 4);
}

template <class Registro> int SerializaRegistros(int grabar, std::vector<Registro>& lista, StreamGrabacion* s) {
    int32_t n = int32_t(lista.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar) {
        if (n < 0 || n > PosicionPasajeros::kMaxRegistros || int64_t(n) * 8 > s->GetRestante()) return 1;
        lista.assign(size_t(n), Registro{});
    }
    for (Registro& r : lista) {
        if (r.Serializa(grabar, s) != 0) return 1;
    }
    return s->HayError() ? 1 : 0;
}

} // namespace

int PasajeroEntrando::Serializa(int grabar, StreamGrabacion* s) {
    Etiqueta(grabar, s);
    int r = SerializaRefBicho(grabar, bicho, s);
    if (r == 0) r = SerializaRefBicho(grabar, otro, s);
    if (r == 0) {
        for (int32_t& v : valores) s->SerializaInt32(grabar, v);
        s->SerializaInt32(grabar, valorFinal);
    }
    Etiqueta(grabar, s);
    return r != 0 || s->HayError() ? 1 : 0;
}

int PasajeroSaliendo::Serializa(int grabar, StreamGrabacion* s) {
    Etiqueta(grabar, s);
    const int r = SerializaRefBicho(grabar, bicho, s);
    if (r == 0) s->Serializa(grabar, datos, int32_t(sizeof datos));
    Etiqueta(grabar, s);
    return r != 0 || s->HayError() ? 1 : 0;
}

int PosicionPasajeros::Load(const NodoMsb* nodo) {
    Reset();
    if (!nodo) return 1;
    activo = 1;
    return 0;
}

void PosicionPasajeros::Reset() {
    entrando.clear();
    saliendo.clear();
    estado[0] = estado[1] = estado[2] = 0;
}

int PosicionPasajeros::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Reset();
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) {
        activo = 0;
        return 1;
    }
    if (!activo) return 0;
    bool ok = SerializaRefBicho(grabar, dueno, s) == 0;
    ok = ok && SerializaRegistros(grabar, entrando, s) == 0;
    ok = ok && SerializaRegistros(grabar, saliendo, s) == 0;
    if (ok) {
        for (uint8_t& e : estado) s->SerializaUint8(grabar, e);
        ok = !s->HayError();
    }
    if (!ok) {
        Reset();
        activo = 0;
        return 1;
    }
    return 0;
}
