// The item tables and the entries they make.
#include "Pantalla/Interfaz/TablasItems.h"

#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "utils/MacrosMsb.h"

#include <span>

namespace {

// The rows as written: orders and elements by name ("" for no order).
struct FilaOrden {
    // The key CreaAccionNombrada and CreaAccionNombradaB search by, without regard to case.
    const char* nombre;
    // Unique within a family across its three tables, since the lookups by id try one table after
    // another. The S and M families number separately: the pistol is 1 in both.
    int32_t id;
    const char* elemento;
    const char* orden;
};
// Rows that start a numbered action when used, with an optional order for letting go of it.
struct FilaAccion {
    const char* nombre;
    int32_t id;
    const char* elemento;
    // A numbering of its own, unrelated to id: CUCHILLO has id 2 and action 10.
    int32_t accion;
    const char* ordenSoltar;
};
// Rows with one order for pressing, one for releasing, and an action number as well.
struct FilaConmuta {
    const char* nombre;
    int32_t id;
    const char* elemento;
    const char* ordenPulsar;
    const char* ordenSoltar;
    int32_t accion;
};

// Elements and orders may repeat, so neither identifies a row: DISFRAZSOLDADO appears with ids 18
// and 22 and a different order in each. The sequence of rows sets the indices GetNombreItemS
// answers to, which don't follow the ids.
const FilaOrden kOrdenesS[] = {
    {"IT_AGACHARSE_S", 4, "AGACHARSE", "V_AGACHATE"},
    {"IT_LEVANTARSE_NORMAL_S", 5, "LEVANTARSE_NORMAL", "V_LEVANTATE"},
    {"IT_LEVANTARSE_SIGILO_S", 6, "LEVANTARSE_SIGILO", "V_LEVANTATE"},
    {"IT_AGACHARSE_LEVANTARSE_S", 7, "AGACHARSE_LEVANTARSE", "V_AGACHA_LEVANTA"},
    {"IT_SALIR_S", 8, "SALIR", "V_SAL_DE_VEHICULO"},
    {"IT_SENUELOON_S", 10, "SENUELOON", "V_DESACTIVA_SENUELO"},
    {"IT_SENUELOOFF_S", 11, "SENUELOOFF", "V_ACTIVA_SENUELO"},
    {"IT_ZODIAK_S", 12, "ZODIAK", "V_SUELTA_BICHO_DESDE_JUEGO"},
    {"IT_RIFLE_ASOMADO_S", 15, "RIFLE_ASOMADO", "V_APUNTA_RIFLE_POR_VENTANA"},
    {"IT_TECLADOON_S", 16, "TECLADOON", "V_TERMINA_CONTROL_POR_TECLADO"},
    {"IT_TECLADOOFF_S", 17, "TECLADOOFF", "V_EMPIEZA_CONTROL_POR_TECLADO"},
    {"IT_DISFRAZSOLDADO_S", 18, "DISFRAZSOLDADO", "V_USA_DISFRAZ_SOLDADO"},
    {"IT_DISFRAZCABO_S", 20, "DISFRAZCABO", "V_USA_DISFRAZ_CABO"},
    {"IT_DISFRAZOFICIAL_S", 21, "DISFRAZOFICIAL", "V_USA_DISFRAZ_OFICIAL"},
    {"IT_DISFRAZSOLDADONIEVE_S", 22, "DISFRAZSOLDADO", "V_USA_DISFRAZ_SOLDADONIEVE"},
    {"IT_DISFRAZCABONIEVE_S", 24, "DISFRAZCABO", "V_USA_DISFRAZ_CABONIEVE"},
    {"IT_DISFRAZOFICIALNIEVE_S", 25, "DISFRAZOFICIAL", "V_USA_DISFRAZ_OFICIALNIEVE"},
    {"IT_DISFRAZCIVIL_S", 26, "DISFRAZCIVIL", "V_QUITAR_TRAJE"},
    {"IT_EMERGER_S", 32, "EMERGER", "V_EMERGE"},
    {"IT_PEGARSE_S", 34, "PEGARSE", "V_PEGATE_A_PARED"},
    {"IT_DESPEGARSE_S", 35, "DESPEGARSE", "V_DESPEGATE_DE_PARED"},
    {"IT_AP_DEPIE_S", 62, "AP_DEPIE", "V_SET_AP_DEPIE"},
    {"IT_AP_ARRODILLADO_S", 64, "AP_ARRODILLADO", "V_SET_AP_ARRODILLADO"},
    {"IT_AP_TUMBADO_S", 63, "AP_TUMBADO", "V_SET_AP_TUMBADO"},
    {"IT_INT_EXT_VEHICULO_S", 41, "INT_EXT_VEHICULO", "V_INTERIOR_EXTERIOR_VEHICULO"},
    {"IT_SILBATO_S", 48, "SILBATO", "V_USA_SILBATO"},
    {"IT_PONER_TRAJE_BUZO_S", 56, "PONER_TRAJE_BUZO", "V_PONTE_TRAJE_BUZO"},
    {"IT_QUITAR_TRAJE_BUZO_S", 57, "QUITAR_TRAJE_BUZO", "V_QUITAR_TRAJE"},
    {"IT_ATACAR_S", 66, "ATACAR", "V_PONTE_EN_MODO_ATAQUE"},
    {"IT_NO_ATACAR_S", 67, "NOATACAR", "V_PONTE_EN_MODO_NO_ATAQUE"},
    {"IT_PONER_VESTIDORAVEVUR_S", 74, "PONER_VESTIDORAVEVUR", "V_PONTE_VESTIDORAVEVUR"},
    {"IT_PONER_VESTIDORAVEVUR_JAPO_S", 75, "PONER_VESTIDORAVEVUR_JAPO", "V_PONTE_VESTIDORAVEVUR"},
    {"IT_QUITAR_VESTIDORAVEVUR_S", 76, "QUITAR_VESTIDORAVEVUR", "V_QUITAR_TRAJE"},
    {"IT_PONER_TRAJENIEVE_S", 77, "PONER_TRAJENIEVE", "V_PONTE_TRAJENIEVE"},
    {"IT_QUITAR_TRAJENIEVE_S", 78, "QUITAR_TRAJENIEVE", "V_QUITAR_TRAJE"},
    {"IT_PONER_TRAJEPRESO_S", 79, "PONER_TRAJE_PRESO", "V_PONTE_TRAJE_PRESO"},
    {"IT_QUITAR_TRAJEPRESO_S", 80, "QUITAR_TRAJE_PRESO", "V_QUITAR_TRAJE"},
    {"IT_APVEN_ALIADO_S", 89, "APVEN_ALIADO", "V_VIGILA_EN_VENTANA"},
    {"IT_LATA_COMIDA_S", 90, "LATA_COMIDA", "V_COME_LATA"},
    {"IT_APOSTAR_NOMAS_S", 91, "APOSTAR_NOMAS", "V_VIGILA_COMO_ESTES"},
    {"IT_LADRAR_DISTRAER_S", 92, "LADRAR_DISTRAER", "V_LADRA_DISTRAE"},
    {"IT_ACTIVADOR_1_S", 96, "ACTIVADOR_1", "V_ACTIVA_BOMBA_1"},
    {"IT_ACTIVADOR_2_S", 97, "ACTIVADOR_2", "V_ACTIVA_BOMBA_2"},
    {"IT_ACTIVADOR_3_S", 98, "ACTIVADOR_3", "V_ACTIVA_BOMBA_3"},
    {"IT_ACTIVADOR_4_S", 99, "ACTIVADOR_4", "V_ACTIVA_BOMBA_4"},
    {"IT_ACTIVADOR_5_S", 100, "ACTIVADOR_5", "V_ACTIVA_BOMBA_5"},
    {"IT_ASOMAR_BUCEANDO_S", 101, "ASOMAR_BUCEANDO", "V_ASOMA_BUCEANDO"},
    {"IT_DESASOMAR_BUCEANDO_S", 102, "DESASOMAR_BUCEANDO", "V_DESASOMA_BUCEANDO"},
    {"IT_TRAJE_NIEVE_ALIADO_S", 106, "TRAJE_NIEVE_ALIADO", "V_PONTE_TRAJE_NIEVE_ALIADO"},
    {"IT_SOLTAR_A_TARVOK_S", 107, "SOLTAR_A_TARVOK", "V_SUELTA_A_TARVOK"},
    {"IT_DESPEGAR_S", 111, "DESPEGAR", "V_DESPEGA"},
    {"IT_ATERRIZAR_S", 112, "ATERRIZAR", "V_ATERRIZA"},
    {"IT_FLAUTA_S", 113, "FLAUTA", "V_TOCAR_FLAUTA"},
    {"IT_DISFRAZSOLDADOJAPONES_S", 115, "DISFRAZSOLDADOJAPO", "V_USA_DISFRAZ_SOLDADO_JAPONES"},
};
// Three rows have a release order: PINTALABIOS, PRISMATICOS and INTERROGAR. In the others the
// empty name becomes order 0.
const FilaAccion kAccionesS[] = {
    {"IT_CUCHILLO_S", 2, "CUCHILLO", 10, ""},
    {"IT_CUCHILLO_LANZABLE_S", 3, "CUCHILLO_LANZABLE", 83, ""},
    {"IT_SENUELO_S", 9, "SENUELO", 77, ""},
    {"IT_INSIGNIA_S", 27, "INSIGNIA", 18, ""},
    {"IT_PINTALABIOS_S", 28, "PINTALABIOS", 19, "V_DEJA_DE_DISTRAER"},
    {"IT_ESPIAMIRAR_S", 29, "ESPIAMIRAR", 73, ""},
    {"IT_ESPIAIRA_S", 30, "ESPIAIRA", 74, ""},
    {"IT_EXAMINAR_S", 33, "EXAMINAR", 22, ""},
    {"IT_SELECALICHUSMA_S", 61, "SELECCIONAR", 23, ""},
    {"IT_REPARAR_S", 37, "REPARAR", 24, ""},
    {"IT_GRANADA_S", 38, "GRANADA", 25, ""},
    {"IT_APVEN_S", 65, "APVEN", 39, ""},
    {"IT_BOTIQUIN_S", 42, "BOTIQUIN", 40, ""},
    {"IT_TENAZAS_S", 43, "TENAZAS", 41, ""},
    {"IT_SOPLETE_S", 44, "SOPLETE", 42, ""},
    {"IT_PRISMATICOS_S", 47, "PRISMATICOS", 47, "V_GUARDA_PRISMATICOS"},
    {"IT_BOMBA_ACT_S", 49, "BOMBA_ACT", 48, ""},
    {"IT_BOMBA_TIEMPO_S", 50, "BOMBA", 49, ""},
    {"IT_MINA_S", 51, "MINA", 50, ""},
    {"IT_MINACONTRACARRO_S", 52, "MINACONTRACARRO", 51, ""},
    {"IT_GANZUA_S", 53, "GANZUA", 52, ""},
    {"IT_JERINGUILLA_S", 55, "JERINGUILLA", 55, ""},
    {"IT_ENTERRARSE_S", 58, "ENTERRARSE", 56, ""},
    {"IT_GOLPEAR_S", 59, "GOLPEAR", 57, ""},
    {"IT_MOLOTOV_S", 60, "MOLOTOV", 58, ""},
    {"IT_PEGARSE_A_BICHO_S", 69, "PEGARSE_A_BICHO", 62, ""},
    {"IT_COMIDAPERRO_S", 70, "COMIDAPERRO", 63, ""},
    {"IT_USARCOMIDAPECES_S", 71, "COMIDAPECES", 64, ""},
    {"IT_LANZARTABACO_S", 73, "LANZARTABACO", 66, ""},
    {"IT_ESCALA_ENROLLABLE_S", 82, "ESCALA_ENROLLABLE", 68, ""},
    {"IT_CEPO_S", 84, "CEPO", 70, ""},
    {"IT_PALA_S", 85, "PALA", 71, ""},
    {"IT_CABLETRAMPA_S", 86, "CABLETRAMPA", 72, ""},
    {"IT_INTERROGAR_S", 87, "INTERROGAR", 75, "V_DEJA_DE_IR"},
    {"IT_MUNECO_S", 88, "MUNECO", 76, ""},
    {"IT_NARCOTICOS_S", 93, "NARCOTICOS", 78, ""},
    {"IT_BOTELLA_S", 94, "BOTELLA", 79, ""},
    {"IT_COGER_ZODIAK_S", 95, "COGER_ZODIAK", 80, ""},
    {"IT_GOLPEAR_CON_BOTELLA_S", 103, "GOLPEAR_CON_BOTELLA", 82, ""},
    {"IT_GARFIO_S", 104, "GARFIO", 86, ""},
    {"IT_BOMBA_HUMO_S", 105, "BOMBA_HUMO", 87, ""},
    {"IT_BOMBA_GAS_S", 108, "BOMBA_GAS", 88, ""},
    {"IT_BOTELLA_NARCOTIZADA_S", 109, "BOTELLA_NARCOTIZADA", 90, ""},
    {"IT_COMIDA_PERRO_NARCOTIZADA_S", 110, "COMIDA_PERRO_NARCOTIZADA", 91, ""},
    {"IT_ESCALA_DE_SABANAS_S", 114, "ESCALA_DE_SABANAS", 92, ""},
};
// The press order comes before the release order, and the action number is last. SUMERGIR has no
// release order.
const FilaConmuta kConmutasS[] = {
    {"IT_PISTOLA_S", 1, "PISTOLA", "V_DESENFUNDA_PISTOLA", "V_ENFUNDA_ARMA", 6},
    {"IT_RIFLE_S", 14, "RIFLE", "V_DESENFUNDA_RIFLE", "V_ENFUNDA_ARMA", 17},
    {"IT_SUMERGIR_S", 31, "SUMERGIR", "V_SUMERGETE", "", 20},
    {"IT_LANZALLAMAS_S", 45, "LANZALLAMAS", "V_DESENFUNDA_LANZALLAMAS", "V_ENFUNDA_LANZALLAMAS", 45},
    {"IT_BAZOOKA_S", 46, "BAZOOKA", "V_DESENFUNDA_BAZOOKA", "V_ENFUNDA_BAZOOKA", 46},
    {"IT_DETECTOR_S", 39, "DETECTOR", "V_DETECTA_EXPLOSIVOS", "V_GUARDA_DETECTOR", 26},
    {"IT_DISPARAR_ARPON_S", 72, "ARPON", "V_DESENFUNDA_ARPON", "V_ENFUNDA_ARPON", 65},
    {"IT_METRALLETA_S", 81, "METRALLETA", "V_DESENFUNDA_METRALLETA", "V_ENFUNDA_METRALLETA", 7},
    {"IT_RIFLECORTO_S", 83, "RIFLECORTO", "V_DESENFUNDA_RIFLECORTO", "V_ENFUNDA_RIFLECORTO", 8},
};
// The same element can be of another kind here: SUMERGIR is a plain order in this family and a
// toggle in the S family. Some elements differ too, such as AGACHARSEM for AGACHARSE.
const FilaOrden kOrdenesM[] = {
    {"IT_AGACHARSE_M", 2, "AGACHARSEM", "V_AGACHATE"},
    {"IT_LEVANTARSE_M", 3, "LEVANTARSEM", "V_LEVANTATE"},
    {"IT_SALIR_M", 5, "SALIR", "V_SAL_DE_VEHICULO"},
    {"IT_TECLADOON_M", 6, "TECLADOON", "V_TERMINA_CONTROL_POR_TECLADO"},
    {"IT_TECLADOOFF_M", 7, "TECLADOOFF", "V_EMPIEZA_CONTROL_POR_TECLADO"},
    {"IT_AGACHARSE_LEVANTARSE_M", 4, "AGACHARSE_LEVANTARSE", "V_AGACHA_LEVANTA"},
    {"IT_ATACAR_M", 8, "ATACAR", "V_PONTE_EN_MODO_ATAQUE"},
    {"IT_NO_ATACAR_M", 9, "NOATACAR", "V_PONTE_EN_MODO_NO_ATAQUE"},
    {"IT_AP_DEPIE_M", 10, "AP_DEPIE", "V_SET_AP_DEPIE"},
    {"IT_AP_ARRODILLADO_M", 12, "AP_ARRODILLADO", "V_SET_AP_ARRODILLADO"},
    {"IT_AP_TUMBADO_M", 11, "AP_TUMBADO", "V_SET_AP_TUMBADO"},
    {"IT_SUMERGIR_M", 13, "SUMERGIR", "V_SUMERGETE"},
    {"IT_EMERGER_M", 14, "EMERGER", "V_EMERGE"},
};
const FilaConmuta kConmutasM[] = {
    {"IT_PISTOLA_M", 1, "PISTOLA", "V_DESENFUNDA_PISTOLA", "V_ENFUNDA_ARMA", 3},
};

// The rows as kept: every word resolved.
struct ItemOrden {
    // The pointer is kept, not a copy of the text. That suits the literals above, but a name given
    // to an AddItem function must live as long as the table uses it.
    const char* nombre;
    int32_t id, elemento, orden;
};
struct ItemAccion {
    // Here accion comes before ordenSoltar, while the AddItemAccion functions take them the other
    // way round.
    const char* nombre;
    int32_t id, elemento, accion, ordenSoltar;
};
struct ItemConmuta {
    const char* nombre;
    int32_t id, elemento, ordenPulsar, ordenSoltar, accion;
};

// A fixed array with a count. Rows at num and beyond are not part of the table, whatever they
// hold.
template <class Fila, int32_t N> struct Tabla {
    Fila filas[N] = {};
    int32_t num = 0;
    int Add(const Fila& f) {
        // A full table returns 1 and stores nothing. Duplicate names or ids are accepted, but the
        // searches then find the earlier row.
        if (num >= N) return 1;
        filas[num++] = f;
        return 0;
    }
    const Fila* Busca(const char* nombre) const {
        // A null name matches nothing. The pointer returned goes into the array, so after a refill
        // it may show another row.
        for (int32_t i = 0; i < num; ++i)
            if (nombre && IgualesSinMayusculas(filas[i].nombre, nombre)) return &filas[i];
        return nullptr;
    }
    const Fila* BuscaId(int32_t id) const {
        for (int32_t i = 0; i < num; ++i)
            if (filas[i].id == id) return &filas[i];
        return nullptr;
    }
};

// N is the capacity of each table and not of the family, so a family can hold up to three times N
// rows.
template <int32_t N> struct Familia {
    Tabla<ItemOrden, N> ordenes;
    Tabla<ItemAccion, N> acciones;
    Tabla<ItemConmuta, N> conmutas;
    // Only the counts are reset; old rows stay in the arrays until new ones overwrite them.
    void Vacia() { ordenes.num = acciones.num = conmutas.num = 0; }
    int32_t GetNum() const { return ordenes.num + acciones.num + conmutas.num; }
    // Treats the three tables as one list, taking off each table's count as it moves on. After
    // InitTablaItemsM there are 13 orders, no actions and 1 toggle, so index 13 becomes 0 after
    // the subtractions and gives IT_PISTOLA_M, while 14 gives null.
    const char* GetNombre(int32_t i) const {
        if (i < 0) return nullptr;
        if (i < ordenes.num) return ordenes.filas[i].nombre;
        i -= ordenes.num;
        if (i < acciones.num) return acciones.filas[i].nombre;
        i -= acciones.num;
        return i < conmutas.num ? conmutas.filas[i].nombre : nullptr;
    }
};

// Empty until InitTablaItemsS runs, so before that CreaAccionNombrada finds nothing unless rows
// were added by hand. The M family depends on InitTablaItemsM in the same way.
Familia<kMaxItemsS> g_ItemsS;
Familia<kMaxItemsM> g_ItemsM;

// An order name's type: 0 for "", -1 for an unknown name.
int32_t TipoOrdenFila(const char* nombre) { return nombre[0] ? GetTipoOrdenDeNombre(nombre) : 0; }

// Turns the written rows into kept ones, resolving element and order names to numbers once so that
// later lookups don't have to. It stops with 1 at the first row that fails, leaving the family
// partly filled with the rows before it; 0 means that all were stored.
template <int32_t N>
int Llena(Familia<N>& familia, std::span<const FilaOrden> ordenes, std::span<const FilaAccion> acciones,
          std::span<const FilaConmuta> conmutas) {
    // Starting from empty makes a second call possible without duplicates. It also drops whatever
    // the AddItem functions had added, so those must come after.
    familia.Vacia();
    for (const FilaOrden& f : ordenes) {
        int32_t e = GetIdElemento(f.elemento), o = TipoOrdenFila(f.orden);
        // Add comes last in the condition, so a row with an unresolved name is never stored. Order
        // 0 is accepted, being what an empty name gives, but element 0 is a failure.
        if (e == 0 || o < 0 || familia.ordenes.Add({f.nombre, f.id, e, o})) return 1;
    }
    for (const FilaAccion& f : acciones) {
        int32_t e = GetIdElemento(f.elemento), o = TipoOrdenFila(f.ordenSoltar);
        if (e == 0 || o < 0 || familia.acciones.Add({f.nombre, f.id, e, f.accion, o})) return 1;
    }
    for (const FilaConmuta& f : conmutas) {
        // Both orders are checked separately, so a toggle may lack either one but can't have an
        // unknown name in either.
        int32_t e = GetIdElemento(f.elemento), p = TipoOrdenFila(f.ordenPulsar), s = TipoOrdenFila(f.ordenSoltar);
        if (e == 0 || p < 0 || s < 0 || familia.conmutas.Add({f.nombre, f.id, e, p, s, f.accion})) return 1;
    }
    return 0;
}

// Takes ownership of the entry and hands it on if its Init returned 0. Otherwise the entry is
// destroyed with the parameter and the caller gets null.
template <class T> std::unique_ptr<T> Valida(std::unique_ptr<T> e, int resultado) {
    return resultado == 0 ? std::move(e) : nullptr;
}

} // namespace

