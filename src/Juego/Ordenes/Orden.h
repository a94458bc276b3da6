// Orders held by queues and behaviours: the record, and by type its save layout, its sameness with
// a queued order and whether its arrival ends the motor's activity 7.
#pragma once

#include <cstdint>

constexpr int32_t kNumTiposOrden = 351;
constexpr int32_t kTamanoParametrosOrden = 44;

class StreamGrabacion;

// The parameter area is kept as its 44 bytes for the plain fields (words, bytes, points), and the
// references it holds (characters, objects, facades, cables, polygons) in one slot per 4-byte word.
// The value word is the modifier (1 for a double click); the giver is the player who gave the
// order (0 outside network play) and is not part of the saved form.
struct Orden {
    int32_t tipo = 0;
    int32_t valor = 0;
    int32_t jugador = 0;
    uint8_t parametros[kTamanoParametrosOrden] = {};
    void* referencias[kTamanoParametrosOrden / 4] = {};

    int32_t GetPalabra(int32_t desplazamiento) const;
    void SetPalabra(int32_t desplazamiento, int32_t v);
    float GetFloat(int32_t desplazamiento) const;
    void SetFloat(int32_t desplazamiento, float v);
    template <class T> T* GetRef(int32_t desplazamiento) const {
        return static_cast<T*>(referencias[desplazamiento / 4]);
    }
    void SetRef(int32_t desplazamiento, void* r) { referencias[desplazamiento / 4] = r; }
};

using SerializadorOrden = int (*)(int grabar, StreamGrabacion* s, Orden& orden);

bool TipoOrdenValido(int32_t tipo);
// The save function of the type; false (and none) outside 0..350.
bool GetSerializadorOrden(int32_t tipo, SerializadorOrden& funcion);
// Saves or loads the parameters of the order's type, then its value word. 1 for a type outside
// 0..350 (nothing transferred) or a reference that cannot be written or resolved.
int SerializaOrden(int grabar, StreamGrabacion* s, Orden& orden);
// Whether the new order means the same as the queued one (which is then replaced).
bool IsMismaOrden(const Orden& encolada, const Orden& nueva);
// The supersede rule of the new order's type: whether it replaces the order kept before it.
inline bool SustituyeOrden(const Orden& guardada, const Orden& nueva) { return IsMismaOrden(guardada, nueva); }
int32_t* OrdenTerminaActividad(int32_t& resultado, int32_t tipo);
