// The squad members' figure, approach-distance and footstep tables and their accessors.
#include "Juego/Bichos/TablasPersonajes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/ClaveCuatro.h"

namespace {

// Supplies the constants of each squad member: general figures, approach distances and footstep
// sounds. Every table has twelve rows in the registry's order, so one index taken from an entity
// or a token selects the row in all of them, and row 0 serves whoever is not in the squad. The
// figures depend on the character alone, while distances and sounds also depend on the outfit
// worn. Token lookups of those two use the registered entity's outfit, and the normal tables while
// none is registered, so their answers can change once the registry is filled.
constexpr uint32_t Cod(const char (&c)[5]) { return uint32_t(ClaveCuatro(c)); }

// Has to agree with kNumRegistroAliados: a character added to the registry alone would be reduced
// to row 0 by the index helpers.
constexpr int32_t kNumFilas = 12;

// Rows are picked by index and the names are not searched, so a row out of the registry's order
// would silently give one character the figures of another.
constexpr FilaComando kPersonajes[kNumFilas] = {
    {"NULO", 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, {0, 0, 5}},
    {"COMANDO", Cod("CCOM"), 300, 200, 1000, 1300, 1600, 2000, 1000, 130000, 400, 150, {4, 6, 0}},
    {"FRANCOTIRADOR", Cod("CFCT"), 250, 175, 200, 260, 320, 2000, 1000, 80000, 400, 75, {4, 6, 0}},
    {"CONDUCTOR", Cod("CCTR"), 200, 150, 200, 260, 320, 2000, 1000, 80000, 400, 75, {4, 6, 0}},
    {"ARTIFICIERO", Cod("CART"), 250, 175, 200, 260, 320, 2000, 1000, 80000, 400, 75, {4, 6, 0}},
    {"ESPIA", Cod("CSPY"), 200, 150, 200, 260, 320, 2000, 1000, 80000, 400, 75, {4, 6, 0}},
    {"LANCHERO", Cod("CLCH"), 200, 150, 200, 260, 320, 2000, 1000, 80000, 400, 75, {4, 6, 0}},
    {"RAVEVUR", Cod("CRAV"), 200, 150, 200, 260, 320, 2000, 1000, 80000, 400, 75, {4, 6, 0}},
    {"RATERO", Cod("CRAT"), 200, 150, 200, 260, 320, 2000, 1000, 80000, 400, 75, {4, 6, 0}},
    {"VAZIRI", Cod("CVAZ"), -1, 75, -1, -1, -1, -1, -1, 15000, -1, 75, {4, 3, 1}},
    {"RARUVU", Cod("CRRU"), 200, 150, 200, 260, 320, 2000, -1, 80000, 400, 75, {4, 6, 0}},
    {"CHUSMA", Cod("CCHU"), 200, 150, 200, 260, 320, -1, 1000, 80000, 400, 75, {4, 6, 0}},
};

// The ten distance patterns.
struct Patron {
    // Element 0 is what the accessors call distance 1, and so on up to distance 8. A -1 here
    // equals what they return when there is no table, so callers cannot tell the two apart.
    float d[8];
};
// The commonest pattern: in the normal table it serves rows 2 to 7 and the crowd.
constexpr Patron S{{3.2f, 6.5f, 1.5f, 2, 3.5f, 1.5f, 1.5f, -1}};
constexpr Patron C{{3.2f, 8, 1.5f, 2, 3.5f, 2, 3, 1.5f}};
constexpr Patron R{{4, 12, 3, 2, 3.5f, 1.5f, 1.5f, 1.5f}};
// Equal to R except for distance 8, which is absent.
constexpr Patron W{{4, 12, 3, 2, 3.5f, 1.5f, 1.5f, -1}};
// Fills the rows of characters that have no distances in an outfit.
constexpr Patron N{{-1, -1, -1, -1, -1, -1, -1, -1}};
constexpr Patron B{{3.2f, 6.5f, 1.5f, 3, 4.5f, 2.5f, 3.5f, -1}};
// S without distances 4, 5 and 6.
constexpr Patron L{{3.2f, 6.5f, 1.5f, -1, -1, -1, 1.5f, -1}};
// Keeps only distances 5, 6 and 7 of S.
constexpr Patron H{{-1, -1, -1, -1, 3.5f, 1.5f, 1.5f, -1}};
constexpr Patron Z{{-1, -1, -1, -1, -1, -1, 2, -1}};
constexpr Patron U{{-1, -1, -1, 2, 3.5f, -1, -1, -1}};

// The array is wrapped in a struct because a function cannot return a bare array, and Tabla builds
// the whole table at compile time.
struct TablaDistancias {
    ParamsPersonaje filas[kNumFilas];
};

constexpr ParamsPersonaje Fila(const char* nombre, const Patron& p) {
    ParamsPersonaje f{};
    // Stops after 31 characters; the structure starts zeroed, so what follows a shorter name is
    // already its terminator.
    for (int i = 0; i < 31 && nombre[i]; i++) f.nombre[i] = nombre[i];
    for (int i = 0; i < 8; i++) f.distancias[i] = p.d[i];
    return f;
}

// Patterns per row, in the squad's order.
constexpr TablaDistancias Tabla(const Patron* const (&p)[kNumFilas]) {
    TablaDistancias t{};
    // Same order as the registry, since position i here names the row that index i will select.
    const char* const nombres[kNumFilas] = {"NULO",        "COMANDO", "FRANCOTIRADOR", "CONDUCTOR",
                                            "ARTIFICIERO", "ESPIA",   "LANCHERO",      "RAVEVUR",
                                            "RATERO",      "VAZIRI",  "RARUVU",        "CHUSMA"};
    // A list with fewer than twelve patterns would leave null pointers at its end, and following
    // one in a constexpr initialiser stops the build.
    for (int i = 0; i < kNumFilas; i++) t.filas[i] = Fila(nombres[i], *p[i]);
    return t;
}

constexpr TablaDistancias TablaDistanciasNormal = Tabla({&N, &C, &S, &S, &S, &S, &S, &S, &R, &W, &W, &S});
// Only row 6, LANCHERO, has distances in this outfit.
constexpr TablaDistancias TablaDistanciasBuzo = Tabla({&N, &N, &N, &N, &N, &N, &B, &N, &N, &N, &N, &N});
// Row 0 is not empty here, so an entity outside the squad wearing this outfit gets distance 4 as 2
// and distance 5 as 3.5.
constexpr TablaDistancias TablaDistanciasUniforme = Tabla({&U, &C, &S, &S, &S, &S, &S, &S, &R, &N, &N, &N});
constexpr TablaDistancias TablaDistanciasNieve = Tabla({&Z, &C, &S, &S, &S, &S, &L, &S, &R, &N, &N, &H});
// Only row 7, RAVEVUR, has distances in this outfit.
constexpr TablaDistancias TablaDistanciasVestido = Tabla({&N, &N, &N, &N, &N, &N, &N, &S, &N, &N, &N, &N});

// Sound codes are four characters packed into an integer. The trailing space in the last one is
// needed because Cod accepts exactly four characters plus the terminator.
constexpr int32_t AN10 = Cod("AN10"), AN20 = Cod("AN20"), AN30 = Cod("AN30"), NA10 = Cod("NA10"), NA20 = Cod("NA20"),
                  NA30 = Cod("NA30"), PAPE = Cod("PAPE"), AR10 = Cod("AR10"), ERR = Cod("ERR ");
// Zero is also what the sound accessors return when there is no table, so a silent row and a
// missing one look alike to callers.
constexpr RuidosPaso kMudo{0, 0, 0, 0, 0, 0};
// Puts the ERR code in all five sounds, so that only the mark differs between such rows.
constexpr RuidosPaso Err(uint8_t marca) { return {ERR, ERR, ERR, ERR, ERR, marca}; }

// The default sounds: four outfits share them, and so do tokens whose entity is not registered.
constexpr RuidosPaso TablaRuidosNormal[kNumFilas] = {
    kMudo,
    {AN30, 0, NA10, NA30, 0, 1},
    {AN20, AN10, NA10, NA20, 0, 0},
    {AN20, AN10, NA10, NA30, 0, 0},
    {AN30, AN10, NA10, NA30, 0, 0},
    {AN20, AN10, NA10, NA30, 0, 0},
    {AN30, 0, NA10, NA30, 0, 0},
    {AN20, AN10, NA10, NA30, 0, 0},
    {AN20, 0, NA10, NA20, 0, 1},
    {PAPE, PAPE, NA10, NA10, 0, 0},
    {AN20, 0, NA10, NA20, 0, 1},
    {AN20, AN10, NA10, NA30, AR10, 0},
};
// ESPIA, row 5, is silent in this outfit although the normal table gives that row sounds.
constexpr RuidosPaso TablaRuidosUniforme[kNumFilas] = {
    kMudo,
    {AN30, 0, NA10, NA30, 0, 1},
    {AN20, AN10, NA10, NA20, 0, 0},
    {AN20, AN10, NA10, NA30, 0, 0},
    {AN30, AN10, NA10, NA30, 0, 0},
    kMudo,
    {AN30, AN10, NA10, NA30, 0, 0},
    {AN20, AN10, NA10, NA30, 0, 0},
    {AN20, 0, NA10, NA30, 0, 1},
    {AN20, 0, NA10, NA30, 0, 1},
    Err(1),
    Err(0),
};
// LANCHERO, row 6, is the one squad row here without the ERR code.
constexpr RuidosPaso TablaRuidosBuzo[kNumFilas] = {
    kMudo,
    Err(1),
    Err(0),
    Err(0),
    Err(0),
    Err(0),
    {AN30, AN10, 0, 0, 0, 1},
    Err(0),
    {ERR, 0, ERR, ERR, 0, 1},
    {ERR, 0, ERR, ERR, 0, 1},
    Err(1),
    Err(0),
};
constexpr RuidosPaso TablaRuidosVestido[kNumFilas] = {
    kMudo, Err(1), Err(0), Err(0), Err(0), Err(0), Err(0), {0, 0, ERR, ERR, ERR, 0}, Err(1), Err(1), Err(1), Err(0),
};

// Null, strangers and any index beyond the tables all end in row 0, so the result can be used as a
// subscript without another check.
int32_t Indice(const Bicho* b) {
    int32_t i = b ? GetIndiceComando(b) : 0;
    return i >= 0 && i < kNumFilas ? i : 0;
}
// The comparison respects letter case, so a token in lower case finds nothing and gets row 0.
int32_t IndiceToken(const char* t) {
    int32_t i = t ? GetIndiceComandoToken(t) : 0;
    return i >= 0 && i < kNumFilas ? i : 0;
}

// An unknown outfit gives null, which the callers pass on. Outfits 0 and 5 have a distance table
// of their own here, unlike in TablaRuidosTraje.
const TablaDistancias* TablaDistanciasTraje(int32_t traje) {
    switch (traje) {
        case 0:
        case 5: return &TablaDistanciasNieve;
        case 1: return &TablaDistanciasBuzo;
        case 2:
        case 6: return &TablaDistanciasNormal;
        case 3: return &TablaDistanciasVestido;
        case 4: return &TablaDistanciasUniforme;
        default: return nullptr;
    }
}

// Outfits 0 and 5 fall in with the normal sounds, so a change to TablaRuidosNormal reaches them as
// well as 2 and 6.
const RuidosPaso* TablaRuidosTraje(int32_t traje) {
    switch (traje) {
        case 0:
        case 2:
        case 5:
        case 6: return TablaRuidosNormal;
        case 1: return TablaRuidosBuzo;
        case 3: return TablaRuidosVestido;
        case 4: return TablaRuidosUniforme;
        default: return nullptr;
    }
}

// Reads the difficulty at the moment of the call, so the result must not be kept across a change
// of it. Any value other than 0, 1 or 2 gives 0.
float Aire(const FilaComando& f) {
    switch (GetEstadoPartida().dificultad) {
        case 0: return f.aireFacil;
        case 1: return f.aireNormal;
        case 2: return f.aireDificil;
        default: return 0.0f;
    }
}

const ParamsPersonaje* DistanciasToken(const char* t) {
    int32_t i = IndiceToken(t);
    const Bicho* e = GetBichoComando(i);
    // CHUSMA always comes this way, because GetBichoComando returns null for index 11. An unknown
    // token does too, and gets row 0 with every distance at -1.
    if (!e) return &TablaDistanciasNormal.filas[i];
    // A registered entity can still give null, when it has no character data or wears an unknown
    // outfit.
    return GetParamsPersonaje(e);
}

} // namespace

