// The behaviour base.
#include "Juego/Comportamientos/Compor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

void Compor::Mensaje(int32_t, intptr_t) {}

int Compor::Init(NodoMsb*) {
    Libera();
    activo = 1;
    bicho = nullptr;
    return 0;
}

int Compor::Reset() {
    Libera();
    bicho = nullptr;
    activo = 1;
    return 0;
}

int Compor::SetBicho(Bicho* dueno) {
    if (bicho) return 1;
    bicho = dueno;
    return 0;
}

void Compor::AddPeso(int32_t) {}

void Compor::RemovePeso(int32_t) {}

bool Compor::GetParteArma(char* parte) {
    if (parte) parte[0] = 0;
    return false;
}

char* Compor::GetNombreIcono(char* nombre) {
    if (nombre) nombre[0] = 0;
    return nombre;
}

bool Compor::GetTextoInfo(char*, int32_t) { return false; }

int Compor::Serializa(int grabar, StreamGrabacion* s) { return SerializaActivoYDueno(grabar, activo, bicho, s); }

void Compor::SueltaDuenoPaso(const DatosEspecificos* datosTipo) {
    if (!bicho) return;
    if (bicho->datosTipo == datosTipo) bicho->tipo = 0, bicho->datosTipo = nullptr;
    bicho->flagsB = 0;
    bicho->flagsControl &= ~0x40u;
}
