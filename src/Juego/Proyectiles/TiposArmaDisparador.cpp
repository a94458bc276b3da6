// The weapon kinds' table.
#include "Juego/Proyectiles/TiposArmaDisparador.h"

#include "utils/TablaCadenas.h"

namespace {

// Turns a weapon kind's index into its name, text id or display text from one constant table. The
// getters that take an index go through Tipo, which bounds it, and the display text then needs a
// string table as well.
struct TipoArma {
    const char* nombre;
    const char* idTexto;
};

// The row's position is the kind's index, so rows must keep their order; ids may repeat, as "APIS"
// does for 2, 4, 6 and 15.
const TipoArma kTipos[kNumTiposArmaDisparador] = {
    {"", "ANUL"},
    {"ALEMAN_Z", "ARMZ"},
    {"ALEMAN_PISTOLA", "APIS"},
    {"COMANDO_PISTOLAS", "A2PI"},
    {"ALIADO_PISTOLA", "APIS"},
    {"ALIADO_FUSIL", "AFUS"},
    {"ALIADOSCRIPT_PISTOLA", "APIS"},
    {"ALEMAN_FUSIL", "AFUS"},
    {"ARMA_ALEMAN_RIFLEF", "ARIF"},
    {"ALIADOSCRIPT_FUSIL", "AFUS"},
    {"ALIADO_BAZOOKA", "ABAZ"},
    {"ALEMAN_ARPON", "AARP"},
    {"ALIADO_ARPON", "AARP"},
    {"ALEMAN_GRANADA_GRANADERO", "AGRA"},
    {"ALIADO_GRANADA_GRANADERO", "AGRA"},
    {"CHUSMA_PISTOLA", "APIS"},
    {"CHUSMA_FUSIL", "AFUS"},
    {"CHUSMA_METRALLETA", "ARMZ"},
    {"CHUSMA_RIFLEFRANCO", "ARIF"},
    {"CHUSMA_ARPON", "AARP"},
    {"CHUSMA_BAZOOKA", "ABAZ"},
    {"CHUSMA_GRANADA_GRANADERO", "AGRA"},
};

// Both -1 and 22 land on row 0, so the reference is valid for any index.
const TipoArma& Tipo(int32_t i) { return i >= 0 && i < kNumTiposArmaDisparador ? kTipos[i] : kTipos[0]; }

} // namespace

int32_t GetNumTiposArmaDisparador() { return kNumTiposArmaDisparador; }
const char* GetNombreTipoArma(int32_t i) { return Tipo(i).nombre; }
const char* GetNombreTipoArmaDisparador(int32_t i) { return Tipo(i).nombre; }
const char* GetIdTextoTipoArma(int32_t i) { return Tipo(i).idTexto; }

const char* GetTextoTipoArma(int32_t i, const TablaCadenas* tabla) {
    if (!tabla) tabla = g_TablaCadenas;
    // With neither the argument nor the global table set, the result is a single space, not null.
    if (!tabla) return " ";
    return tabla->GetCadena(IdCadena(Tipo(i).idTexto));
}