// Never null: an unknown entity gets the address of row 0. The accessors built on it rely on that
// and use the result unchecked.
const FilaComando* GetFilaComando(const Bicho* b) { return &kPersonajes[Indice(b)]; }
const FilaComando* GetFilaComandoToken(const char* t) { return &kPersonajes[IndiceToken(t)]; }
const CuadriculaComando* GetFilaComando2(const Bicho* b) { return &GetFilaComando(b)->cuadricula; }
const CuadriculaComando* GetFilaComando2Token(const char* t) { return &GetFilaComandoToken(t)->cuadricula; }

// Unlike the figures, distances need the character data, since the outfit is read from it. An
// entity outside the squad that has such data gets row 0 of its outfit's table.
const ParamsPersonaje* GetParamsPersonaje(const Bicho* b) {
    if (!b || !b->personaje) return nullptr;
    const TablaDistancias* t = TablaDistanciasTraje(b->personaje->tipoTraje);
    return t ? &t->filas[Indice(b)] : nullptr;
}
const ParamsPersonaje* GetParamsPersonajeToken(const char* t) { return DistanciasToken(t); }

// The table is a plain array here, so the result points at one row of it and stays valid for the
// whole run.
const RuidosPaso* GetFilaParamTipo(const Bicho* b) {
    if (!b || !b->personaje) return nullptr;
    const RuidosPaso* t = TablaRuidosTraje(b->personaje->tipoTraje);
    return t ? &t[Indice(b)] : nullptr;
}
const RuidosPaso* GetFilaParamNombre(const char* t) {
    int32_t i = IndiceToken(t);
    const Bicho* e = GetBichoComando(i);
    // Same rule as DistanciasToken: the registered entity decides by its outfit, and the normal
    // row stands in only when there is none.
    return e ? GetFilaParamTipo(e) : &TablaRuidosNormal[i];
}

