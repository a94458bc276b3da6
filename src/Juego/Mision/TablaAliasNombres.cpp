// The speakers' voice folders.
#include "Juego/Mision/TablaAliasNombres.h"

#include "utils/TextoSinCaso.h"

namespace {

// Turns a speaker's name into a voice folder by scanning a constant table; the text returned has
// static storage, so the caller must not free it.
struct AliasNombre {
    const char* clave;
    const char* carpeta;
};

// Each folder includes its closing backslash and need not repeat the key: RATERO gives
// ESA\LADRON\.
constexpr AliasNombre kAlias[] = {
    {"RATERO", "ESA\\LADRON\\"},     {"COMANDO", "ESA\\COMANDO\\"},         {"ESPIA", "ESA\\ESPIA\\"},
    {"RAVEVUR", "ESA\\RAVEVUR\\"},   {"FRANCOTIRADOR", "ESA\\FRANCO\\"},    {"ARTIFICIERO", "ESA\\ARTIFICIERO\\"},
    {"LANCHERO", "ESA\\LANCHERO\\"}, {"CONDUCTOR", "ESA\\CONDUCTOR\\"},     {"GHURKA", "ESA\\GHURKA\\"},
    {"LAMA", "ESA\\LAMA\\"},         {"NAUFRAGO", "ESA\\NAUFRAGO\\"},       {"PILOTO", "ESA\\PILOTO\\"},
    {"SMITH", "ESA\\SMITH\\"},       {"TRIPULACION", "ESA\\TRIPULACION\\"},
};

} // namespace

const char* TablaAliasNombres::Find(const char* clave) {
    if (!clave) return "";
    for (const AliasNombre& a : kAlias)
        if (IgualTextoSinCaso(a.clave, clave)) return a.carpeta;
    return "";
}
