// Conditions of mission events: the base state, the base form and every class's saved block.
#include "Juego/Mision/Condicion.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

void Condicion::Reset() {
    valido = 0;
    flags[0] = flags[1] = flags[2] = 0;
    valor1 = 1;
    valor2 = 0;
    resultado = 0;
}

int Condicion::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        ResetParametros();
        Reset();
    }
    s->SerializaUint8(grabar, valido);
    if (s->HayError()) {
        valido = 0;
        return 1;
    }
    if (!valido) return 0;
    s->SerializaUint8(grabar, valido);
    s->Serializa(grabar, flags, 3);
    s->SerializaInt32(grabar, valor1);
    s->SerializaInt32(grabar, valor2);
    s->SerializaUint8(grabar, resultado);
    if (!grabar) valido = 1;
    if (s->HayError() || !SerializaBloque(grabar, s) || s->HayError()) {
        if (!grabar) {
            ResetParametros();
            Reset();
        }
        return 1;
    }
    return 0;
}

bool CondBichoMuerto::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    s->SerializaUint8(grabar, amordazadoEsMuerto);
    return !s->HayError();
}

void CondBichosMuertos::ResetParametros() {
    lista = -1;
    cantidad = 0;
    porcentaje = 100.0f;
    cuentaPorcentaje = incapacitadosSonMuertos = 0;
}

bool CondBichosMuertos::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, lista);
    s->SerializaInt32(grabar, cantidad);
    s->SerializaFloat(grabar, porcentaje);
    s->SerializaUint8(grabar, cuentaPorcentaje);
    s->SerializaUint8(grabar, incapacitadosSonMuertos);
    return !s->HayError();
}

bool CondFlagIntendencia::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, flag);
    s->SerializaUint8(grabar, valorQueActiva);
    return !s->HayError();
}

bool CondZonaConSoldados::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, zona);
    s->SerializaUint8(grabar, bando);
    return !s->HayError();
}

bool CondBichoEnZona::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    s->SerializaInt32(grabar, zona);
    return !s->HayError();
}

bool CondBichosEnZona::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, lista);
    s->SerializaInt32(grabar, zona);
    s->SerializaUint8(grabar, soloVivos);
    s->SerializaUint8(grabar, necesarioTodos);
    return !s->HayError();
}

bool CondEvento::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, evento);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, varCont);
    s->SerializaInt32(grabar, numMinimo);
    s->SerializaInt32(grabar, extra);
    return !s->HayError();
}

void CondListaEventos::ResetParametros() {
    eventos.clear();
    vistos.clear();
    cabecera[0] = cabecera[1] = 0;
}

bool CondListaEventos::SerializaBloque(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(eventos.size());
    s->SerializaInt32(grabar, n);
    s->Serializa(grabar, cabecera, 2);
    if (s->HayError()) return false;
    // Each event needs at least its 4-byte code and its byte.
    if (!grabar && (n < 0 || n > kMaxEventos || int64_t(n) * 4 > s->GetRestante())) {
        s->MarcaError("saved event count out of range");
        return false;
    }
    uint32_t hayEventos = n > 0 ? 1 : 0;
    s->SerializaUint32(grabar, hayEventos);
    if (s->HayError()) return false;
    if (!grabar && (hayEventos != 0) != (n > 0)) {
        s->MarcaError("saved event list does not match its count");
        return false;
    }
    if (hayEventos) {
        if (!grabar) eventos.assign(size_t(n), 0);
        for (uint32_t& e : eventos) s->SerializaUint32(grabar, e);
    }
    if (!grabar && vistos.size() != eventos.size()) vistos.assign(eventos.size(), 0);
    uint32_t hayVistos = grabar ? (n > 0 && vistos.size() == size_t(n) ? 1 : 0) : 0;
    s->SerializaUint32(grabar, hayVistos);
    if (s->HayError()) return false;
    if (hayVistos) {
        if (!grabar) vistos.assign(size_t(n), 0);
        s->Serializa(grabar, vistos.data(), n);
    }
    return !s->HayError();
}

bool CondInfoJug::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, infoJug);
    s->SerializaInt32(grabar, estado);
    return !s->HayError();
}

void CondBichosEnBichos::ResetParametros() {
    lista = listaContenedores = -1;
    bicho[0] = contenedor[0] = 0;
    hayLista = hayContenedores = necesarioTodos = 0;
}

bool CondBichosEnBichos::SerializaBloque(int grabar, StreamGrabacion* s) {
    uint8_t relleno[3] = {};
    s->SerializaInt32(grabar, lista);
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    s->SerializaUint8(grabar, hayLista);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, listaContenedores);
    if (SerializaNombreFijo(grabar, contenedor, s)) return false;
    s->SerializaUint8(grabar, hayContenedores);
    s->SerializaUint8(grabar, necesarioTodos);
    return !s->HayError();
}

void CondTipoBichoEnBichos::ResetParametros() {
    lista = -1;
    bicho[0] = 0;
    hayLista = necesarioTodos = 0;
    tipoBicho = 130;
    extra[0] = extra[1] = 0;
}

bool CondTipoBichoEnBichos::SerializaBloque(int grabar, StreamGrabacion* s) {
    uint8_t relleno[2] = {};
    s->SerializaInt32(grabar, lista);
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    s->SerializaUint8(grabar, hayLista);
    s->SerializaUint8(grabar, necesarioTodos);
    s->Serializa(grabar, relleno, 2);
    s->SerializaUint32(grabar, tipoBicho);
    s->Serializa(grabar, extra, 2);
    return !s->HayError();
}

bool CondBichosVivosGS::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, grupo);
    s->SerializaInt32(grabar, cantidad);
    s->SerializaUint8(grabar, amordazadosSonMuertos);
    return !s->HayError();
}

bool CondBichoVacio::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaNombreFijo(grabar, bicho, s) == 0;
}

bool CondLineaVisibilidad::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaPosMundo(grabar, pos1, s) == 0 && SerializaPosMundo(grabar, pos2, s) == 0;
}
