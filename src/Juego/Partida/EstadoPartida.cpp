// The session state and the squad characters' network names.
#include "Juego/Partida/EstadoPartida.h"

#include "utils/TextoSinCaso.h"

namespace {
// The position in this array is the character's index, used as the bit number in
// personajesControlables and as the slot in controladores. Reordering the names would change whom
// both refer to.
const char* const kNombresPersonajes[kNumPersonajesRed] = {"ESPIA",     "RAVEVUR",     "COMANDO",  "FRANCOTIRADOR",
                                                           "CONDUCTOR", "ARTIFICIERO", "LANCHERO", "RATERO",
                                                           "VAZIRI",    "RARUVU"};
const char* const kNombresDificultad[] = {"FACIL", "NORMAL", "DIFICIL"};
constexpr unsigned kNumNombresDificultad = sizeof kNombresDificultad / sizeof kNombresDificultad[0];
} // namespace

// An unknown name gives 0, which the caller cannot tell from "FACIL".
int GetDificultadNombre(const char* nombre) {
    for (unsigned d = 0; d < kNumNombresDificultad; d++)
        if (IgualTextoSinCaso(nombre, kNombresDificultad[d])) return int(d);
    return 0;
}

// Because d is unsigned, a negative value converts to a huge one and also yields "DESCONOCIDO".
const char* GetNombreDificultad(unsigned d) {
    return d < kNumNombresDificultad ? kNombresDificultad[d] : "DESCONOCIDO";
}

int32_t GetIndicePersonajeRed(const char* nombre) {
    if (!nombre) return -1;
    for (int32_t i = 0; i < kNumPersonajesRed; i++)
        if (IgualTextoSinCaso(nombre, kNombresPersonajes[i])) return i;
    return -1;
}

bool EstadoPartida::PuedeControlar(const char* nombre) const {
    const int32_t i = GetIndicePersonajeRed(nombre);
    // The index test comes first, so there is no shift by -1. "COMANDO" has index 2 and is tested
    // with bit 0x4.
    return i < 0 || (personajesControlables >> i) & 1u;
}

int32_t EstadoPartida::GetControlador(const char* nombre) const {
    const int32_t i = GetIndicePersonajeRed(nombre);
    return i < 0 ? -1 : controladores[i];
}

EstadoPartida& GetEstadoPartida() {
    static EstadoPartida estado;
    return estado;
}
