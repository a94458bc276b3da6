// User actions: the shared saved fields, the posture change and the use of a dummy.
#include "Juego/AccionesUsuario/AccionUsuario.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

void AccionUsuario::ResetBase() {
    cargado = 0;
    bicho = nullptr;
    comporUsuario = nullptr;
    paso = 0;
    valor = 0;
    flag = 0;
}

bool AccionUsuario::SerializaBase(int grabar, StreamGrabacion* s) {
    if (!s) return false;
    if (!grabar) ResetBase();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) {
        cargado = 0;
        return false;
    }
    if (!grabar) cargado = cargado ? 1 : 0;
    if (!cargado) return true;
    if (SerializaRefBicho(grabar, bicho, s)) {
        bicho = nullptr;
        comporUsuario = nullptr;
        cargado = 0;
        return false;
    }
    if (!grabar && bicho) comporUsuario = bicho->GetComportamiento();
    s->SerializaUint8(grabar, paso);
    s->SerializaInt32(grabar, valor);
    s->SerializaUint8(grabar, flag);
    if (s->HayError()) {
        if (!grabar) ResetBase();
        return false;
    }
    return true;
}

int AccionUsuario::SerializaDatos(int grabar, StreamGrabacion* s) { return SerializaBase(grabar, s) ? 0 : 1; }

int AUCambiarPostura::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) postura = destino = 0;
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargado) return 0;
    s->SerializaInt32(grabar, postura);
    s->SerializaInt32(grabar, destino);
    return s->HayError() ? 1 : 0;
}

void AUUsarMuneco::LimpiaPropios() {
    valorMuneco = 0;
    flagMuneco = 0;
    muneco = nullptr;
    posiciones[0] = posiciones[1] = PosMundo{};
}

int AUUsarMuneco::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) LimpiaPropios();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargado) return 0;
    s->SerializaInt32(grabar, valorMuneco);
    s->SerializaUint8(grabar, flagMuneco);
    if (s->HayError() || SerializaRefBicho(grabar, muneco, s) || SerializaPosMundo(grabar, posiciones[0], s) ||
        SerializaPosMundo(grabar, posiciones[1], s)) {
        if (!grabar) LimpiaPropios();
        return 1;
    }
    return 0;
}
