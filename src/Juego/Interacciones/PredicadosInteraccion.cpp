// The generated interaction predicates, the range accessors and the shot-sound constants.
#include "Juego/Interacciones/PredicadosInteraccion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Sonidos/SonidosJuego.h"

#include <algorithm>

// Expands the interaction row table into the bodies of the numbered predicates, whose prototypes
// the header has already produced from the same rows. Beside them sit small accessors: the range
// ones go through one helper that reads the mission's difficulty on each call, and the sound ones
// turn a four-letter text into an integer through CodigoInteraccion.
#define KSTV_INTERACCION(N, NOMBRE, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18,   \
                         a19, a20, a21, a22, a23, T, S)                                                                \
    KSTV_PREDICADOS(N, T, S, KSTV_DEFINE)
#include "Juego/Interacciones/TablaInteracciones.def"
#undef KSTV_INTERACCION

namespace {

float AlcanceMision(int32_t tipoArma, int32_t columna) {
    // The difficulty is clamped before it serves as an index, so a negative value reads difficulty
    // 0 and one too high reads the last; the column is passed on as given.
    return GetAlcance(tipoArma, columna, std::clamp(dificultadMision, 0, kNumDificultadesAlcance - 1));
}

} // namespace

float GetTablaDificultad1(int32_t columna) { return AlcanceMision(8, columna); }
float GetTablaDificultad2(int32_t columna) { return AlcanceMision(9, columna); }
float GetTablaDificultad3(int32_t columna) { return AlcanceMision(10, columna); }
// From here the weapon kinds no longer rise with the accessor number: 4 and 5 read kinds 12 and
// 11, 6 and 7 read 14 and 13.
float GetTablaDificultad4(int32_t columna) { return AlcanceMision(12, columna); }
float GetTablaDificultad5(int32_t columna) { return AlcanceMision(11, columna); }
float GetTablaDificultad6(int32_t columna) { return AlcanceMision(14, columna); }
float GetTablaDificultad7(int32_t columna) { return AlcanceMision(13, columna); }

int32_t GetCodigoRuidoPING() { return CodigoInteraccion("PING"); }
int32_t GetCodigoSonidoROSA() { return CodigoInteraccion("ROSA"); }
int32_t GetCodigoSonidoDRFL() { return CodigoInteraccion("DRFL"); }
int32_t GetCodigoSonidoDRFL2() { return CodigoInteraccion("DRFL"); }
int32_t GetCodigoSonidoRS2E() { return CodigoInteraccion("RS2E"); }
int32_t GetCodigoSonidoDMEL() { return CodigoInteraccion("DMEL"); }
int32_t GetCodigoSonidoDMEL2() { return CodigoInteraccion("DMEL"); }
int32_t GetCodigoSonidoPIST() { return CodigoInteraccion("PIST"); }
int32_t GetCodigoSonidoPIS2() { return CodigoInteraccion("PIS2"); }
int32_t GetValor51() { return 51; }
