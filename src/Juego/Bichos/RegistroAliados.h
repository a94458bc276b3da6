// The squad's registry: the ten named characters found by token and index in constant time, and
// the crowd (index 11), which counts by its type code. The world fills it once the mission's
// entities exist.
#pragma once

#include <cstdint>

class Bicho;

constexpr int32_t kNumRegistroAliados = 12;
constexpr int32_t kIndiceChusma = 11;

struct EntradaRegistroAliados {
    const char* nombre;
    Bicho* bicho;
};

extern EntradaRegistroAliados RegistroAliados[kNumRegistroAliados];

// Looks up entries 1 to 10 in the world by token (any case); a missing character leaves null.
void InitRegistroAliados();
void ClearRegistroAliados();
// The entity of entries 1 to 11; null for any other index (and always for 11).
Bicho* GetBichoComando(int32_t indice);
// 1 to 11 for a name equal to the text, letter case included; 0 for none.
int32_t GetIndiceComandoToken(const char* texto);
// 11 for a crowd member (type 28), else the registered index 1 to 10; 0 for none or null.
int32_t GetIndiceComando(const Bicho* b);
// 1 to 10: a squad member, the crowd not included.
bool IsComando(const Bicho* b);
// The ordinary squad members: 1 to 6 and 8.
bool IsComandoNormal(const Bicho* b);
// Whether the player may select the character now.
bool IsAliadoSeleccionable(const Bicho* b);
// Another registered ordinary squad member in the entity's scenario within the squared distance.
bool IsComandoCerca(const Bicho* b, float distancia2);
// Any registered entry 1 to 11 but the entity and the excluded one, in its scenario within the
// squared distance.
bool IsComandoCercaPos(const Bicho* b, float distancia2, const Bicho* excluido);
// In a network game, the squad characters the network mode gives to that player become not
// selectable (their lock byte) / selectable again; nothing outside one.
void LockAliadosDeJugador(int32_t jugador);
void UnlockAliadosDeJugador(int32_t jugador);
// Removes an entity about to be destroyed from the registry.
void OlvidaBichoRegistroAliados(const Bicho* b);
