// The entity's named code tables.
#include "Juego/Bichos/TablasBicho.h"

#include "utils/TextoSinCaso.h"

#include <iterator>

namespace {

// Translates the entity's numeric codes to names and back, and gives icons their companion and
// grid sets their libraries. In the name tables and the grid set table the position is the code,
// so entries cannot be inserted, removed or reordered without renumbering what follows. Lookups by
// code check the range and return null outside it; lookups by name scan from the start, ignoring
// case, and return a value that stands for none. The tables are constant, so calls may come in any
// order.
const char* const kNombresTipo[] = {
    "TPB_NULO",
    "TPB_VENTANA",
    "TPB_PUERTA",
    "TPB_ESCALA",
    "TPB_VALLA",
    "TPB_SENUELO",
    "TPB_BOMBA",
    "TPB_BOMBA_ACT",
    "TPB_PATRULLERO",
    "TPB_PISADA",
    "TPB_BARCA",
    "TPB_PISTOLA",
    "TPB_RIFLE",
    "TPB_RIFLE_FRANCO",
    "TPB_CUCHILLO",
    "TPB_UNIFORME",
    "TPB_CARGADOR",
    "TPB_BOTELLA",
    "TPB_ACCESO_CABLE",
    "TPB_TABACO",
    "TPB_CAJAFUERTE",
    "TPB_TRAMPOLIN",
    "TPB_ANIMAL",
    "TPB_VEHICULO",
    "TPB_VEHICULO_INTERIOR",
    "TPB_ASIENTO_CONDUCTOR",
    "TPB_ASIENTO_ARTILLERO",
    "TPB_ESCOTILLA",
    "TPB_CHUSMA",
    "TPB_BOTIQUIN",
    "TPB_SOLDADO",
    "TPB_ALAMBRADA",
    "TPB_TENAZAS",
    "TPB_ASCENSOR",
    "TPB_SOPLETE",
    "TPB_LANZALLAMAS",
    "TPB_BAZOOKA",
    "TPB_GRANADA",
    "TPB_DETECTOR",
    "TPB_MINA",
    "TPB_MINACONTRACARRO",
    "TPB_LLAMA",
    "TPB_PRISMATICOS",
    "TPB_CAJA",
    "TPB_SILBATO",
    "TPB_MINA_SUBMARINA",
    "TPB_NINO",
    "TPB_EQUIPO_BUCEO",
    "TPB_GANZUA",
    "TPB_JERINGUILLA",
    "TPB_PISTA",
    "TPB_ESCONDITE",
    "TPB_PUERTASECTOR",
    "TPB_POSTE",
    "TPB_ACCESOESCALA",
    "TPB_MOLOTOV",
    "TPB_METRALLETA",
    "TPB_RADIO",
    "TPB_RADIO_SIMPLE",
    "TPB_COMIDA_PERRO",
    "TPB_COMIDA_PECES",
    "TPB_ARPON",
    "TPB_ARPON_PECES",
    "TPB_CAJA_GRANADAS",
    "TPB_EXPLOTABLE",
    "TPB_ESCONDITEFOSA",
    "TPB_BARRIL",
    "TPB_VESTIDORAVEVUR",
    "TPB_INTERRUPTOR",
    "TPB_VAPOR",
    "TPB_ESCALA_ENROLLABLE",
    "TPB_CEPO",
    "TPB_PALA",
    "TPB_TRAMPA_FOSO",
    "TPB_MORSA",
    "TPB_PINGUINO",
    "TPB_CABLETRAMPA",
    "TPB_TRAMPACABLE",
    "TPB_RAMPA",
    "TPB_CAJADELORO",
    "TPB_TRAJEGENERICO",
    "TPB_MOCHILA",
    "TPB_AMPOLLA",
    "TPB_LLAVE",
    "TPB_TIRACHINAS",
    "TPB_ENIGMA",
    "TPB_MUNECO",
    "TPB_PUERTA_CORREDIZA",
    "TPB_PUERTA_GARAJE",
    "TPB_DOCS_ENIGMA",
    "TPB_SANTO_Y_SENA",
    "TPB_VALLA_ELECTRIFICABLE",
    "TPB_GRANADA_GRANADERO",
    "TPB_ACTIVADOR",
    "TPB_LATA_COMIDA",
    "TPB_ARMARIO",
    "TPB_CODIGOSRADIO",
    "TPB_TELEFONO",
    "TPB_NARCOTICOS",
    "TPB_CAJADEBOTELLAS",
    "TPB_LUZALARMA",
    "TPB_ASIENTO",
    "TPB_ESPEJO",
    "TPB_BOMBA_HUMO",
    "TPB_ASIENTOESCONDITE",
    "TPB_GANCHO",
    "TPB_COLUMNAHUMO",
    "TPB_TRAPOS",
    "TPB_SPRITE_CON_RUTA",
    "TPB_BOMBA_GAS",
    "TPB_EXPLOSION_GAS",
    "TPB_BOTEHUMO",
    "TPB_BOTELLA_NARCOTIZADA",
    "TPB_COMIDA_PERRO_NARCOTIZADA",
    "TPB_GLOBOAEROSTATICO",
    "TPB_RODILLOS_ENIGMA",
    "TPB_JAULA_BAMBU_ACUATICA",
    "TPB_BOMBA_RETARDO",
    "TPB_MONO_ORO",
    "TPB_EXPLOSION_MOLOTOV",
    "TPB_FOGATA",
    "TPB_NOTIFICADOR_IMPACTO",
    "TPB_ESCALA_SABANA",
    "TPB_CHICHINABO",
    "TPB_COCODRILO",
    "TPB_DOCS_ZEZIDIV",
    "TPB_BOYA",
    "TPB_ASCENSOR_INTERESCENARIOS",
};
// The count catches a missing or extra name, but not two that were swapped. It is smaller than
// kNumTiposBicho because codes 128 and 129 have no name.
static_assert(std::size(kNombresTipo) == 128);

// The numbers in kCompaneros are positions in this list: CPISTOLA is 4, CCARGAP 53 and CTRAPO 99.
const char* const kNombresIcono[] = {
    "CSENUELO",
    "CBOMBA",
    "CBOMBAA",
    "CZODIAK",
    "CPISTOLA",
    "CPISTALE",
    "CPISTJAPO",
    "CRIFLE",
    "CRIFLEAL",
    "CRIFLEJAPO",
    "CRIFLEMP",
    "CRIFLEF",
    "CRIFLEFA",
    "CRIFLEFR",
    "CRIFLEFJ",
    "CCUCHI",
    "CUNIFORME",
    "CUSOLD",
    "CUCABO",
    "CUOFIC",
    "CUFUSI",
    "CUHSOLD",
    "CUCABOH",
    "CUHOFIC",
    "CUHFUSI",
    "CUFRAN",
    "CUMECA",
    "CUCORO",
    "CUSANI",
    "CUSOLDJAPO",
    "CUCABOJAPO",
    "CUOFIJAPO",
    "CUFUSIJAPO",
    "CUJAPOVI",
    "CUCANIO",
    "CUJCARC",
    "CUJPILO",
    "CUIGNI",
    "CUJCURR",
    "CUJMARI",
    "CUJINFAN",
    "CUJALM",
    "CUJCASCO",
    "CUJMECA",
    "CUJFRAN",
    "CUSOLDSS",
    "CUOFISS",
    "CUGRANA",
    "CUOFICIN",
    "CCARGA",
    "CCARGAB",
    "CCARGARC",
    "CCARGAZ",
    "CCARGAP",
    "CCARGAA",
    "CBOTELLA",
    "CTABACO",
    "CMALETIN",
    "CTENAZAS",
    "CSOPLETE",
    "CLANZALL",
    "CBAZOKA",
    "CGRANA",
    "CDETEC",
    "CMINA",
    "CPRISMAT",
    "CSILBATO",
    "CBUCEO",
    "CGANZUA",
    "CJERING",
    "CMOLOTOV",
    "CMETRALL",
    "CCOMIDAPERRO",
    "CCOMIDAPECES",
    "CARPON",
    "CMINACONTRACARRO",
    "CVESTIDORAVEVUR",
    "CVESTIDORAVEVURJAPO",
    "CESCALAENROLLABLE",
    "CCEPO",
    "CPALA",
    "CCABLETRAMPA",
    "CTRAJENIEVE",
    "CAMPOLLA",
    "CLLAVE",
    "CTIRACHINAS",
    "CTRAJEPRESO",
    "CDOCSENIGMA",
    "CSANTOYSENA",
    "CACTIVADOR",
    "CLATACOMIDA",
    "CCODIGOSRADIO",
    "CMAPAI",
    "CNARCOTICOS",
    "CCAJADEBOTELLAS",
    "CESPEJO",
    "CGARFIO",
    "CBOMBAHUMO",
    "CTRAJENIEVEALIADO",
    "CTRAPO",
    "CENIGMA",
    "CUMARI",
    "CGAS",
    "CRENIGMA",
    "CUALM",
    "CUJAPO",
    "CESCALASABANAS",
    "CCHICHINABO",
    "CENCRIP",
    "CDOCSZEZIDIV",
    "CDETONADOR",
    "CMORADO",
};
// NombreIconoCuad checks its argument against the constant and not the table size, so a shorter
// table would be read past its end.
static_assert(std::size(kNombresIcono) == kNumIconosCuad);

// Only the main library is searched by name; the extra one is reached by code alone.
struct GraficoCuad {
    const char* principal;
    const char* extra;
};
// Sets 0, 2, 3 and 4 share a main library, so a search for CUADRIC ends at 0 and the other three
// can be reached only by code.
const GraficoCuad kGraficos[kNumGraficosCuad] = {
    {"CUADRIC", ""}, {"CUADPERR", ""}, {"CUADRIC", "CUADFUSIL"}, {"CUADRIC", "CUADPISTOLA"}, {"CUADRIC", "CUADBAZOOKA"},
};

// Icon code, companion icon code.
struct Companero {
    // A byte is enough, as the highest icon code is 111.
    uint8_t icono;
    uint8_t companero;
};
// Each row is a complete pair, so the order is free, unlike in the tables above. Codes left out,
// such as 10, 13 and 43, have no companion.
constexpr Companero kCompaneros[] = {
    {4, 53},  {5, 53},  {6, 53},  {7, 51},  {8, 51},  {9, 51},  {11, 49}, {12, 49}, {14, 49},
    {74, 54}, {61, 50}, {71, 52}, {16, 99}, {17, 99}, {18, 99}, {19, 99}, {20, 99}, {21, 99},
    {22, 99}, {23, 99}, {24, 99}, {25, 99}, {26, 99}, {27, 99}, {28, 99}, {29, 99}, {30, 99},
    {31, 99}, {32, 99}, {33, 99}, {34, 99}, {35, 99}, {36, 99}, {37, 99}, {38, 99}, {39, 99},
    {40, 99}, {41, 99}, {42, 99}, {44, 99}, {45, 99}, {46, 99}, {47, 99}, {48, 99}, {104, 99},
};
// Guards against a pair lost or added by accident while editing; the lookup itself adapts to any
// length.
static_assert(std::size(kCompaneros) == 45);

// The size is deduced from the table and doubles as the result for not found: 128 for types, 112
// for icons. A null name gives the same result. If a name appeared twice, the lower code would
// win.
template <size_t N> uint32_t BuscaNombre(const char* const (&tabla)[N], const char* nombre) {
    if (!nombre) return N;
    for (uint32_t i = 0; i < N; i++)
        if (IgualTextoSinCaso(tabla[i], nombre)) return i;
    return N;
}

} // namespace

