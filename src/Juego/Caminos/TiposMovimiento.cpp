// The movement-kind table and the polygon admission tests of path finding.
#include "Juego/Caminos/TiposMovimiento.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/NodoCamino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// These three masks use the same bit positions as the flags word of a floor polygon, so
// AdmiteCapacidades can test a rule bit directly against p->flags.
constexpr uint32_t kSoloAgachado = 0x20;
constexpr uint32_t kAlambrada = 0x800;
constexpr uint32_t kRestringido = 0x1000;

// GetTipoMovimiento indexes this table with the kind itself, so the rows must stay in the order of
// the TMOV_ constants. The columns are highest rise, deepest drop, radius, mode and name.
const TipoMovimiento kTipos[kNumTiposMovimiento] = {
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALIADO"},
    {10000.0f, 10000.0f, 12.0f, 0, "TMOV_ALIADO_BUCEANDO"},
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALIADO_NADANDO"},
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALIADO_AGACHADO"},
    {10.0f, 10.0f, 12.0f, 1, "TMOV_ALIADO_ANFIBIO"},
    {0.0f, 0.0f, 12.0f, 0, "TMOV_CADAVER"},
    {10.0f, 10.0f, 12.0f, 3, "TMOV_RATA"},
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALEMAN"},
    {10000.0f, 10000.0f, 12.0f, 0, "TMOV_ALEMAN_BUCEANDO"},
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALEMAN_NADANDO"},
    {10.0f, 10.0f, 12.0f, 1, "TMOV_ALEMAN_ANFIBIO"},
    {10000.0f, 10000.0f, 50.0f, 1, "TMOV_TIBURON"},
    {10.0f, 10.0f, 12.0f, 4, "TMOV_ALIADO_SIGUIENTE_OBJETIVO"},
};

// Imprime pairs entry i with bit 1 << i, so the order must follow the FL_ constants: entry 3 names
// 0x8. A new option needs its name at the position of its bit.
const char* const kNombresOpciones[] = {
    "FL_USA_TRANSFERS",
    "FL_USA_ESCALAS",
    "FL_USA_BARRAS",
    "FL_USA_ENCARAMARSE",
    "FL_USA_VALLAS",
    "FL_USA_VALLAS_ESPECIALES",
    "FL_USA_PUERTAS_INTERIORES",
    "FL_USA_SECTORES_FUERA_MAPA",
    "FL_USA_BUSQUEDA_ALTERNATIVA_SECTORES_SOLOAGACHADOS",
    "FL_USA_SALTO_DE_ACANTILADOS",
    "FL_USA_SALTO_DE_ACANTILADOS_A_AGUA",
    "FL_NO_USA_AUTOTRANSFERS",
    "FL_USA_TRANSFERS_O_AUTOTRANSFERS_SOLO_SI_NECESARIO",
    "FL_USA_MODO_3D",
};

// Motor flag: the character may cross wire fences.
constexpr uint32_t kMotorCruzaAlambradas = 0x20;
constexpr uint32_t kBichoAlambradas = 0x80000000u;
constexpr uint32_t kBichoCanijo = 0x400;
constexpr int32_t kFisicoAgachado = 11;

// Ground 3, the shore, is left out here but counts as water in EsAgua. That overlap lets both
// walking kinds, which refuse deep water, and swimming kinds, which demand water, stand on the
// shore.
bool EsAguaProfunda(uint8_t suelo) { return suelo == 2 || suelo == 4; }
bool EsAgua(uint8_t suelo) { return suelo == 2 || suelo == 3 || suelo == 4; }

} // namespace

const TipoMovimiento* GetTipoMovimiento(int32_t tipo) {
    if (tipo < 0 || tipo >= kNumTiposMovimiento) return nullptr;
    return &kTipos[tipo];
}

