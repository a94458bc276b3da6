// The tables of death and wounds.
#include "Juego/UtilesCompor/TablasMuerte.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ClaveCuatro.h"

#include <string>

namespace {

// Turns an impact and the victim's situation into a death kind, the number by which the hurt,
// dying and dead animations, the death sound and the remains are then chosen. Most functions are
// plain lookups, with animation names resolved to ids on each call. The exception is the sound
// series, whose cursors are shared by all callers: SiguienteSonidoSerie moves them and
// ReiniciaSeriesSonido rewinds them. Starting life and the corpse setting read the global
// parameters through ParametroEntero, which falls back to a neutral value.
bool Bit(uint64_t m, int b) { return (m >> b) & 1u; }

// A rotating list of sound codes: num says how many of the six slots are in use, siguiente which
// one is handed out next.
struct Serie {
    int32_t codigos[6];
    int32_t num;
    int32_t siguiente;
};

// The position in this array is the series number callers pass. Unused slots are zero, so num must
// equal the codes listed, or silent entries would be handed out.
Serie g_series[5] = {
    {{ClaveCuatro("BUJ1"), ClaveCuatro("BUJ2"), ClaveCuatro("BUJ3"), ClaveCuatro("BUJ4"), ClaveCuatro("BUJ5"),
      ClaveCuatro("BUJ6")},
     6,
     0},
    {{ClaveCuatro("MPL1"), ClaveCuatro("MPL2"), ClaveCuatro("MPL3"), ClaveCuatro("MPL4")}, 4, 0},
    {{ClaveCuatro("MPJ1"), ClaveCuatro("MPJ2"), ClaveCuatro("MPJ3")}, 3, 0},
    {{ClaveCuatro("AL11"), ClaveCuatro("AL14")}, 2, 0},
    {{ClaveCuatro("JP11"), ClaveCuatro("JP14")}, 2, 0},
};

int32_t Id(const char* nombre) { return FindIdAnimacion(nombre); }

// A named integer parameter, or the neutral value when the data lacks it.
int32_t ParametroEntero(const char* nombre, int32_t neutro) {
    if (!g_ParametrosGlobales) return neutro;
    const int32_t i = g_ParametrosGlobales->FindParametro(nombre);
    const ParametroNombrado* p = i >= 0 ? g_ParametrosGlobales->GetParametro(i) : nullptr;
    // A parameter of another type counts as absent, so valorInt is read only when the entry really
    // holds an integer.
    if (!p || p->tipo != PARAM_INT) {
        g_ParametrosGlobales->AvisaAusente(nombre, std::to_string(neutro));
        return neutro;
    }
    return p->valorInt;
}

bool IsSoldado(const Bicho* b) { return b->tipo == TPB_PATRULLERO || b->tipo == TPB_SOLDADO; }

} // namespace

// Decides in three passes, and the first match wins: the impact kind, then the physical state,
// then the mask bits. For example, impact 3 gives kind 1 even in physical state 3, and sinVida
// stays false; an impact not listed in the first switch gives kind 5 there and sets it.
int32_t GetTipoMuerte(int32_t impacto, const SituacionMuerte& s, bool* sinVida) {
    if (sinVida) *sinVida = false;
    switch (impacto) {
        case 3: return 1;
        case 8:
        case 9: return 12;
        case 13: return 13;
        case 14: return 17;
        case 22: return 22;
        case 24: return 23;
        // This impact always returns here. Deep water comes before swimming state 5, and being
        // inside something only matters when neither applies.
        case 11:
            if (s.aguaProfunda) return 23;
            if (s.estadoFisico == 5) return 10;
            return s.dentroDe ? 9 : 20;
        default: break;
    }
    switch (s.estadoFisico) {
        case 2:
        case 41: return 4;
        case 3:
            if (sinVida) *sinVida = true;
            return 5;
        case 5: return 10;
        case 6: return 11;
        case 7:
        case 33:
        case 39: return 9;
        case 8: return 7;
        case 9: return 8;
        case 20: return 3;
        case 22: return 6;
        case 30:
        case 36:
        case 37: return 2;
        case 42: return 21;
        default: break;
    }
    // Bits 19 and 33 win over bit 27 when both are set; with none of them the result is the
    // general kind 0.
    if (Bit(s.mascara, 19) || Bit(s.mascara, 33)) return 18;
    return Bit(s.mascara, 27) ? 19 : 0;
}

