// The animation-state names and their ids, the dependent-state map and the order-type categories.
#include "Juego/Animacion/TablasAnimacion.h"

#include "utils/TextoSinCaso.h"

#include <array>

// Turns animation names into ids and back, and maps a state to its dependent state and an order
// type to its category. The name list is expanded twice from one include, once as text and once as
// ids, so a name's position is its id. Names are found through a hash table built on first use.
// The dependent pairs are filled during static initialisation, but the map and the categories need
// their Init functions called before their getters give useful answers.
const char* const NombresAnimacion[NUM_ANIMACIONES] = {
#define NOMBRE_ANIMACION(n) #n,
#include "Juego/Animacion/NombresAnimacion.def"
#undef NOMBRE_ANIMACION
};

namespace {

// Open addressing over a power of two above twice the names; built on first use, since modules
// look their ids up among the static initialisers.
constexpr uint32_t kHuecosHash = 2048;

// This is 32-bit FNV-1a over lowercased bytes. Folding case here is required: names that the
// comparison treats as equal must start probing at the same slot.
uint32_t HashSinCaso(const char* s) {
    uint32_t h = 2166136261u;
    for (; *s; s++) h = (h ^ uint8_t(MinusculaAscii(*s))) * 16777619u;
    return h;
}

const std::array<int16_t, kHuecosHash>& TablaHash() {
    static const std::array<int16_t, kHuecosHash> tabla = [] {
        std::array<int16_t, kHuecosHash> t{};
        // -1 marks an empty slot, because 0 is a real id.
        t.fill(-1);
        for (int32_t i = 0; i < NUM_ANIMACIONES; i++) {
            uint32_t h = HashSinCaso(NombresAnimacion[i]) & (kHuecosHash - 1);
            while (t[h] >= 0) h = (h + 1) & (kHuecosHash - 1);
            // Slots are 16 bits wide, so ids must stay below 32768.
            t[h] = int16_t(i);
        }
        return t;
    }();
    return tabla;
}

} // namespace

int32_t FindIdAnimacion(const char* nombre) {
    if (!nombre || !*nombre) return -1;
    const std::array<int16_t, kHuecosHash>& t = TablaHash();
    // Probing ends at the first empty slot. This relies on the table never filling up and on
    // nothing being removed from it.
    for (uint32_t h = HashSinCaso(nombre) & (kHuecosHash - 1); t[h] >= 0; h = (h + 1) & (kHuecosHash - 1))
        if (IgualTextoSinCaso(NombresAnimacion[t[h]], nombre)) return t[h];
    return -1;
}

const char* GetNombreAnimacion(int32_t id) {
    return uint32_t(id) < uint32_t(NUM_ANIMACIONES) ? NombresAnimacion[id] : nullptr;
}

// This module's ids, one per name, set in table order before the pairs are filled.
namespace IdsAnimacion {
// Dynamic initialisation follows definition order within a source file, so these ids must stay
// above g_ParesListos, whose initialiser reads them.
#define NOMBRE_ANIMACION(n) ID_ANIMACION(n);
#include "Juego/Animacion/NombresAnimacion.def"
#undef NOMBRE_ANIMACION
} // namespace IdsAnimacion

ParAnimacionDependiente ParesAnimacionDependiente[33];
int32_t MapaAnimacionDependiente[NUM_ANIMACIONES];
int32_t CategoriasOrden[NUM_TIPOS_ORDEN];

