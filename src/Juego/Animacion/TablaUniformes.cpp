// The uniform table, in its order.
#include "Juego/Animacion/TablaUniformes.h"

#include <cstring>

namespace {

// Pairs each uniform name with an explicit id and searches the pairs in both directions. Rows are
// not in id order, so a row's position must not be used as its id. Both lookups are linear and
// return the first match.
struct FilaUniforme {
    int32_t id;
    const char* nombre;
};

// The thirteenth row, for example, holds id 19 and not 12. Ids run from 0 to 36, so
// kUniformeNinguno (38) matches no row.
const FilaUniforme kUniformes[] = {
    {0, "UNIFORME_METRALLERO"},
    {1, "UNIFORME_FUSILERO"},
    {2, "UNIFORME_FRANCOTIRADOR"},
    {3, "UNIFORME_CABO"},
    {4, "UNIFORME_OFICIAL"},
    {5, "UNIFORME_METRALLERO_JAPO"},
    {6, "UNIFORME_FUSILERO_JAPO"},
    {7, "UNIFORME_CABO_JAPO"},
    {8, "UNIFORME_OFICIAL_JAPO"},
    {9, "UNIFORME_JAPO_RASO"},
    {10, "UNIFORME_JAPO_INFANTE"},
    {11, "UNIFORME_JAPO_MARINERO"},
    {19, "UNIFORME_JAPO_ALMIRANTE"},
    {20, "UNIFORME_JAPO_CASCO"},
    {21, "UNIFORME_JAPO_FRANCO"},
    {16, "UNIFORME_CARCELERO_JAPO"},
    {12, "UNIFORME_JAPO_MECANICO"},
    {13, "UNIFORME_PILOTO_JAPO"},
    {14, "UNIFORME_VIGIA_JAPO"},
    {17, "UNIFORME_JAPO_IGNIFUGO"},
    {18, "UNIFORME_JAPO_CURRITO"},
    {15, "UNIFORME_CANIONERO_JAPO"},
    {22, "UNIFORME_SOLDADO_SS"},
    {23, "UNIFORME_OFICIAL_SS"},
    {24, "UNIFORME_GRANADERO"},
    {25, "UNIFORME_METRALLERO_NIEVE"},
    {26, "UNIFORME_FUSILERO_NIEVE"},
    {27, "UNIFORME_FRANCOTIRADOR_NIEVE"},
    {28, "UNIFORME_CABO_NIEVE"},
    {29, "UNIFORME_OFICIAL_NIEVE"},
    {30, "UNIFORME_MECANICO"},
    {31, "UNIFORME_CORONEL"},
    {32, "UNIFORME_SANITARIO"},
    {33, "UNIFORME_MARINERO"},
    {34, "UNIFORME_SS"},
    {35, "UNIFORME_ALMIRANTE"},
    {36, "UNIFORME_OFICINISTA"},
};

} // namespace

int32_t GetIdUniforme(const char* nombre) {
    for (const FilaUniforme& f : kUniformes)
        if (nombre && std::strcmp(f.nombre, nombre) == 0) return f.id;
    return kUniformeNinguno;
}

// Ids absent from the table, such as 37 or kUniformeNinguno, give null, so callers must check
// before using the text.
const char* GetNombreUniforme(int32_t id) {
    for (const FilaUniforme& f : kUniformes)
        if (f.id == id) return f.nombre;
    return nullptr;
}
