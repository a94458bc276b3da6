// The path follower's start, per-tick step, stops and save record.
#include "Juego/Caminos/RefinadorCamino.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

int RefinadorCamino::SetBicho(Bicho* b) {
    *this = RefinadorCamino();
    listo = 1;
    dueno = b;
    return 0;
}

void RefinadorCamino::SetTramo(TramoCamino* t) {
    if (!listo || !t) return;
    tramo = t;
    transfersPendientes = t->CuentaTransfers();
    ultimoTransfer = -1;
}

uint32_t RefinadorCamino::Flags() const {
    return (corriendo ? MOV_CORRER : 0u) | (sinTransiciones ? MOV_SIN_TRANSICIONES : 0u) |
           (giroPrimero ? MOV_GIRO_PRIMERO : 0u);
}

int32_t RefinadorCamino::EstadoDeMotor() {
    switch (MotorGetEstado(dueno)) {
        case 0: return PARADO;
        case 1: return SIGUIENDO;
        case 2: return LLEGADO;
        default:
            if (dueno) dueno->objetoEnUso = nullptr;
            return FALLIDO;
    }
}

bool RefinadorCamino::SiguientePaso() {
    if (!tramo || !dueno) return false;
    if (siguiente < tramo->numSegmentos) {
        const uint32_t n = siguiente;
        const NodoCamino* s = tramo->GetEntrada(n);
        const SegmentoTramo& e = tramo->segmentos[n];
        actual = n;
        // Floor entries are walked to; a passage is handed to the motor by the entry's kind.
        const int32_t tipo = s && !s->IsPoligono() ? s->tipo : NODO_POLIGONO;
        if (tipo == NODO_NINGUNO) return false;
        MotorIrA(dueno, e.punto, e.nodo.objeto, velocidad, Flags(), tipo);
        if (tipo != NODO_POLIGONO) movimientoEspecial = 1;
        siguiente = n + 1;
        return true;
    }
    actual = siguiente;
    MotorIrA(dueno, tramo->fin, tramo->poligonoFin, velocidad, Flags(), NODO_POLIGONO);
    terminado = 1;
    return true;
}

void RefinadorCamino::Inicia(int32_t tipoInicio, uint32_t modo) {
    if (activo) {
        activo = terminado = 0;
        estado = PARADO;
        MotorSetPuedeApartarse(dueno, 1);
    }
    sinTransiciones = (modo & 0x1) ? 1 : 0;
    giroPrimero = (modo & 0x8) ? 1 : 0;
    siguiente = 0;
    if (tramo && tramo->pararAntes) MotorStop(dueno);
    if (tipoInicio == 1 || tipoInicio == 2) {
        if (tipoInicio == 1) MotorFrenar(dueno);
        entregado = 1;
        estado = EstadoDeMotor();
    } else {
        entregado = 0;
        const uint32_t limite = (tramo ? tramo->numSegmentos : 0) + 1;
        uint32_t pasos = 0;
        bool fallo = false;
        // Orders that the motor reports done at once are followed by the next in the same tick.
        do {
            if (pasos++ > limite || !SiguientePaso()) {
                fallo = true;
                break;
            }
        } while (MotorGetEstado(dueno) == 2 && !terminado);
        estado = fallo ? FALLIDO : EstadoDeMotor();
    }
    activo = estado == SIGUIENDO ? 1 : 0;
    if (estado != SIGUIENDO) terminado = 0;
}

void RefinadorCamino::Actualiza() {
    if (!activo) {
        if (estado == SIGUIENDO && entregado) {
            const int32_t m = MotorGetEstado(dueno);
            if (m == 2) estado = LLEGADO, movimientoEspecial = 0;
            if (m == 3) {
                if (dueno) dueno->objetoEnUso = nullptr;
                estado = FALLIDO;
            }
        }
        return;
    }
    const uint32_t limite = (tramo ? tramo->numSegmentos : 0) + 1;
    uint32_t pasos = 0;
    int32_t m = MotorGetEstado(dueno);
    bool fallo = false;
    while (activo && m != 1) {
        if (m == 2) {
            movimientoEspecial = 0;
            entregado = 0;
            if (terminado) {
                activo = terminado = 0;
                break;
            }
            if (!SiguientePaso()) fallo = true;
        } else if (m == 3) {
            movimientoEspecial = activo = terminado = entregado = 0;
            if (dueno) dueno->objetoEnUso = nullptr;
            fallo = true;
        } else {
            break;
        }
        if (fallo) break;
        m = MotorGetEstado(dueno);
        if (++pasos > limite) {
            activo = 0;
            estado = FALLIDO;
            return;
        }
    }
    if (fallo) {
        activo = terminado = 0;
        estado = FALLIDO;
        return;
    }
    estado = EstadoDeMotor();
}

void RefinadorCamino::Para() {
    if (!activo) return;
    activo = terminado = 0;
    MotorStop(dueno);
    MotorSetPuedeApartarse(dueno, 1);
    estado = PARADO;
    entregado = 0;
}

void RefinadorCamino::Frena() {
    if (!activo) return;
    activo = terminado = 0;
    MotorFrenar(dueno);
    MotorSetPuedeApartarse(dueno, 1);
    estado = SIGUIENDO;
    entregado = 1;
}

int RefinadorCamino::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint8(grabar, listo);
    if (!listo || s->HayError()) return s->HayError() ? 1 : 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, activo);
    s->SerializaUint8(grabar, caminoNuevo);
    if (SerializaRefBicho(grabar, dueno, s)) {
        listo = 0;
        return 1;
    }
    s->SerializaFloat(grabar, velocidad);
    s->SerializaUint8(grabar, corriendo);
    s->SerializaUint32(grabar, siguiente);
    s->SerializaUint32(grabar, actual);
    s->SerializaUint8(grabar, terminado);
    s->SerializaUint8(grabar, entregado);
    s->SerializaUint8(grabar, sinTransiciones);
    s->SerializaUint8(grabar, giroPrimero);
    s->SerializaUint8(grabar, movimientoEspecial);
    s->SerializaInt32(grabar, transfersPendientes);
    s->SerializaInt32(grabar, ultimoTransfer);
    if (!grabar && !s->HayError() && (estado < PARADO || estado > REPLANIFICAR)) s->MarcaError("path follower state");
    if (s->HayError()) {
        if (!grabar) listo = 0;
        return 1;
    }
    return 0;
}