// The figure accessors from here on follow one scheme: a null or unknown argument reads row 0, so
// a result alone does not prove that the character exists.
uint32_t GetDatoComando(const Bicho* b) { return GetFilaComando(b)->codigoAyuda; }
uint32_t GetDatoComandoToken(const char* t) { return GetFilaComandoToken(t)->codigoAyuda; }
int32_t GetDatoComandoExtra(const Bicho* b) { return GetFilaComando(b)->datoExtra; }
int32_t GetDatoComandoTokenExtra(const char* t) { return GetFilaComandoToken(t)->datoExtra; }
int32_t GetVidaComando(const Bicho* b) { return GetFilaComando(b)->vida; }
int32_t GetVidaComandoToken(const char* t) { return GetFilaComandoToken(t)->vida; }
// Row 0 holds -1 in many of its figures, and such a value is passed on as it is.
float GetValorDificultad(const Bicho* b) { return Aire(*GetFilaComando(b)); }
float GetValorDificultad2(const char* t) { return Aire(*GetFilaComandoToken(t)); }
float GetDatoComandoAgarre(const Bicho* b) { return GetFilaComando(b)->resistenciaAgarre; }
float GetDatoComandoTokenAgarre(const char* t) { return GetFilaComandoToken(t)->resistenciaAgarre; }
float GetDatoComandoFrio(const Bicho* b) { return GetFilaComando(b)->resistenciaFrio; }
float GetDatoComandoTokenFrio(const char* t) { return GetFilaComandoToken(t)->resistenciaFrio; }
float GetDatoComandoPeso(const Bicho* b) { return GetFilaComando(b)->pesoMaximo; }
float GetDatoComandoTokenPeso(const char* t) { return GetFilaComandoToken(t)->pesoMaximo; }
int32_t GetDatoComandoAturdir(const Bicho* b) { return GetFilaComando(b)->valorAturdir; }
int32_t GetDatoComandoTokenAturdir(const char* t) { return GetFilaComandoToken(t)->valorAturdir; }
float GetDatoComandoCaida(const Bicho* b) { return GetFilaComando(b)->alturaCaida; }

