// Notices.
#include "Juego/Bichos/Aviso.h"

#include <cstring>

// Fills a notice in one of several forms. Each form first calls Clear, so that nothing from an
// earlier use of the same record survives, and then sets the type and the fields that form
// carries. Arguments that may lie inside the notice itself are copied before Clear wipes them.
void Aviso::Clear() {
    tipo = 0;
    valor = 0;
    dato = 0;
    // The default is -1 rather than 0, so a parameter of 0 can be told from one that was not set.
    parametro = -1;
    posicion = PosMundo{};
    dato2 = 0;
    marca = 0;
    bicho = nullptr;
    objetivo.Clear();
    std::memset(datosExtra, 0, sizeof datosExtra);
    dato3 = 0;
}

void Aviso::AvisoPos(int32_t t, const PosMundo& pos) {
    Clear();
    tipo = t, posicion = pos;
}

void Aviso::AvisoBicho(int32_t t, Bicho* b) {
    Clear();
    tipo = t, bicho = b;
}

void Aviso::AvisoValor(int32_t t, uint32_t v) {
    Clear();
    tipo = t, valor = v;
}

void Aviso::AvisoPosDatos(int32_t t, const PosMundo& pos, uint32_t v, uint32_t d2, uint8_t m, int32_t p) {
    Clear();
    tipo = t, posicion = pos, valor = v, dato2 = d2, marca = m, parametro = p;
}

void Aviso::AvisoPosDatos2(int32_t t, const PosMundo& pos, uint32_t d2, uint8_t m, int32_t p) {
    Clear();
    tipo = t, posicion = pos, dato2 = d2, marca = m, parametro = p;
}

void Aviso::AvisoBichoDatos(int32_t t, Bicho* b, uint32_t d2, uint8_t m, int32_t p) {
    Clear();
    tipo = t, bicho = b, dato2 = d2, marca = m, parametro = p;
}

void Aviso::AvisoObjetivoDatos(int32_t t, const Objetivo& o, uint32_t d2, uint8_t m, int32_t p) {
    // The target may be this notice's own.
    Objetivo copia(o);
    Clear();
    tipo = t, objetivo = copia, dato2 = d2, marca = m, parametro = p;
}

void Aviso::AvisoObjetivo(int32_t t, const Objetivo& o) {
    Objetivo copia(o);
    Clear();
    tipo = t, objetivo = copia;
}

// The record's number goes to dato; parametro keeps its default.
void Aviso::AvisoRegistro(const RegistroAviso& r) {
    Objetivo copia(r.objetivo);
    int32_t t = r.tipo, n = r.numero;
    Clear();
    tipo = t, objetivo = copia, dato = n;
}

// Shares its signature with AvisoDato and AvisoDato3; they differ only in the field that receives
// the number.
void Aviso::AvisoEntero(int32_t t, int32_t n) {
    Clear();
    tipo = t, parametro = n;
}

void Aviso::AvisoDato(int32_t t, int32_t n) {
    Clear();
    tipo = t, dato = n;
}

void Aviso::AvisoDato3(int32_t t, int32_t n) {
    Clear();
    tipo = t, dato3 = n;
}

// The source may be this notice's own datosExtra, which Clear would zero, hence the local copy.
void Aviso::AvisoDatosExtra(int32_t t, const uint8_t (&d)[kTamanoDatosExtraAviso]) {
    uint8_t copia[kTamanoDatosExtraAviso];
    std::memcpy(copia, d, sizeof copia);
    Clear();
    tipo = t;
    std::memcpy(datosExtra, copia, sizeof datosExtra);
}
