// The fixed table of the scripted action steps' kind names.
#include "Juego/AccionesScript/TiposPasoAccion.h"

#include <iterator>

namespace {

// Converts between step kinds and class names through one table in which a name's position is its
// kind number, so reordering or inserting entries changes the answers of both lookups.
constexpr const char* kNombres[] = {
    "",       "ASGoTo",      "ASUsarEscala",          "ASUsarTransfer",     "ASCambiarPostura",
    "ASGuia", "ASUsarRadio", "ASAbrirPuertaInterior", "ASEntrarEnVehiculo", "ASActuarSobre"};

bool IgualSinMayusculas(const char* a, const char* b) {
    auto baja = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (; *a && *b; a++, b++)
        if (baja(*a) != baja(*b)) return false;
    // True only when both texts end together, so a name that merely begins another does not match
    // it.
    return *a == *b;
}

} // namespace

int32_t FindPasoAccion(const char* nombre) {
    if (!nombre) return 0;
    for (int32_t i = 0; i < int32_t(std::size(kNombres)); i++)
        if (IgualSinMayusculas(kNombres[i], nombre)) return i;
    return 0;
}

const char* GetNombrePasoAccion(int32_t indice) {
    return indice >= 0 && indice < int32_t(std::size(kNombres)) ? kNombres[indice] : nullptr;
}