// The limit is the table size and not kNumTiposBicho, so the unnamed codes 128 and 129 give null
// instead of reading past the end.
const char* NombreTipoBicho(uint32_t tipo) { return tipo < std::size(kNombresTipo) ? kNombresTipo[tipo] : nullptr; }

uint32_t FindTipoBichoNombre(const char* nombre) {
    uint32_t i = BuscaNombre(kNombresTipo, nombre);
    // The search reports failure as 128, which is itself a valid type code without a name, so it
    // is changed to 130, outside the code range.
    return i < std::size(kNombresTipo) ? i : kTipoBichoNinguno;
}

const char* NombreIconoCuad(uint32_t icono) { return icono < kNumIconosCuad ? kNombresIcono[icono] : nullptr; }

// No conversion is needed here, since the table size and kNumIconosCuad are the same 112.
uint32_t FindIconoCuad(const char* nombre) { return BuscaNombre(kNombresIcono, nombre); }

// Icon 7, CRIFLE, gives 51, CCARGARC; icon 10 is not listed and gives 112. An out-of-range code
// matches no pair and also gives 112, so callers need not check it first. The result must be
// compared with kNumIconosCuad before it is used as an icon.
uint32_t GetIconoCuadTipo(uint32_t icono) {
    for (const Companero& c : kCompaneros)
        if (c.icono == icono) return c.companero;
    return kNumIconosCuad;
}

const char* NombreGraficoCuad(uint32_t grafico) {
    return grafico < kNumGraficosCuad ? kGraficos[grafico].principal : nullptr;
}

const char* GetGraficoCuad(uint32_t grafico) { return grafico < kNumGraficosCuad ? kGraficos[grafico].extra : nullptr; }

// Returns 5 for a null or unknown name, a value that both library accessors answer with null. A
// set's code therefore does not always survive a trip through its name: 3 becomes CUADRIC, and
// CUADRIC becomes 0.
uint32_t FindGraficoCuad(const char* nombre) {
    if (!nombre) return kNumGraficosCuad;
    for (uint32_t i = 0; i < kNumGraficosCuad; i++)
        if (IgualTextoSinCaso(kGraficos[i].principal, nombre)) return i;
    return kNumGraficosCuad;
}
