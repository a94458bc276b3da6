// Door zones: a flat cylinder at a door that collects, every tick, the creatures whose collision
// volume touches it; the door reads the list.
#pragma once

#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;

class ZonaPuerta {
public:
    // The run-over kind of light vehicles, and the zone's radius while one is tested.
    static constexpr uint32_t kTipoColisionVehiculo = 3;
    static constexpr float kRadioVehiculo = 60.0f;

    ZonaPuerta() = default;
    ZonaPuerta(const ZonaPuerta&) = delete;
    ZonaPuerta& operator=(const ZonaPuerta&) = delete;

    // Places the zone in the sector at the point: 0 on success (active), 1 when the cylinder fails.
    int Init(int32_t sectorZona, const float p[3], float radio, float altura, int32_t claveZona);
    void Clear();
    // Empties the creature list (every world tick).
    void Vacia() { bichos.Vacia(); }
    void LiberaForma() { volumen.Libera(); }
    // Appends the creature unless it is listed already: true when it is listed afterwards.
    bool AddBicho(Bicho* b);
    bool Contiene(const Bicho* b) const;
    void Desactiva() { activo = 0; }
    // Whether the creature's volume at its position touches the zone (same sector only); a light
    // vehicle is tested against a radius of 60.
    bool Toca(Bicho* b);
    // Two-way save: a 24-byte block, the cylinder, the creatures and the floor polygon.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activo = 0;
    int32_t clave = 0;
    float pos[3] = {};
    int32_t sector = -1;
    ColisionCilindro volumen;
    ListaEnlazada<Bicho*> bichos;
    PoligonoSuelo* poligono = nullptr;
};
