// Inventory limits by name, read at each mission load.
#include "Juego/Mision/LimitesInventario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "utils/ParametrosGlobales.h"

#include <iterator>

namespace {

// Every limit the game reads, in one table; the getters index it.
enum Limite : int32_t {
    // The order here is the index into kNombres and g_valores, so a new limit goes in the same
    // position in both lists.
    L_PISTOLAS,
    L_RIFLES,
    L_RIFLES_FRANCO,
    L_TABACOS,
    L_BOTIQUINES,
    L_BAZOOKAS,
    L_GRANADAS,
    L_MINAS,
    L_MINAS_CONTRACARRO,
    L_JERINGUILLAS,
    L_MOLOTOVS,
    L_METRALLETAS,
    L_ARPONES,
    L_UNIFORMES,
    L_AMPOLLAS,
    L_LATAS,
    L_BOMBAS_HUMO,
    L_BOMBAS_GAS,
    L_SABANAS,
    L_MUN_PISTOLA,
    L_MUN_RIFLE,
    L_MUN_RIFLE_FRANCO,
    L_MUN_BAZOOKA,
    L_MUN_METRALLETA,
    L_MUN_ARPON,
    L_MIN_RETALES,
    L_MAX_RETALES,
    // Sizes both arrays and ends the load loop, so it has to stay last.
    L_NUM
};

// Matched to Limite by position alone. A name missing from the middle would still compile, shift
// the later limits by one and leave a null pointer at the end.
const char* const kNombres[L_NUM] = {
    "MAXPISTOLASFUSIONABLES",
    "MAXRIFLESFUSIONABLES",
    "MAXRIFLEFSRANCOFUSIONABLES",
    "MAXTABACOSFUSIONABLES",
    "MAXBOTIQUINESFUSIONABLES",
    "MAXBAZOOKASFUSIONABLES",
    "MAXGRANADASFUSIONABLES",
    "MAXMINASFUSIONABLES",
    "MAXMINASCONTRACARROFUSIONABLES",
    "MAXJERINGUILLAS",
    "MAXMOLOTOVSFUSIONABLES",
    "MAXMETRALLETASFUSIONABLES",
    "MAXARPONESFUSIONABLES",
    "MAXUNIFORMES",
    "MAXAMPOLLAS",
    "MAXLATASCOMIDAFUSIONABLES",
    "MAXBOMBASHUMOFUSIONABLES",
    "MAXBOMBASGASFUSIONABLES",
    "MAXSABANASESCALA",
    "MAXMUNICIONPISTOLA",
    "MAXMUNICIONRIFLE",
    "MAXMUNICIONRIFLEFRANCO",
    "MAXMUNICIONBAZOOKA",
    "MAXMUNICIONMETRALLETA",
    "MAXMUNICIONARPON",
    "MINRETALESUNIFORME",
    "MAXRETALESUNIFORME",
};

int32_t g_valores[L_NUM] = {};
bool g_cargados = false;

// A missing parameter is a limit of 0.
int32_t Lee(int32_t l) { return g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt(kNombres[l], 0) : 0; }

// The loaded value; before the first load the parameters are read directly.
int32_t Valor(int32_t l) {
    // The getters pass table constants; the range check keeps any other index from reading outside
    // the arrays.
    if (l < 0 || l >= L_NUM) return 0;
    return g_cargados ? g_valores[l] : Lee(l);
}

struct FilaTipo {
    uint32_t tipo;
    int32_t limite;
};

// Maximum units per stack by entity type. A type without a row cannot be told from a limit of 0.
constexpr FilaTipo kFusionables[] = {
    {TPB_PISTOLA, L_PISTOLAS},
    {TPB_RIFLE, L_RIFLES},
    {TPB_RIFLE_FRANCO, L_RIFLES_FRANCO},
    {TPB_TABACO, L_TABACOS},
    {TPB_BOTIQUIN, L_BOTIQUINES},
    {TPB_BAZOOKA, L_BAZOOKAS},
    {TPB_GRANADA, L_GRANADAS},
    {TPB_MINA, L_MINAS},
    {TPB_MINACONTRACARRO, L_MINAS_CONTRACARRO},
    {TPB_JERINGUILLA, L_JERINGUILLAS},
    {TPB_MOLOTOV, L_MOLOTOVS},
    {TPB_METRALLETA, L_METRALLETAS},
    {TPB_ARPON, L_ARPONES},
    {TPB_TRAJEGENERICO, L_UNIFORMES},
    {TPB_AMPOLLA, L_AMPOLLAS},
    {TPB_LATA_COMIDA, L_LATAS},
    {TPB_BOMBA_HUMO, L_BOMBAS_HUMO},
    {TPB_BOMBA_GAS, L_BOMBAS_GAS},
    {TPB_ESCALA_SABANA, L_SABANAS},
};

// Weapon types with an ammunition limit; L_BAZOOKAS limits the units in a stack, L_MUN_BAZOOKA the
// ammunition.
constexpr FilaTipo kMunicion[] = {
    {TPB_PISTOLA, L_MUN_PISTOLA}, {TPB_RIFLE, L_MUN_RIFLE},           {TPB_RIFLE_FRANCO, L_MUN_RIFLE_FRANCO},
    {TPB_BAZOOKA, L_MUN_BAZOOKA}, {TPB_METRALLETA, L_MUN_METRALLETA}, {TPB_ARPON, L_MUN_ARPON},
};

// Linear search where the first matching row wins, so a type should appear once per table.
int32_t PorTipo(const FilaTipo* filas, size_t n, uint32_t tipo) {
    for (size_t i = 0; i < n; i++)
        if (filas[i].tipo == tipo) return Valor(filas[i].limite);
    return 0;
}

} // namespace

// Calls Lee rather than Valor, so a repeated load gets fresh parameters instead of the stored
// values. If g_ParametrosGlobales is null at this moment, zeros are stored and served until the
// next load or OlvidaLimitesInventario.
void CargaLimitesInventario() {
    for (int32_t l = 0; l < L_NUM; l++) g_valores[l] = Lee(l);
    g_cargados = true;
}

// The old numbers stay in g_valores, but Valor no longer looks at them once the flag is down.
void OlvidaLimitesInventario() { g_cargados = false; }

int32_t GetMaxFusionables(uint32_t tipo) { return PorTipo(kFusionables, std::size(kFusionables), tipo); }

int32_t GetMaxMunicion(uint32_t tipo) { return PorTipo(kMunicion, std::size(kMunicion), tipo); }

int32_t GetMaxMunicionCargador(const Bicho* c) {
    if (!c || c->tipo != TPB_CARGADOR || !c->datosTipo) return 0;
    // These weapon numbers follow neither Limite nor kMunicion: 2 is the sniper rifle and 3 the
    // rifle, the reverse of the table order, and 6 has no case, so it gives 0.
    switch (c->datosTipo->palabras[2]) {
        case 1: return Valor(L_MUN_PISTOLA);
        case 2: return Valor(L_MUN_RIFLE_FRANCO);
        case 3: return Valor(L_MUN_RIFLE);
        case 4: return Valor(L_MUN_METRALLETA);
        case 5: return Valor(L_MUN_ARPON);
        case 7: return Valor(L_MUN_BAZOOKA);
        default: return 0;
    }
}

int32_t GetMinRetalesUniforme() { return Valor(L_MIN_RETALES); }
int32_t GetMaxRetalesUniforme() { return Valor(L_MAX_RETALES); }