// A rule lives in two words: decididos says whether the bit matters, requeridos which way. Mode 1
// on 0x800 sets it in decididos and clears it in requeridos, so Test then returns 1. An unknown
// mode returns before anything is recorded or counted.
int32_t CapacidadesMovimiento::Set(uint32_t mascara, int32_t modo) {
    switch (modo) {
        case 0:
            requeridos |= mascara;
            decididos |= mascara;
            break;
        case 1:
            requeridos &= ~mascara;
            decididos |= mascara;
            break;
        case 2: decididos &= ~mascara; break;
        default: return modo - 2;
    }
    // Mode 2 is recorded as mentioned too. This keeps an explicit "indifferent" from being
    // replaced by a default in AjustaATipoMovimiento.
    mencionados |= mascara;
    return int32_t(++cambios);
}

int32_t CapacidadesMovimiento::Test(uint32_t bit) const {
    // decididos has to be looked at first, because mode 2 leaves the old value of the bit in
    // requeridos.
    if (!(decididos & bit)) return 2;
    return (requeridos & bit) ? 0 : 1;
}

CapacidadesMovimiento& CapacidadesMovimiento::AjustaATipoMovimiento(int32_t tipo, CapacidadesMovimiento& c) {
    // Defaults fill only the gaps: a bit already mentioned keeps its rule. Applying the same kind
    // twice therefore changes nothing, which matters because AdmiteTransicion fits its copy and
    // AdmiteTipoMovimiento then fits it again.
    auto regla = [&](uint32_t bit, int32_t modo) {
        if (!(c.mencionados & bit)) c.Set(bit, modo);
    };
    switch (tipo) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            regla(kSoloAgachado, 1);
            regla(kAlambrada, 1);
            regla(kRestringido, 1);
            break;
        // Crouch-only polygons stay unmentioned for these two kinds, so that flag neither helps
        // nor hinders them.
        case 3:
        case 5:
            regla(kAlambrada, 1);
            regla(kRestringido, 1);
            break;
        case 12:
            regla(kSoloAgachado, 1);
            regla(kAlambrada, 2);
            regla(kRestringido, 1);
            break;
        default: break;
    }
    return c;
}

// Set is called directly here, so the character's rules replace earlier ones, and defaults applied
// afterwards respect them. Without the crouch option that bit is left as it was, open to the
// kind's default. A character without motor leaves the record unchanged.
CapacidadesMovimiento* CapacidadesMovimiento::AjustaABicho(const Bicho* b, CapacidadesMovimiento* c,
                                                           uint32_t opciones) {
    if (!b || !c || !b->motor) return c;
    // The motor flag alone is not enough: the character must also carry the state bit or be using
    // motor type 11.
    const bool alambradas = (b->motor->flags & kMotorCruzaAlambradas) &&
                            ((b->flagsEstado & kBichoAlambradas) || b->tipoMotor == uint32_t(kFisicoAgachado));
    c->Set(kAlambrada, alambradas ? 2 : 1);
    c->Set(kRestringido, (b->flagsEstado & kBichoCanijo) ? 2 : 1);
    if (opciones & FL_USA_BUSQUEDA_ALTERNATIVA_SECTORES_SOLOAGACHADOS) c->Set(kSoloAgachado, 2);
    return c;
}

void CapacidadesMovimiento::Imprime(uint32_t opciones, char* texto, int32_t maximo, bool finesLinea) {
    if (!texto) return;
    texto[0] = 0;
    size_t largo = 0;
    for (int32_t i = 0; i < int32_t(sizeof(kNombresOpciones) / sizeof(kNombresOpciones[0])); i++) {
        if (!(opciones & (1u << i))) continue;
        char nombre[64];
        // The longest names have 50 characters. A new one may have at most 62, or the buffer has
        // no room left for its separator and the terminator.
        std::snprintf(nombre, sizeof(nombre), "%s%c", kNombresOpciones[i], finesLinea ? '\n' : ' ');
        size_t n = std::strlen(nombre);
        // The cut comes after the separator is added, so the separator goes first: "FL_USA_BARRAS"
        // with its blank has 14 characters, and a maximum of 13 drops the blank. A negative
        // maximum means no cut.
        if (maximo >= 0 && n > size_t(maximo)) n = size_t(maximo);
        std::memcpy(texto + largo, nombre, n);
        largo += n;
        texto[largo] = 0;
    }
}