int InitTablaItemsS() { return Llena(g_ItemsS, kOrdenesS, kAccionesS, kConmutasS); }

// The group action table has no rows.
int InitTablaItemsM() { return Llena(g_ItemsM, kOrdenesM, {}, kConmutasM); }

// The AddItem functions take numbers already resolved and append them without the checks Llena
// makes; 1 means that the table is full.
int AddItemOrdenS(const char* n, int32_t id, int32_t e, int32_t o) { return g_ItemsS.ordenes.Add({n, id, e, o}); }
int AddItemAccionS(const char* n, int32_t id, int32_t e, int32_t s, int32_t a) {
    // The last two arguments change places here, because the kept row has the action before the
    // release order. Both are int32_t, so the compiler wouldn't notice a mix-up.
    return g_ItemsS.acciones.Add({n, id, e, a, s});
}
int AddItemConmutaS(const char* n, int32_t id, int32_t e, int32_t p, int32_t s, int32_t a) {
    // No change of order for toggles: press, release and action arrive as the kept row has them.
    return g_ItemsS.conmutas.Add({n, id, e, p, s, a});
}
int AddItemOrdenM(const char* n, int32_t id, int32_t e, int32_t o) { return g_ItemsM.ordenes.Add({n, id, e, o}); }
int AddItemAccionM(const char* n, int32_t id, int32_t e, int32_t s, int32_t g) {
    // Swapped in the same way as in AddItemAccionS.
    return g_ItemsM.acciones.Add({n, id, e, g, s});
}
int AddItemConmutaM(const char* n, int32_t id, int32_t e, int32_t p, int32_t s, int32_t g) {
    return g_ItemsM.conmutas.Add({n, id, e, p, s, g});
}