// Defines the entity and token accessors for one distance, counted from 1. For COMANDO in outfit
// 2, GetParamDistancia2 reads element 1 of pattern C and returns 8. With no entity the two forms
// differ: a null entity gives -1, while the token COMANDO still gives the normal 8.
#define KSTV_X(N)                                                                                                      \
    float GetParamDistancia##N(const Bicho* b) {                                                                       \
        const ParamsPersonaje* p = GetParamsPersonaje(b);                                                              \
        return p ? p->distancias[N - 1] : -1.0f;                                                                       \
    }                                                                                                                  \
    float GetParamTokenDistancia##N(const char* t) {                                                                   \
        const ParamsPersonaje* p = DistanciasToken(t);                                                                 \
        return p ? p->distancias[N - 1] : -1.0f;                                                                       \
    }
// clang-format off
KSTV_X(1) KSTV_X(2) KSTV_X(3) KSTV_X(4) KSTV_X(5) KSTV_X(6) KSTV_X(7) KSTV_X(8)
// clang-format on
#undef KSTV_X

#define KSTV_X(Nombre, campo)                                                                                          \
    int32_t Nombre(const Bicho* b) {                                                                                   \
        const RuidosPaso* r = GetFilaParamTipo(b);                                                                     \
        return r ? r->campo : 0;                                                                                       \
    }
    KSTV_X(GetRuidoAndarRapido, ruidoAndarRapido) KSTV_X(GetRuidoAndar, ruidoAndar) KSTV_X(GetRuidoNadar, ruidoNadar)
        KSTV_X(GetRuidoNadarRapido, ruidoNadarRapido) KSTV_X(GetRuidoAgachado, ruidoAgachado)
#undef KSTV_X

            uint8_t GetMarcaTipo(const Bicho* b) {
    const RuidosPaso* r = GetFilaParamTipo(b);
    // The mark is 0 both for rows that carry 0 and when no table applies.
    return r ? r->marca : 0;
}
uint8_t GetFlagTipoNombre(const char* t) {
    // With RATERO not yet registered, the token leads to row 8 of the normal sounds, whose mark is
    // 1.
    const RuidosPaso* r = GetFilaParamNombre(t);
    return r ? r->marca : 0;
}
