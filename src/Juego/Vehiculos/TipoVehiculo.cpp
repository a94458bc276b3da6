// The vehicle types by name.
#include "Juego/Vehiculos/TipoVehiculo.h"

#include <cstring>

namespace {

// Translates vehicle types to and from their TIPO texts by scanning one table, so a row added
// there serves both directions. The table cannot be indexed by type because the values have a gap:
// TV_PATRULLERA is 12 but sits at index 9.
struct NombreTipo {
    int32_t tipo;
    const char* nombre;
};

constexpr NombreTipo kTipos[] = {
    {TV_WILLIS, "WILLIS"},
    {TV_KUBEL, "KUBEL"},
    {TV_SCOUT, "SCOUT"},
    {TV_CAMION, "CAMION"},
    {TV_CAMION_JAPO, "CAMION_JAPO"},
    {TV_CAMION_ROTO, "CAMION_ROTO"},
    {TV_TANQUE, "TANQUE"},
    {TV_ZODIAC, "ZODIAC"},
    {TV_CANION_ESTATICO, "CANION_ESTATICO"},
    {TV_PATRULLERA, "PATRULLERA"},
    {TV_BARCAZA, "BARCAZA"},
    {TV_LANCHA_MOTORA, "LANCHA_MOTORA"},
};

} // namespace

int32_t TipoVehiculoDeNombre(const char* nombre) {
    if (!nombre) return -1;
    for (const NombreTipo& t : kTipos)
        if (std::strcmp(t.nombre, nombre) == 0) return t.tipo;
    return -1;
}

const char* NombreTipoVehiculo(int32_t tipo) {
    for (const NombreTipo& t : kTipos)
        if (t.tipo == tipo) return t.nombre;
    return nullptr;
}