void InitParesAnimacionDependiente() {
    using namespace IdsAnimacion;
    // The array is local and not static, so it takes the ids' values at the time of the call.
    // Several states may share one dependent: carrying a body, a crate or a barrel all lead to
    // LLEV_POR_COMANDO.
    const ParAnimacionDependiente pares[] = {
        {LLEVAR_MUERTO_ANDAR, LLEV_POR_COMANDO},
        {LLEVAR_MUERTO_QUIETO, LLEV_POR_COMANDO_QUIETO},
        {LLEVAR_MUERTO_INQUIETO, LLEV_POR_COMANDO_QUIETO},
        {COMZA_ANDAR_GIRO_90_DRH_MUERTO, LLEV_POR_COMANDO_GIRO_90_DRH},
        {COMZA_ANDAR_GIRO_90_IZQ_MUERTO, LLEV_POR_COMANDO_GIRO_90_IZQ},
        {COMZA_ANDAR_GIRO_180_DRH_MUERTO, LLEV_POR_COMANDO_GIRO_180_DRH},
        {COMZA_ANDAR_GIRO_180_IZQ_MUERTO, LLEV_POR_COMANDO_GIRO_180_IZQ},
        {ARRASTRAR_MUERTO_ANDAR, ARR_POR_COMANDO},
        {ARRASTRAR_MUERTO_QUIETO, ARR_POR_COMANDO_QUIETO},
        {ARRASTRAR_MUERTO_INQUIETO, ARR_POR_COMANDO_QUIETO},
        {COMZA_ANDAR_GIRO_90_DRH_ARRMUE, ARR_POR_COMANDO_GIRO_90_DRH},
        {COMZA_ANDAR_GIRO_90_IZQ_ARRMUE, ARR_POR_COMANDO_GIRO_90_IZQ},
        {COMZA_ANDAR_GIRO_180_DRH_ARRMUE, ARR_POR_COMANDO_GIRO_180_DRH},
        {COMZA_ANDAR_GIRO_180_IZQ_ARRMUE, ARR_POR_COMANDO_GIRO_180_IZQ},
        {LLEVAR_CAJA_ANDAR, LLEV_POR_COMANDO},
        {LLEVAR_CAJA_QUIETO, LLEV_POR_COMANDO_QUIETO},
        {COMZA_ANDAR_GIRO_90_DRH_CAJA, LLEV_POR_COMANDO_GIRO_90_DRH},
        {COMZA_ANDAR_GIRO_90_IZQ_CAJA, LLEV_POR_COMANDO_GIRO_90_IZQ},
        {COMZA_ANDAR_GIRO_180_DRH_CAJA, LLEV_POR_COMANDO_GIRO_180_DRH},
        {COMZA_ANDAR_GIRO_180_IZQ_CAJA, LLEV_POR_COMANDO_GIRO_180_IZQ},
        {LLEVAR_BIDON_ANDAR, LLEV_POR_COMANDO},
        {LLEVAR_BIDON_QUIETO, LLEV_POR_COMANDO_QUIETO},
        {COMZA_ANDAR_GIRO_90_DRH_BIDON, LLEV_POR_COMANDO_GIRO_90_DRH},
        {COMZA_ANDAR_GIRO_90_IZQ_BIDON, LLEV_POR_COMANDO_GIRO_90_IZQ},
        {COMZA_ANDAR_GIRO_180_DRH_BIDON, LLEV_POR_COMANDO_GIRO_180_DRH},
        {COMZA_ANDAR_GIRO_180_IZQ_BIDON, LLEV_POR_COMANDO_GIRO_180_IZQ},
        {ANDAR, CONDUCE_ELEFANTE_AVANZAR},
        {NADAR, COND_ELEFANTE_NADAR},
        {RETROCEDER, CONDUCE_ELEFANTE_RETROCEDER},
        {NADAR_HACIA_ATRAS, COND_ELEFANTE_NADAR_MA},
        {QUIETO_DE_PIE, SENTADO_ELEFANTE},
        {QUIETO_EN_AGUA_ELEFANTE, COND_ELEFANTE_NADAR},
        {FIN_PARES_ANIMACION, FIN_PARES_ANIMACION},
    };
    // Adding or removing a pair without changing the 33 in the global array stops the build here.
    // The count includes the closing FIN_PARES_ANIMACION row.
    static_assert(sizeof pares == sizeof ParesAnimacionDependiente);
    for (size_t i = 0; i < sizeof pares / sizeof pares[0]; i++) ParesAnimacionDependiente[i] = pares[i];
}

namespace {
const bool g_ParesListos = (InitParesAnimacionDependiente(), true);
}

// Needs the pairs already filled, since the walk stops only at the FIN_PARES_ANIMACION row. States
// without a pair keep -1, and if a state were listed twice the later pair would win.
void InitMapaAnimacionDependiente() {
    for (int32_t& e : MapaAnimacionDependiente) e = -1;
    for (const ParAnimacionDependiente* p = ParesAnimacionDependiente; p->estado != FIN_PARES_ANIMACION; p++)
        if (uint32_t(p->estado) < uint32_t(NUM_ANIMACIONES)) MapaAnimacionDependiente[p->estado] = p->dependiente;
}

void InitCategoriasOrden() {
    struct Fila {
        int16_t tipo, categoria;
    };
    // Walk to a point 1, ladders 2, transfers 3, postures 4, follow or wait 5, radio 6, doors 7,
    // mounting 8, acting upon an object 9.
    static const Fila filas[] = {
        {0, 0},   {20, 1},  {21, 1},  {23, 4},  {24, 4},  {25, 4},  {27, 8},  {43, 3},
        {63, 2},  {64, 2},  {65, 2},  {66, 2},  {67, 2},  {144, 4}, {145, 4}, {146, 4},
        {147, 4}, {148, 4}, {160, 5}, {161, 5}, {190, 7}, {218, 7}, {221, 6}, {341, 9},
    };
    for (int32_t& c : CategoriasOrden) c = 0;
    // The type is used as an index without a check, so each row's type must be below
    // NUM_TIPOS_ORDEN; the highest now is 341. Unlisted types stay in category 0.
    for (const Fila& f : filas) CategoriasOrden[f.tipo] = f.categoria;
}

// -1 means either an id out of range or a state with no dependent. Before
// InitMapaAnimacionDependiente runs, the zero-initialised map would answer 0, which is a real id.
int32_t GetAnimacionDependiente(int32_t id) {
    return uint32_t(id) < uint32_t(NUM_ANIMACIONES) ? MapaAnimacionDependiente[id] : -1;
}

// Out-of-range types fall into category 0 together with the unlisted ones. Type 23, for example,
// gives 4.
int32_t GetCategoriaOrden(int32_t tipoOrden) {
    return uint32_t(tipoOrden) < uint32_t(NUM_TIPOS_ORDEN) ? CategoriasOrden[tipoOrden] : 0;
}