void CapacidadesMovimiento::Inicia() {
    visitados = 0;
    recorriendo = 1;
    mascaraActual = 0;
    // Bit 32 with an empty mask is the state for "no bit left"; Siguiente ends in the same state.
    // With 0x820 mentioned, the walk stops at bit 5, then at 11, then at 32.
    bitActual = 32;
    for (int32_t i = 0; i < 32 && cambios > 0; i++)
        if (mencionados & (1u << i)) {
            bitActual = i;
            mascaraActual = 1u << i;
            break;
        }
}

void CapacidadesMovimiento::Siguiente() {
    visitados++;
    mascaraActual = 0;
    for (int32_t i = bitActual + 1; i < 32; i++)
        if (mencionados & (1u << i)) {
            bitActual = i;
            mascaraActual = 1u << i;
            return;
        }
    bitActual = 32;
}

bool AlturaPasoAdmisible(int32_t tipo, const PoligonoSuelo* desde, const PoligonoSuelo* hasta,
                         const AristaPoligono* e) {
    const TipoMovimiento* t = GetTipoMovimiento(tipo);
    if (!t || !desde || !hasta || !e || !e->v0 || !e->v1) return false;
    float d1 = hasta->GetAlturaEn(e->v1->x, e->v1->y) - desde->GetAlturaEn(e->v0->x, e->v0->y);
    // A flat step counts as the smallest drop.
    if (std::fabs(d1) <= FLT_MIN) d1 = -FLT_MIN;
    const float d2 = hasta->GetAlturaEn(e->v0->x, e->v0->y) - desde->GetAlturaEn(e->v1->x, e->v1->y);
    // The difference with the larger size decides, and its sign picks the limit. With d1 = -8 and
    // d2 = 11, the step is a rise of 11, and a kind with a step of 10 is refused.
    float d = d1;
    if (std::fabs(d1) < std::fabs(d2)) d = d2;
    if (d >= 0) return std::fabs(d) <= t->escalon;
    // A flat step arrives here as -FLT_MIN, so a kind whose low step is 0, such as TMOV_CADAVER,
    // cannot cross even level ground.
    return std::fabs(d) <= t->escalonBajo;
}

namespace {
bool EsNodoPlano(const NodoCamino& n) { return n.tipo == NODO_POLIGONO || n.tipo == NODO_AUTOTRANSFER; }
} // namespace

bool AdmiteTransicion(int32_t tipo, const NodoCamino& desde, const NodoCamino& hasta, const CapacidadesMovimiento* c,
                      bool ignoraTransitable, bool permiteBloqueado, bool soloAcantilado) {
    // Passages such as ladders or doors are not judged here; ground, flag and height tests apply
    // only between two flat nodes.
    if (!EsNodoPlano(desde) || !EsNodoPlano(hasta)) return true;
    // The defaults are fitted to a copy, so the caller's rules stay as they were.
    CapacidadesMovimiento copia;
    if (c) copia = *c;
    CapacidadesMovimiento::AjustaATipoMovimiento(tipo, copia);
    const PoligonoSuelo* a = desde.objeto;
    const PoligonoSuelo* b = hasta.objeto;
    if (!a || !b) return false;
    const AristaPoligono* e =
        desde.aristaSalida >= 0 && desde.aristaSalida < a->GetNumAristas() ? a->GetArista(desde.aristaSalida) : nullptr;
    // Only the polygon being entered has to admit the kind. With soloAcantilado the edge's cliff
    // flag takes the place of the height limits, so a drop of any depth passes there. Without a
    // valid exit edge both variants refuse.
    auto cruce = [&]() {
        if (!PoligonoSuelo::AdmiteTipoMovimiento(tipo, b, &copia, ignoraTransitable, permiteBloqueado)) return false;
        if (soloAcantilado) return e && (e->flags & AristaPoligono::kOtroLadoMasBajo);
        return AlturaPasoAdmisible(tipo, a, b, e);
    };
    // AdmiteTipoMovimiento sets no ground limit for these four kinds, so the pair of grounds is
    // checked here. Land to shore, shore to shore, shore to deep and deep to deep remain possible,
    // in both directions.
    if (tipo == 4 || tipo == 6 || tipo == 10 || tipo == 12) {
        const bool aguaA = EsAgua(a->tipoSuelo), aguaB = EsAgua(b->tipoSuelo);
        if (!aguaA && !aguaB) return cruce();
        if (!cruce()) return false;
        const bool orillaA = a->tipoSuelo == 3, orillaB = b->tipoSuelo == 3;
        const bool hondoA = EsAguaProfunda(a->tipoSuelo), hondoB = EsAguaProfunda(b->tipoSuelo);
        // Land and deep water meet only through a shore.
        if ((!aguaA && hondoB) || (hondoA && !aguaB)) return false;
        return orillaA || orillaB || (hondoA && hondoB);
    }
    return cruce();
}

