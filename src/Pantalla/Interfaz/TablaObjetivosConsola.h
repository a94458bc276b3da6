// What the console target picker offers for each armed item: the class bits a target must have
// (0: floor points only) and the order given on an entity, a dummy or a floor point.
#pragma once

#include <cstdint>

struct FilaObjetivosConsola {
    const char* elemento; // the item's element name
    uint32_t mascara;
    int32_t ordenBicho, ordenDummy, ordenPosicion; // 0 (V_NULO): none
};

enum ObjetivoConsola : int32_t { OBJETIVO_BICHO = 0, OBJETIVO_DUMMY = 1, OBJETIVO_POSICION = 2 };

inline constexpr int32_t kNumFilasObjetivosConsola = 14;
extern const FilaObjetivosConsola g_TablaObjetivosConsola[kNumFilasObjetivosConsola];

// The first row of an element id (items panel vocabulary); null for a kind not in the table.
const FilaObjetivosConsola* FindFilaObjetivosConsola(int32_t tipo);
// The kind's target mask; 0 for a kind not in the table.
uint32_t GetMascaraObjetivosConsola(int32_t tipo);
// The kind's order on that target; 0 (V_NULO) when it has none.
int32_t GetOrdenObjetivoConsola(int32_t tipo, ObjetivoConsola objetivo);
