// The vehicle types, read from the TIPO key of vehicle descriptions.
#pragma once

#include <cstdint>

enum TipoVehiculo : int32_t {
    TV_WILLIS = 0,
    TV_KUBEL = 1,
    TV_SCOUT = 2,
    TV_CAMION = 3,
    TV_CAMION_JAPO = 4,
    TV_CAMION_ROTO = 5,
    TV_TANQUE = 6,
    TV_ZODIAC = 7,
    TV_CANION_ESTATICO = 8,
    TV_PATRULLERA = 12,
    TV_BARCAZA = 13,
    TV_LANCHA_MOTORA = 14,
};

// The type of a TIPO text (exact, upper case); -1 when it names none.
int32_t TipoVehiculoDeNombre(const char* nombre);
// The TIPO text of a type; null for a value that is no type.
const char* NombreTipoVehiculo(int32_t tipo);
