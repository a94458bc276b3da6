// Footstep sounds: a table of four sounds per terrain kind and a generator of their own, so that
// a replay picks the same steps.
#include "Juego/Sonidos/SonidosPasos.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/Aleatorio.h"
#include "utils/ClaveCuatro.h"

namespace {

// Plays one of four sounds for the terrain kind of the polygon a step falls on. Loading seeds a
// generator used here alone, asks for the preload of each code in the table and sets the loaded
// flag. Playing draws one number from that generator, takes the scenario from the polygon and
// hands the chosen code to PlaySonidoEnPos; it does not look at the loaded flag. The generator's
// state can be saved and restored, so the series of draws goes on where it was.
constexpr int32_t kNumFilas = 16;

struct FilaPasos {
    int32_t terreno;
    int32_t sonidos[4];
};

// P has to be a string literal, because it joins with the digit: "PAT" "1" is "PAT1", so terrain 0
// gets PAT1 to PAT4.
#define KSTV_PASOS(T, P)                                                                                               \
    {                                                                                                                  \
        T, { ClaveCuatro(P "1"), ClaveCuatro(P "2"), ClaveCuatro(P "3"), ClaveCuatro(P "4") }                          \
    }
constexpr FilaPasos kTablaPasos[kNumFilas] = {
    KSTV_PASOS(0, "PAT"),  KSTV_PASOS(1, "PAH"),  KSTV_PASOS(2, "PSF"),  KSTV_PASOS(3, "PSF"),
    KSTV_PASOS(4, "PAZ"),  KSTV_PASOS(5, "PAM"),  KSTV_PASOS(6, "PAT"),  KSTV_PASOS(7, "PAN"),
    KSTV_PASOS(8, "PSF"),  KSTV_PASOS(9, "PSF"),  KSTV_PASOS(10, "PAH"), KSTV_PASOS(11, "PSM"),
    KSTV_PASOS(12, "PMR"), KSTV_PASOS(13, "PAA"), KSTV_PASOS(14, "PAA"), KSTV_PASOS(15, "PAG"),
};
#undef KSTV_PASOS

// The two copies the callers choose between hold the same rows.
const FilaPasos* const kCopias[2] = {kTablaPasos, kTablaPasos};

Aleatorio g_aleatorio;
int32_t g_pasosPedidos = 0;
int32_t g_ultimo = 0;
uint8_t g_cargados = 0;

} // namespace

void SonidosPasos::Clear() { g_cargados = 0; }

bool SonidosPasos::IsCargados() { return g_cargados != 0; }

// Seeding with the fixed name restarts the series of draws at each load, whatever was played
// before.
int CargaSonidosPasos() {
    g_aleatorio.SetSemillaNombre("SONIDO_PASOS");
    for (const FilaPasos* copia : kCopias)
        for (int32_t i = 0; i < kNumFilas; i++)
            for (int32_t s : copia[i].sonidos) PrecargaSonido(s);
    g_cargados = 1;
    return 0;
}

void ReproduceSonidoPasos(const float pos[3], PoligonoSuelo* poligono, uint8_t segunda, float volumen) {
    if (!pos || !poligono) return;
    // Stops at INT32_MAX, as a signed overflow would be undefined. The request counts even when no
    // row matches the terrain.
    if (g_pasosPedidos < INT32_MAX) g_pasosPedidos++;
    // Drawn before the row is searched, so a call with position and polygon uses up exactly one
    // number, match or not. The mask gives 0..3: a draw of 6 gives 2, the third sound.
    const int32_t r = g_aleatorio.Next() & 3;
    const Vec3 p{pos[0], pos[1], pos[2]};
    const int32_t escenario = GetEscenarioPoligono(poligono);
    const FilaPasos* copia = kCopias[segunda ? 1 : 0];
    // Runs on after a match; the terrain kinds in the table are distinct, so at most one sound
    // plays.
    for (int32_t i = 0; i < kNumFilas; i++) {
        const FilaPasos& f = copia[i];
        if (f.terreno != int32_t(poligono->terreno)) continue;
        g_ultimo = f.sonidos[r];
        PlaySonidoEnPos(f.sonidos[r], p, escenario, nullptr, volumen);
    }
}

int32_t GetNumPasosPedidos() { return g_pasosPedidos; }

// Saves the generator alone; the request count and the last code are left out.
int SerializaSonidosPasos(int grabar, StreamGrabacion* s) { return g_aleatorio.Serializa(grabar, s); }

int32_t GetUltimoSonidoPasos() { return g_ultimo; }

bool GetSonidosPasos(int32_t terreno, int32_t (&codigos)[4]) {
    if (terreno < 0 || terreno >= kNumFilas) return false;
    // Indexes by terrain directly, which holds only while row i of the table is the row of terrain
    // i.
    for (int i = 0; i < 4; i++) codigos[i] = kTablaPasos[terreno].sonidos[i];
    return true;
}
