// The squad's registry.
#include "Juego/Bichos/RegistroAliados.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

#include <cstring>

// Links the fixed squad tokens to their live entities, and answers from that link who is a squad
// member, who may be selected and who stands near whom. A position in the table is the character's
// index everywhere, so the order must not change; entry 0 is a placeholder that lets 0 mean none.
// The entity pointers are borrowed from the world: InitRegistroAliados fills entries 1 to 10, and
// OlvidaBichoRegistroAliados must run before an entity dies, or the distance scans would read
// freed memory.
EntradaRegistroAliados RegistroAliados[kNumRegistroAliados] = {
    {nullptr, nullptr},       {"COMANDO", nullptr}, {"FRANCOTIRADOR", nullptr}, {"CONDUCTOR", nullptr},
    {"ARTIFICIERO", nullptr}, {"ESPIA", nullptr},   {"LANCHERO", nullptr},      {"RAVEVUR", nullptr},
    {"RATERO", nullptr},      {"VAZIRI", nullptr},  {"RARUVU", nullptr},        {"CHUSMA", nullptr},
};

namespace {

// About 224 units.
constexpr float kDistanciaSeleccionable2 = 50000.0f;

// Index 0, the answer for an unregistered entity, fails here too, so callers need no separate
// test.
bool IsIndiceNormal(int32_t i) { return (i >= 1 && i <= 6) || i == 8; }

float Distancia2(const Bicho* a, const Bicho* b) {
    float dx = a->pos[0] - b->pos[0], dy = a->pos[1] - b->pos[1], dz = a->pos[2] - b->pos[2];
    return dx * dx + dy * dy + dz * dz;
}

// Starts at 1 to skip the placeholder. The limit is inclusive and already squared: offsets of 200,
// 100 and 0 give 40000 + 10000 = 50000, which still counts as near for kDistanciaSeleccionable2.
bool HayCerca(const Bicho* b, float distancia2, const Bicho* excluido, bool soloNormales) {
    if (!b) return false;
    for (int32_t i = 1; i < kNumRegistroAliados; i++) {
        const Bicho* otro = RegistroAliados[i].bicho;
        if (!otro || otro == b || otro == excluido) continue;
        if (soloNormales && !IsIndiceNormal(i)) continue;
        if (otro->escenario == b->escenario && Distancia2(b, otro) <= distancia2) return true;
    }
    return false;
}

} // namespace

void InitRegistroAliados() {
    ClearRegistroAliados();
    for (int32_t i = 1; i <= 10; i++)
        RegistroAliados[i].bicho = g_Mundo ? g_Mundo->FindBicho(RegistroAliados[i].nombre, 0) : nullptr;
}

void ClearRegistroAliados() {
    for (int32_t i = 1; i <= 10; i++) RegistroAliados[i].bicho = nullptr;
}

Bicho* GetBichoComando(int32_t indice) {
    return indice >= 1 && indice < kNumRegistroAliados ? RegistroAliados[indice].bicho : nullptr;
}

int32_t GetIndiceComandoToken(const char* texto) {
    if (!texto) return 0;
    // Entry 0 stays out of the loop because its name is null and strcmp must not receive it.
    for (int32_t i = kNumRegistroAliados - 1; i >= 1; i--)
        if (std::strcmp(RegistroAliados[i].nombre, texto) == 0) return i;
    return 0;
}

int32_t GetIndiceComando(const Bicho* b) {
    // Without this test a null argument would match the first empty entry and pass for a squad
    // member.
    if (!b) return 0;
    // The crowd shares one index, so its members are known by type and not by a stored pointer.
    if (b->tipo == TPB_CHUSMA) return kIndiceChusma;
    for (int32_t i = 10; i >= 1; i--)
        if (RegistroAliados[i].bicho == b) return i;
    return 0;
}

bool IsComando(const Bicho* b) {
    int32_t i = GetIndiceComando(b);
    return i >= 1 && i <= 10;
}

bool IsComandoNormal(const Bicho* b) { return IsIndiceNormal(GetIndiceComando(b)); }

bool IsAliadoSeleccionable(const Bicho* b) {
    if (!b) return false;
    const EstadoPartida& partida = GetEstadoPartida();
    // This refusal comes before the grants below, so none of them can override it.
    if (partida.controlPorPersonaje && partida.bandoLocal != b->bando) return false;
    if (partida.controlables) return true;
    if (partida.versus) return true;
    if (b->flagsA & 0x80) return true;
    return HayCerca(b, kDistanciaSeleccionable2, nullptr, true);
}

bool IsComandoCerca(const Bicho* b, float distancia2) { return HayCerca(b, distancia2, nullptr, true); }

bool IsComandoCercaPos(const Bicho* b, float distancia2, const Bicho* excluido) {
    return HayCerca(b, distancia2, excluido, false);
}

namespace {

void BloqueaAliados(int32_t jugador, uint8_t bloqueo) {
    const EstadoPartida& partida = GetEstadoPartida();
    if (!partida.red || jugador < 0) return;
    for (int32_t i = 1; i <= 10; i++) {
        Bicho* b = RegistroAliados[i].bicho;
        // Entries controlled by other players keep whatever lock they had.
        if (b && partida.GetControlador(RegistroAliados[i].nombre) == jugador) b->noSeleccionable = bloqueo;
    }
}

} // namespace

void LockAliadosDeJugador(int32_t jugador) { BloqueaAliados(jugador, 1); }

void UnlockAliadosDeJugador(int32_t jugador) { BloqueaAliados(jugador, 0); }

void OlvidaBichoRegistroAliados(const Bicho* b) {
    for (EntradaRegistroAliados& e : RegistroAliados)
        if (e.bicho == b) e.bicho = nullptr;
}