// Tries toggles, then actions, then plain orders, so a name present in more than one table makes a
// toggle. The entry belongs to the caller and carries the table's spelling of the name, not the
// caller's.
std::unique_ptr<AccionNombrada> CreaAccionNombrada(const char* nombre) {
    if (const ItemConmuta* f = g_ItemsS.conmutas.Busca(nombre)) {
        auto e = std::make_unique<AccionNombradaConmuta>();
        int r = e->Init(f->nombre, f->id, f->elemento, f->ordenPulsar, f->ordenSoltar, f->accion);
        return Valida<AccionNombrada>(std::move(e), r);
    }
    if (const ItemAccion* f = g_ItemsS.acciones.Busca(nombre)) {
        auto e = std::make_unique<AccionNombradaAccion>();
        // An action entry takes its action before the release order, while the toggle above takes
        // its action last.
        int r = e->Init(f->nombre, f->id, f->elemento, f->accion, f->ordenSoltar);
        return Valida<AccionNombrada>(std::move(e), r);
    }
    if (const ItemOrden* f = g_ItemsS.ordenes.Busca(nombre)) {
        auto e = std::make_unique<AccionNombradaOrden>();
        int r = e->Init(f->nombre, f->id, f->elemento, f->orden);
        return Valida<AccionNombrada>(std::move(e), r);
    }
    // Null means an unknown name here and a failed Init in the branches above; the caller can't
    // tell which.
    return nullptr;
}

