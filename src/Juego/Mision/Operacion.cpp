// Operations of mission events: the base form and every class's saved block.
#include "Juego/Mision/Operacion.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Longest text an operation keeps; a saved length above it is a damaged save.
constexpr int32_t kMaxTexto = 65536;

} // namespace

int Operacion::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) ResetParametros();
    s->SerializaUint8(grabar, valido);
    if (s->HayError()) {
        valido = 0;
        return 1;
    }
    if (!valido) return 0;
    s->SerializaUint8(grabar, valido);
    if (!grabar) valido = 1;
    if (s->HayError() || !SerializaBloque(grabar, s) || s->HayError()) {
        if (!grabar) {
            ResetParametros();
            valido = 0;
        }
        return 1;
    }
    return 0;
}

int SerializaTextoOperacion(int grabar, std::string& texto, bool& presente, StreamGrabacion* s) {
    uint32_t hay = presente ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar) {
        presente = hay != 0;
        texto.clear();
    }
    if (!hay) return 0;
    int32_t longitud = grabar ? int32_t(texto.size()) + 1 : 0;
    s->SerializaInt32(grabar, longitud);
    if (s->HayError()) return 1;
    if (grabar) {
        s->Serializa(1, const_cast<char*>(texto.c_str()), longitud);
        return s->HayError() ? 1 : 0;
    }
    if (longitud <= 0 || longitud > kMaxTexto || longitud > s->GetRestante()) {
        s->MarcaError("saved operation text length out of range");
        presente = false;
        return 1;
    }
    texto.resize(size_t(longitud));
    s->Serializa(0, texto.data(), longitud);
    if (s->HayError()) {
        texto.clear();
        presente = false;
        return 1;
    }
    texto.resize(std::strlen(texto.c_str()));
    return 0;
}

bool OperCambiaFlagIntendencia::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, flag);
    s->SerializaUint8(grabar, valor);
    return !s->HayError();
}

bool OperMataBicho::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaNombreFijo(grabar, bicho, s) == 0;
}

bool OperLanzaEvento::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, evento);
    return !s->HayError();
}

bool OperActivaAlarma::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, activar);
    s->SerializaInt32(grabar, tiempo);
    s->SerializaInt32(grabar, alarma);
    return !s->HayError();
}

bool OperInfoJug::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, accion);
    s->SerializaInt32(grabar, infoJug);
    return !s->HayError();
}

bool OperScriptDestrucciones::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, codigo);
    return !s->HayError();
}

void OperNotificaBriefing::Reset() {
    mensaje.clear();
    hayMensaje = false;
    valido = 0;
}

bool OperNotificaBriefing::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaTextoOperacion(grabar, mensaje, hayMensaje, s) == 0;
}

void OperInsEnInventario::Reset() {
    contenedor.clear();
    nombre.clear();
    hayContenedor = hayNombre = false;
    valido = 0;
}

bool OperInsEnInventario::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaTextoOperacion(grabar, contenedor, hayContenedor, s) == 0 &&
           SerializaTextoOperacion(grabar, nombre, hayNombre, s) == 0;
}

bool OperSustituyeBicho::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaNombreFijo(grabar, desaparece, s) == 0 && SerializaNombreFijo(grabar, aparece, s) == 0;
}

bool OperLanzaSonido::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (SerializaNombreFijo(grabar, fichero, s)) return false;
    s->SerializaInt32(grabar, volumen);
    return !s->HayError();
}

bool OperHazNoPintablesBichosEnZona::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaNombreFijo(grabar, escenario, s) == 0 && SerializaNombreFijo(grabar, zona, s) == 0;
}

void OperTeletransporta::ResetParametros() {
    bicho[0] = escenario[0] = 0;
    pos[0] = pos[1] = pos[2] = 0;
    hayEscenario = angulo = 0;
    hayAngulo = hacerInvisible = 0;
}

bool OperTeletransporta::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    for (float& v : pos) s->SerializaFloat(grabar, v);
    if (SerializaNombreFijo(grabar, escenario, s)) return false;
    s->SerializaUint32(grabar, hayEscenario);
    s->SerializaUint32(grabar, angulo);
    s->SerializaUint8(grabar, hayAngulo);
    s->SerializaUint8(grabar, hacerInvisible);
    return !s->HayError();
}
