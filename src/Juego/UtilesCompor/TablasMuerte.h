// The tables of death and wounds: the kind of death of an impact, the hurt, dying and dead
// animations, the death sound series and codes, the uniform left by each impact kind, the body's
// remains and the starting life by side and difficulty.
#pragma once

#include <cstdint>

class Bicho;

// What decides the kind of death besides the impact kind.
struct SituacionMuerte {
    int32_t estadoFisico = 0;  // FST_* of the owner
    bool aguaProfunda = false; // the floor polygon has ground kind 4
    bool dentroDe = false;     // riding inside something
    uint64_t mascara = 0;      // the owner's kind mask
};

// The death kind 0..23 of an impact; sin vida is set when the impact kills whatever its damage
// (on a cable).
int32_t GetTipoMuerte(int32_t tipoImpacto, const SituacionMuerte& s, bool* sinVida = nullptr);

// Animation ids by death kind (-1: none). The posture forms (kinds 0 and 22) and the unchanged
// dead forms are the caller's: these give -2 for "the logical posture's own" and -3 for
// "unchanged". agua is ground kind 2 under the body (kind 9).
constexpr int32_t kAnimPostura = -2;
constexpr int32_t kAnimSinCambio = -3;
int32_t GetAnimHerido(int32_t tipoMuerte);
int32_t GetAnimMorir(int32_t tipoMuerte, int32_t modoFuego);
int32_t GetAnimMuerto(int32_t tipoMuerte, int32_t modoFuego, bool agua);
// The lying form of an explosion flight's animation; -1 when it is none of the four.
int32_t GetAnimExplosionQuieto(int32_t animacion);

// The death sound series, shared by every character: 0 drowning (BUJ), 1 and 2 burning screams
// (MPL, MPJ), 3 and 4 the two soldiers' voices (AL, JP). Each call returns the series' next code
// and advances it; 0 outside 0..4.
int32_t SiguienteSonidoSerie(int32_t serie);
void ReiniciaSeriesSonido();

// The hurt and death sound codes of an owner (null: none); 0 is silence.
int32_t CodigoSonidoHerido(const Bicho* b, uint64_t mascara);
int32_t CodigoSonidoMuerte(const Bicho* b, uint64_t mascara, int32_t tipoMuerte);

// The percent of its amount a uniform keeps after its wearer died of that impact kind; 0 outside.
int32_t PorcentajeTrajeImpacto(int32_t tipoImpacto);

// The animation set a body becomes when corpses are not kept; null when it stays as it fell
// (corpses kept, or an allied character, a crowd member or index 12).
const char* GetConjuntoRestos(bool quieroCadaveres, int32_t indiceRegistro, int32_t tipoMuerte, bool desnudo);

// The starting life: the data's, else an ally's character row, else 100, times the multiplier of
// the starting side and the difficulty. A multiplier missing from the parameters is 1.
int32_t CalculaVidaInicial(int32_t vidaDatos, int32_t vidaFila, int32_t bandoInicial, int32_t dificultad);
// QUIERO_CADAVERES; a missing parameter keeps the corpses.
bool GetQuieroCadaveres();