// Same search as CreaAccionNombrada over the M family, with the panel passed first to every Init.
std::unique_ptr<AccionNombradaB> CreaAccionNombradaB(const char* nombre, SubInterfaz* panel) {
    if (const ItemConmuta* f = g_ItemsM.conmutas.Busca(nombre)) {
        auto e = std::make_unique<AccionNombradaBConmuta>();
        int r = e->Init(panel, f->nombre, f->id, f->elemento, f->ordenPulsar, f->ordenSoltar, f->accion);
        return Valida<AccionNombradaB>(std::move(e), r);
    }
    // InitTablaItemsM fills no action rows, so this finds something only after AddItemAccionM.
    if (const ItemAccion* f = g_ItemsM.acciones.Busca(nombre)) {
        auto e = std::make_unique<AccionNombradaBAccion>();
        int r = e->Init(panel, f->nombre, f->id, f->elemento, f->accion, f->ordenSoltar);
        return Valida<AccionNombradaB>(std::move(e), r);
    }
    if (const ItemOrden* f = g_ItemsM.ordenes.Busca(nombre)) {
        auto e = std::make_unique<AccionNombradaBOrden>();
        int r = e->Init(panel, f->nombre, f->id, f->elemento, f->orden);
        return Valida<AccionNombradaB>(std::move(e), r);
    }
    return nullptr;
}

