// Impact templates.
#include "Juego/Bichos/PlantillaOrden.h"

#include <iterator>

namespace {

// Kind, argument, damage mode, amount; the row number equals the kind.
constexpr DatosOrden kPlantillas[kNumPlantillasOrden] = {
    {0, 0, 2, -1},  {1, 0, 0, 34},   {2, 0, 2, -1},   {3, 0, 2, -1},  {4, 0, 3, -1},  {5, 0, 0, 100},  {6, 0, 0, 75},
    {7, 0, 2, -1},  {8, 0, 2, -1},   {9, 0, 2, -1},   {10, 0, 3, -1}, {11, 0, 0, 5},  {12, 0, 2, -1},  {13, 0, 2, -1},
    {14, 0, 0, 75}, {15, 0, 0, 50},  {16, 0, 0, 15},  {17, 0, 2, -1}, {18, 0, 0, 15}, {19, 0, 0, 200}, {20, 0, 0, 0},
    {21, 0, 0, 34}, {22, 0, 0, 100}, {23, 0, 0, 200}, {24, 0, 0, 5},
};

} // namespace

// A kind outside 0..24 falls back to row 0, so the reference returned is bound to a row of the
// static table.
const DatosOrden& GetFilaPlantillaOrden(int32_t tipo) {
    return kPlantillas[tipo >= 0 && tipo < kNumPlantillasOrden ? tipo : 0];
}

void PlantillaOrden::Set(int32_t tipo) {
    if (tipo < 0 || tipo >= kNumPlantillasOrden) return;
    datos = kPlantillas[tipo];
    valida = 1;
}

void PlantillaOrden::SetConArg(int32_t tipo, int32_t argumento) {
    // The range is tested here as well as in Set, since a kind such as 25 would otherwise leave
    // the row unloaded and still change the argument.
    if (tipo < 0 || tipo >= kNumPlantillasOrden) return;
    Set(tipo);
    // Stored after Set, which overwrites all four words and would put the argument back to 0.
    datos.argumento = argumento;
}