int32_t GetAnimHerido(int32_t t) {
    switch (t) {
        case 0: return kAnimPostura;
        case 2: return Id("FACHADA_HERIDO");
        case 3: return Id("HERIDO_EN_POSTE");
        case 4: return Id("HERIDO_EN_ESCALA");
        case 5:
        case 6:
        case 7:
        case 8: return Id("HERIDO");
        case 10: return Id("NADAR_HERIDO");
        case 11:
        case 17: return Id("BUCEANDO_HERIDO");
        case 18: return Id("ATONTADO_HERIDO");
        case 19: return Id("ATADO_HERIDO");
        case 22: return Id("ELECTROCUTADO_HERIDO");
        default: return -1;
    }
}

// The fire mode matters only for kinds 5 to 8 and 13, where 1 picks the tied form and 2 the
// stunned one. Kinds without a dying animation, such as 9 and 12, give -1.
int32_t GetAnimMorir(int32_t t, int32_t fuego) {
    switch (t) {
        case 0:
        case 22: return kAnimPostura;
        case 1: return Id("MORIR_CUCHILLO_CUELLO");
        case 2: return Id("FACHADA_CAERSE_HERIDO_T3");
        case 3: return Id("POSTE_CAERSE_HERIDO_T3");
        case 4: return Id("ESCALA_CAERSE_HERIDO_T3");
        case 5:
        case 6:
        case 7:
        case 8:
        case 13: return fuego == 1 ? Id("ATADO_MORIR") : fuego == 2 ? Id("ATONTADO_MORIR") : Id("MUERTO");
        case 10: return Id("MORIR_NADANDO");
        case 11:
        case 17:
        case 23: return Id("MORIR_BUCEANDO");
        case 18: return Id("ATONTADO_MORIR");
        case 19: return Id("ATADO_MORIR");
        case 20: return Id("MORIR_CONGELADO");
        case 21: return Id("CAER_MUERTO_PARACAIDAS");
        default: return -1;
    }
}

// Unlike the dying table, a kind with no entry gives kAnimSinCambio rather than -1, and the fire
// mode is read only for kind 13.
int32_t GetAnimMuerto(int32_t t, int32_t fuego, bool agua) {
    switch (t) {
        case 0:
        case 22: return kAnimPostura;
        case 1: return Id("MORIR_CUCHILLO_CUELLO_QUIETO");
        case 2: return Id("FACHADA_MUERTO_QUIETO");
        case 3: return Id("POSTE_MUERTO_QUIETO");
        case 4: return Id("ESCALA_MUERTO_QUIETO");
        case 5:
        case 6:
        case 7:
        case 8: return Id("MUERTO_QUIETO");
        case 9: return agua ? Id("MORIR_NADANDO_QUIETO") : Id("MUERTO_QUIETO");
        case 10: return Id("MORIR_NADANDO_QUIETO");
        case 11:
        case 17:
        case 23: return Id("MORIR_BUCEANDO_QUIETO");
        case 13: return fuego == 1 ? Id("ATADO_MORIR_QUIETO") : fuego == 2 ? Id("ATONTADO_MORIR_QUIETO") : kAnimPostura;
        case 18: return Id("ATONTADO_MORIR_QUIETO");
        case 19: return Id("ATADO_MORIR_QUIETO");
        case 20: return Id("MORIR_CONGELADO_QUIETO");
        case 21: return Id("CAER_MUERTO_PARACAIDAS_QUIETO");
        default: return kAnimSinCambio;
    }
}

int32_t GetAnimExplosionQuieto(int32_t animacion) {
    static const char* const kVuelo[4] = {"EXPLOSION_0", "EXPLOSION_1", "EXPLOSION_2", "EXPLOSION_3"};
    static const char* const kQuieto[4] = {"EXPLOSION_0_QUIETO", "EXPLOSION_1_QUIETO", "EXPLOSION_2_QUIETO",
                                           "EXPLOSION_3_QUIETO"};
    // Turned away before the search, so a negative id is never compared with the result of a name
    // lookup.
    if (animacion < 0) return -1;
    for (int i = 0; i < 4; i++)
        if (Id(kVuelo[i]) == animacion) return Id(kQuieto[i]);
    return -1;
}

int32_t SiguienteSonidoSerie(int32_t serie) {
    if (serie < 0 || serie >= 5) return 0;
    Serie& s = g_series[serie];
    // Brings a cursor outside the used slots back to the start before it indexes the array.
    if (s.siguiente < 0 || s.siguiente >= s.num) s.siguiente = 0;
    const int32_t c = s.codigos[s.siguiente];
    // Wraps on num, not on the array size: series 2 gives MPJ1, MPJ2, MPJ3 and then MPJ1 again.
    s.siguiente = (s.siguiente + 1) % s.num;
    return c;
}

void ReiniciaSeriesSonido() {
    for (Serie& s : g_series) s.siguiente = 0;
}

