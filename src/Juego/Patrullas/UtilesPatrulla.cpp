// Small helpers of the patrols.
#include "Juego/Patrullas/UtilesPatrulla.h"

#include "EngineGrafico/Animacion/Quaternion.h"
#include "Juego/Bichos/Bicho.h"

#include <cstring>

namespace Angulo {

// Converts binary angles, sums and turns formation vectors, and fills the notices that the patrol
// hands to its soldiers. Angles spread one turn over 2^32 units, so 0x40000000 comes out as about
// 1.5708 radians. The builders write into the caller's notice and return it, so a call can sit
// directly inside a send. Fields a builder leaves alone may be set afterwards, as the patrol
// script does with the running mark after AvisoIrAPos.
float ARadianes(uint32_t angulo) { return float(int32_t(angulo)) * 1.4629181e-9f; }

void GetSinCos(uint32_t angulo, float& seno, float& coseno) {
    // Quarter turns stay exact, so that a column facing an axis keeps its lines straight.
    if ((angulo & 0x3FFFFFFFu) == 0) {
        // One table serves both functions, the cosine being the sine a quarter turn ahead:
        // 0x80000000 gives i = 2, so sine 0 and cosine kSen[3] = -1.
        static constexpr float kSen[4] = {0, 1, 0, -1};
        const uint32_t i = angulo >> 30;
        seno = kSen[i], coseno = kSen[(i + 1) & 3];
        return;
    }
    GetSinCosRad(ARadianes(angulo), seno, coseno);
}

} // namespace Angulo

namespace Vector3 {

void Suma(float dst[3], const float a[3], const float b[3]) {
    for (int i = 0; i < 3; i++) dst[i] = a[i] + b[i];
}

void Rota(float dst[3], const float v[3], float coseno, float seno) {
    // Both results are worked out before dst is written, so dst may be v itself. With cosine 0 and
    // sine 1, (2, 0, 5) turns into (0, 2, 5).
    const float x = coseno * v[0] - seno * v[1];
    const float y = coseno * v[1] + seno * v[0];
    dst[0] = x, dst[1] = y, dst[2] = v[2];
}

} // namespace Vector3

PosMundo PosDeBicho(const Bicho* b) {
    PosMundo p;
    p.x = b->pos[0], p.y = b->pos[1], p.z = b->pos[2];
    p.poligono = b->poligono;
    return p;
}

bool EsEventoRuta(int32_t valor, const int32_t* codigos, uint32_t n) {
    if (!codigos) return false;
    // The index drops inside the test, which keeps the unsigned count from wrapping into the body:
    // n = 3 checks 2, 1, 0, and n = 0 checks none.
    for (uint32_t i = n; i-- > 0;)
        if (codigos[i] == valor) return true;
    return false;
}

// Copies the bits without converting the number, so 1.0f is stored as 0x3F800000; read it back
// with GetVelocidadAviso.
void SetVelocidadAviso(Aviso& a, float v) { std::memcpy(&a.dato2, &v, sizeof v); }

float GetVelocidadAviso(const Aviso& a) {
    float v = 0;
    std::memcpy(&v, &a.dato2, sizeof v);
    return v;
}

namespace {

// Walking and running share type 8 and differ only in the mark.
Aviso& IrYGirar(Aviso& a, const PosMundo& pos, uint32_t rumbo, uint8_t corriendo) {
    a.AvisoPos(8, pos);
    a.valor = rumbo;
    SetVelocidadAviso(a, kVelocidadNormalAviso);
    a.marca = corriendo;
    return a;
}

} // namespace

Aviso& AvisoIrYGirar(Aviso& a, const PosMundo& pos, uint32_t rumbo) { return IrYGirar(a, pos, rumbo, 0); }

Aviso& AvisoCorrerYGirar(Aviso& a, const PosMundo& pos, uint32_t rumbo) { return IrYGirar(a, pos, rumbo, 1); }

Aviso& AvisoPosFormacion(Aviso& a, const PosMundo& pos, uint32_t valor, uint8_t corriendo, int32_t postura) {
    a.AvisoPos(7, pos);
    a.valor = valor, a.marca = corriendo, a.parametro = postura;
    return a;
}

Aviso& AvisoIrAPos(Aviso& a, const PosMundo& pos) {
    a.AvisoPos(4, pos);
    SetVelocidadAviso(a, kVelocidadNormalAviso);
    return a;
}

Aviso& AvisoCorrerAPos(Aviso& a, const PosMundo& pos) {
    // Keeps type 4 and the normal speed; the mark alone makes it a run.
    AvisoIrAPos(a, pos);
    a.marca = 1, a.parametro = 0;
    return a;
}

Aviso& AvisoSeguirRuta(Aviso& a, Bicho* ruta) {
    // Clearing must come first, or it would wipe the fields set below.
    a.Clear();
    a.tipo = 6;
    a.bicho = ruta;
    SetVelocidadAviso(a, kVelocidadNormalAviso);
    a.marca = 1, a.parametro = 0;
    return a;
}

Aviso& AvisoMirarPos(Aviso& a, const PosMundo& pos) {
    a.AvisoPos(12, pos);
    return a;
}

Aviso& AvisoDispararPos(Aviso& a, const PosMundo& pos) {
    a.AvisoPos(14, pos);
    return a;
}

Aviso& AvisoQuieto(Aviso& a, const Objetivo& objetivo) {
    a.AvisoObjetivo(3, objetivo);
    return a;
}

Aviso& AvisoIrAObjetivo(Aviso& a, const Objetivo& objetivo) {
    a.AvisoObjetivo(5, objetivo);
    SetVelocidadAviso(a, kVelocidadNormalAviso);
    return a;
}

Aviso& AvisoGirar(Aviso& a, uint32_t angulo) {
    a.AvisoValor(11, angulo);
    return a;
}

Aviso& AvisoPostura(Aviso& a, int32_t codigo) {
    a.AvisoEntero(15, codigo);
    return a;
}

Aviso& AvisoTipo(Aviso& a, int32_t tipo) {
    a.Clear();
    a.tipo = tipo;
    return a;
}
