// The console target picker's table.
#include "Pantalla/Interfaz/TablaObjetivosConsola.h"

#include "Pantalla/Interfaz/ElementosItems.h"

namespace {

// Order codes.
enum : int32_t {
    // Stands for no order: TablaObjetivosConsola rows use it for a target kind they don't serve,
    // and GetOrdenObjetivoConsola returns it when it finds no row.
    V_NULO = 0,
    V_DISPARA_PISTOLA_A_BICHO = 5,
    V_DISPARA_RIFLE_A_BICHO = 7,
    V_DISPARA_PISTOLA_A_POSICION = 8,
    V_DISPARA_RIFLE_A_POSICION = 10,
    V_DISPARA_PISTOLA_A_DUMMY = 11,
    V_DISPARA_RIFLE_A_DUMMY = 13,
    V_ACUCHILLA = 19,
    V_DISTRAE_A_BICHO = 78,
    V_LANZA_GRANADA = 116,
    V_DISPARA_BAZOOKA_A_BICHO = 166,
    V_DISPARA_BAZOOKA_A_DUMMY = 167,
    V_DISPARA_BAZOOKA_A_POSICION = 168,
    V_ATONTA = 213,
    V_PEGATE_A_BICHO = 222,
    V_DISPARA_ARPON_A_BICHO = 230,
    V_DISPARA_ARPON_A_POSICION = 231,
    V_DISPARA_ARPON_A_DUMMY = 232,
    V_LANZARTABACO = 234,
    V_DISPARA_METRALLETA_A_BICHO = 239,
    V_DISPARA_METRALLETA_A_POSICION = 240,
    V_DISPARA_METRALLETA_A_DUMMY = 241,
    V_DISPARA_RIFLECORTO_A_BICHO = 249,
    V_DISPARA_RIFLECORTO_A_POSICION = 250,
    V_DISPARA_RIFLECORTO_A_DUMMY = 251,
    V_LANZA_BOMBA_GAS = 336,
};

} // namespace

// The three codes stand in the order entity, dummy, floor point, which isn't their numeric order:
// the pistol row reads 5, 11, 8. Swapping two of them still compiles, as all are int32_t. Rows
// with mask 0 carry an order for the floor point alone.
const FilaObjetivosConsola g_TablaObjetivosConsola[kNumFilasObjetivosConsola] = {
    {"PISTOLA", 2, V_DISPARA_PISTOLA_A_BICHO, V_DISPARA_PISTOLA_A_DUMMY, V_DISPARA_PISTOLA_A_POSICION},
    {"METRALLETA", 2, V_DISPARA_METRALLETA_A_BICHO, V_DISPARA_METRALLETA_A_DUMMY, V_DISPARA_METRALLETA_A_POSICION},
    {"RIFLECORTO", 2, V_DISPARA_RIFLECORTO_A_BICHO, V_DISPARA_RIFLECORTO_A_DUMMY, V_DISPARA_RIFLECORTO_A_POSICION},
    {"ARPON", 2, V_DISPARA_ARPON_A_BICHO, V_DISPARA_ARPON_A_DUMMY, V_DISPARA_ARPON_A_POSICION},
    {"RIFLE", 2, V_DISPARA_RIFLE_A_BICHO, V_DISPARA_RIFLE_A_DUMMY, V_DISPARA_RIFLE_A_POSICION},
    {"CUCHILLO", 4, V_ACUCHILLA, V_NULO, V_NULO},
    {"INSIGNIA", 8, V_DISTRAE_A_BICHO, V_NULO, V_NULO},
    {"PINTALABIOS", 8, V_DISTRAE_A_BICHO, V_NULO, V_NULO},
    {"BAZOOKA", 2, V_DISPARA_BAZOOKA_A_BICHO, V_DISPARA_BAZOOKA_A_DUMMY, V_DISPARA_BAZOOKA_A_POSICION},
    {"GRANADA", 0, V_NULO, V_NULO, V_LANZA_GRANADA},
    {"BOMBA_GAS", 0, V_NULO, V_NULO, V_LANZA_BOMBA_GAS},
    {"LANZARTABACO", 0, V_NULO, V_NULO, V_LANZARTABACO},
    {"PEGARSE_A_BICHO", 4, V_PEGATE_A_BICHO, V_NULO, V_NULO},
    {"GOLPEAR", 4, V_ATONTA, V_NULO, V_NULO},
};

const FilaObjetivosConsola* FindFilaObjetivosConsola(int32_t tipo) {
    // Llena in TablasItems.cpp treats element 0 as an unresolved name, so without this guard a
    // tipo of 0 could match a row whose name has no element.
    if (tipo <= 0) return nullptr;
    // Names are resolved again on each call. The pointer returned goes into the constant table, so
    // it stays valid and isn't the caller's to free.
    for (const FilaObjetivosConsola& f : g_TablaObjetivosConsola)
        if (GetIdElemento(f.elemento) == tipo) return &f;
    return nullptr;
}

uint32_t GetMascaraObjetivosConsola(int32_t tipo) {
    const FilaObjetivosConsola* f = FindFilaObjetivosConsola(tipo);
    // A result of 0 is ambiguous: GRANADA has a row with mask 0 and an unlisted kind gives 0 too.
    // FindFilaObjetivosConsola tells them apart.
    return f ? f->mascara : 0;
}

int32_t GetOrdenObjetivoConsola(int32_t tipo, ObjetivoConsola objetivo) {
    const FilaObjetivosConsola* f = FindFilaObjetivosConsola(tipo);
    if (!f) return V_NULO;
    // For PISTOLA a dummy gives 11 and a floor point 8; for CUCHILLO, whose entity order is 19,
    // both give 0.
    switch (objetivo) {
        case OBJETIVO_BICHO: return f->ordenBicho;
        case OBJETIVO_DUMMY: return f->ordenDummy;
        case OBJETIVO_POSICION: return f->ordenPosicion;
    }
    // Reached when objetivo holds a value outside the three enumerators.
    return V_NULO;
}