// The id only chooses the class. Init isn't called, so the new entry doesn't yet have the row's
// name, element or orders, and the caller has to supply its contents.
std::unique_ptr<AccionNombrada> CreaAccionNombradaDeId(int32_t id) {
    if (g_ItemsS.conmutas.BuscaId(id)) return std::make_unique<AccionNombradaConmuta>();
    if (g_ItemsS.acciones.BuscaId(id)) return std::make_unique<AccionNombradaAccion>();
    if (g_ItemsS.ordenes.BuscaId(id)) return std::make_unique<AccionNombradaOrden>();
    return nullptr;
}

// As with the S family, the entry comes back without Init, and so without a panel too.
std::unique_ptr<AccionNombradaB> CreaAccionNombradaBDeId(int32_t id) {
    if (g_ItemsM.conmutas.BuscaId(id)) return std::make_unique<AccionNombradaBConmuta>();
    if (g_ItemsM.acciones.BuscaId(id)) return std::make_unique<AccionNombradaBAccion>();
    if (g_ItemsM.ordenes.BuscaId(id)) return std::make_unique<AccionNombradaBOrden>();
    return nullptr;
}

// Counts the rows of the three tables together, which makes it the upper limit for the index of
// GetNombreItemS. It is 0 before the family is filled.
int32_t GetNumItemsS() { return g_ItemsS.GetNum(); }
int32_t GetNumItemsM() { return g_ItemsM.GetNum(); }
// The index is a position and not an id, running through orders, actions and toggles: after
// InitTablaItemsS, 0 gives IT_AGACHARSE_S, whose id is 4. Out of range gives null.
const char* GetNombreItemS(int32_t i) { return g_ItemsS.GetNombre(i); }
const char* GetNombreItemM(int32_t i) { return g_ItemsM.GetNombre(i); }