// A soldier's hurt voice is a fixed code, so it does not move the series used for deaths. For the
// others, bit 22 is tested before bit 26, and only bit 26 without bit 22 is silent.
int32_t CodigoSonidoHerido(const Bicho* b, uint64_t mascara) {
    if (!b) return ClaveCuatro("HERI");
    if (IsSoldado(b)) return b->hablaAL ? ClaveCuatro("AL14") : b->hablaJP ? ClaveCuatro("JP14") : ClaveCuatro("HERI");
    if (b->tipo == TPB_MORSA) return ClaveCuatro("MORS");
    if (b->tipo == TPB_PINGUINO) return ClaveCuatro("PNGN");
    if (Bit(mascara, 22)) return ClaveCuatro("PER1");
    return Bit(mascara, 26) ? 0 : ClaveCuatro("HERI");
}

int32_t CodigoSonidoMuerte(const Bicho* b, uint64_t mascara, int32_t tipoMuerte) {
    // The death kind is settled before the owner is looked at, so kinds 11 and 23 take the next
    // drowning code even for a null owner.
    switch (tipoMuerte) {
        case 1:
        case 13:
        case 14:
        case 15:
        case 16: return 0;
        case 11:
        case 23: return SiguienteSonidoSerie(0);
        default: break;
    }
    if (!b) return ClaveCuatro("MUE1");
    // Each soldier's death with a voice flag advances the shared series, so consecutive deaths
    // alternate between its two codes.
    if (IsSoldado(b))
        return b->hablaAL ? SiguienteSonidoSerie(3) : b->hablaJP ? SiguienteSonidoSerie(4) : ClaveCuatro("MUE1");
    if (b->tipo == TPB_MORSA || b->tipo == TPB_PINGUINO || Bit(mascara, 22) || Bit(mascara, 26)) return 0;
    return ClaveCuatro("MUE1");
}

int32_t PorcentajeTrajeImpacto(int32_t t) {
    // Indexed by impact kind, not by death kind: impact 0 keeps 90 percent and impact 14 keeps 25.
    // The bound below must match the number of entries.
    static const int32_t kPorcentajes[25] = {90, 75, 75,  100, 80,  50, 50, 5,   5,   100, 100, 100, 100,
                                             5,  25, 100, 75,  100, 25, 25, 100, 100, 75,  75,  100};
    return t >= 0 && t < 25 ? kPorcentajes[t] : 0;
}

const char* GetConjuntoRestos(bool quieroCadaveres, int32_t indice, int32_t tipoMuerte, bool desnudo) {
    if (quieroCadaveres || indice == 0 || indice == 11 || indice == 12) return nullptr;
    // The burnt remains take precedence over the naked ones.
    if (tipoMuerte == 13) return "SACOQUEMADO.ANI";
    return desnudo ? "SACODESNUDO.ANI" : "SACO.ANI";
}

int32_t CalculaVidaInicial(int32_t vidaDatos, int32_t vidaFila, int32_t bando, int32_t dificultad) {
    int32_t vida = vidaDatos;
    // Only an ally falls back to its row: with data 0 and row 80 it starts from 80, while another
    // side starts from 100.
    if (vida <= 0 && bando == BANDO_ALIADO) vida = vidaFila;
    if (vida <= 0) vida = 100;
    static const char* const kAlemanes[3] = {"MULTIPLO_VIDA_ALEMANES_FACIL", "MULTIPLO_VIDA_ALEMANES_NORMAL",
                                             "MULTIPLO_VIDA_ALEMANES_DIFICIL"};
    static const char* const kAliados[3] = {"MULTIPLO_VIDA_ALIADOS_FACIL", "MULTIPLO_VIDA_ALIADOS_NORMAL",
                                            "MULTIPLO_VIDA_ALIADOS_DIFICIL"};
    // Stays 1 for any other side and for a difficulty outside 0 to 2.
    int32_t multiplo = 1;
    if (dificultad >= 0 && dificultad < 3) {
        if (bando == BANDO_ALEMAN) multiplo = ParametroEntero(kAlemanes[dificultad], 1);
        if (bando == BANDO_ALIADO) multiplo = ParametroEntero(kAliados[dificultad], 1);
    }
    // Multiplied in 64 bits so the limits can be applied afterwards: 2000000000 times 2 ends at
    // INT32_MAX instead of overflowing, and a negative multiplier gives 0.
    const int64_t r = int64_t(vida) * int64_t(multiplo);
    return r > INT32_MAX ? INT32_MAX : r < 0 ? 0 : int32_t(r);
}

bool GetQuieroCadaveres() { return ParametroEntero("QUIERO_CADAVERES", 1) != 0; }