bool IsTransicionOrilla(const NodoCamino& desde, const NodoCamino& hasta) {
    if (!EsNodoPlano(desde) || !EsNodoPlano(hasta) || !desde.objeto || !hasta.objeto) return false;
    const uint8_t a = desde.objeto->tipoSuelo, b = hasta.objeto->tipoSuelo;
    // Exactly one side must be the shore: 3 to 3 and 2 to 4 are not transitions.
    return (EsAguaProfunda(a) && b == 3) || (a == 3 && EsAguaProfunda(b));
}

bool PoligonoSuelo::AdmiteCapacidades(const PoligonoSuelo* p, const CapacidadesMovimiento* c, bool ignoraTransitable,
                                      bool permiteBloqueado) {
    if (!p) return false;
    // Walkability and blocking are tested before the rules, so they also hold for a caller that
    // passes no rules.
    if (!p->IsTransitable() && !ignoraTransitable) return false;
    if ((p->flags & kBloqueado) && !permiteBloqueado) return false;
    if (!c) return true;
    // A mentioned but indifferent bit gives state 2 and passes both tests. With 0x800 refused, a
    // polygon carrying 0x800 gives state 1 and fails, whatever its other flags.
    for (uint32_t i = 0; i < 32; i++) {
        uint32_t bit = 1u << i;
        if (!(c->mencionados & bit)) continue;
        int32_t estado = c->Test(bit);
        if (estado == 0 && !(p->flags & bit)) return false;
        if (estado == 1 && (p->flags & bit)) return false;
    }
    return true;
}

bool PoligonoSuelo::AdmiteTipoMovimiento(int32_t tipo, const PoligonoSuelo* p, const CapacidadesMovimiento* c,
                                         bool ignoraTransitable, bool permiteBloqueado) {
    CapacidadesMovimiento copia;
    if (c) copia = *c;
    CapacidadesMovimiento::AjustaATipoMovimiento(tipo, copia);
    if (tipo < 0 || tipo >= kNumTiposMovimiento) return false;
    // This also rejects a null polygon, so it must stay ahead of the switch, which reads p.
    if (!AdmiteCapacidades(p, &copia, ignoraTransitable, permiteBloqueado)) return false;
    switch (tipo) {
        case 0:
        case 3: return !EsAguaProfunda(p->tipoSuelo);
        // This kind has the walkers' ground rule and is also kept out by any nonzero enemy
        // barrier.
        case 7: return !EsAguaProfunda(p->tipoSuelo) && p->barreraEnemigo == 0;
        case 1:
        case 2:
        case 8:
        case 9:
        case 11: return EsAgua(p->tipoSuelo);
        default: return true;
    }
}
