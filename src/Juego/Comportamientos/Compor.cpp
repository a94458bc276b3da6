// The behaviour base, and the stack rule and stack text of countable items.
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/MensajesCompor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/LimitesInventario.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>

void Compor::Mensaje(int32_t, intptr_t) {}

int Compor::Init(NodoMsb*) {
    Libera();
    // Set after Libera, which clears it.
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
    // An owner is never replaced directly: it has to be removed first.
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
    // An owner that meanwhile points at other data keeps its type; the flags below are cleared in
    // either case.
    if (bicho->datosTipo == datosTipo) bicho->tipo = 0, bicho->datosTipo = nullptr;
    bicho->flagsB = 0;
    bicho->flagsControl &= ~0x40u;
    bicho->flagsVisibilidad &= ~kVisibleComoPaso;
}

// With a maximum of 5, 8 units become 5 and 0 or fewer become 1. A maximum of 0 or less means no
// upper limit.
int32_t AplicaReglaPila(int32_t unidades, uint32_t tipo) {
    const int32_t maximo = GetMaxFusionables(tipo);
    if (maximo > 0 && unidades > maximo) unidades = maximo;
    return unidades <= 0 ? 1 : unidades;
}

int32_t AplicaReglaBalas(int32_t balas, uint32_t tipo) {
    // The unlimited mark is a special value and must pass before the cap, which could otherwise
    // turn it into an ordinary count. Unlike stacks, a count of 0 stays 0.
    if (balas == kBalasIlimitadas) return balas;
    const int32_t maximo = GetMaxMunicion(tipo);
    return maximo > 0 && balas > maximo ? maximo : balas;
}

bool TextoPila(char* texto, int32_t tamano, int32_t unidades, int32_t maximo) {
    if (!texto || tamano <= 0) return false;
    const int n = std::snprintf(texto, size_t(tamano), kFormatoPila, unidades, maximo);
    // snprintf returns the length the whole text needs, without the final zero. Eight characters
    // in a buffer of 8 therefore give false, with the text cut but terminated.
    return n >= 0 && n < tamano;
}

int Compor::FallaClave(const char* clave, long long valor, const char* porque) const {
    std::fprintf(stderr, "kstv2: behaviour of \"%s\": %s %lld %s\n", GetTokenCarga(), clave ? clave : "?", valor,
                 porque ? porque : "is out of range");
    return 1;
}
