// The action base: owner, activity and saved form.
#include "Juego/Acciones/Accion.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

// Libera is called through the virtual table, so a derived release still sees the old owner; it
// must come before activo is set, because the base Libera writes 0 there.
int Accion::Init(NodoMsb*) {
    Libera();
    bicho = nullptr;
    activo = 1;
    return 0;
}

int Accion::SetBicho(Bicho* b) {
    if (bicho) return 1;
    bicho = b;
    return 0;
}

int Accion::Serializa(int grabar, StreamGrabacion* s) { return SerializaActivoYDueno(grabar, activo, bicho, s); }

bool Accion::IsTipoPisadas(uint32_t tipoMotor, uint32_t flagsEstado) {
    // The state bit wins over the motor kind: kind 12 with 0x20 set gives false.
    if (flagsEstado & 0x20) return false;
    switch (tipoMotor) {
        case 1:
        case 12:
        case 24:
        case 27:
        case 43: return true;
        default: return false;
    }
}
