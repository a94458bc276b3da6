// A trip rope: stretched between two points of a scenario, drawn along the floor when it is of
// the drawn kind, and, while built, telling its owner about every creature walking through it.
// The world keeps one in each of its keyed objects.
#pragma once

#include "Juego/Animacion/GeometriaCuerda.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class StreamGrabacion;

class Cuerda {
public:
    static constexpr int32_t kTipoDibujada = 1;
    // Half width of the band a creature trips in.
    static constexpr float kAncho = 12.0f;
    // Told to the creature that touched it, and to the owner with that creature.
    static constexpr int32_t kEventoTocada = 253;
    static constexpr int32_t kEventoCruzada = 254;
    // A creature with this motor kind never trips.
    static constexpr uint32_t kMotorExento = 11;
    // The raw part of the world's record: flags, ends, scenario, kind and key.
    static constexpr int32_t kTamanoBloque = 40;

    Cuerda() = default;
    ~Cuerda() { Release(); }
    Cuerda(const Cuerda&) = delete;
    Cuerda& operator=(const Cuerda&) = delete;

    // Drops the geometry and starts over under this key: no owner, kind 0, no scenario.
    void Reset(int32_t clave);
    // The geometry of a drawn rope follows the new ends.
    void SetExtremos(const float a[3], const float b[3], int32_t escenario);
    // A new kind rebuilds the geometry (only the drawn kind has one).
    void SetTipo(int32_t tipo);
    // Turned on, the geometry is made again between the ends; turned off, it goes.
    void Reconstruye(bool construir);
    // Tests the creatures of its scenario against the rope; true when one touched it.
    bool Update();
    // The world's clean-up: the geometry goes and the rope is no longer valid.
    void Release();
    void Clear() { valida = 0; }

    // The raw 40-byte block; a load checks the flags, kind and scenario. 0, or 1.
    int SerializaBloque(int grabar, StreamGrabacion* s);
    // The geometry's presence word and block; a load makes a new geometry. 0, or 1 on failure
    // (no geometry then).
    int Serializa(int grabar, StreamGrabacion* s);

    bool IsValida() const { return valida != 0; }
    bool IsConstruida() const { return construida != 0; }
    int32_t GetClave() const { return clave; }
    int32_t GetTipo() const { return tipo; }
    int32_t GetEscenario() const { return escenario; }
    const float* GetExtremoA() const { return a; }
    const float* GetExtremoB() const { return b; }
    Bicho* GetDueno() const { return dueno; }
    void SetDueno(Bicho* d) { dueno = d; }
    GeometriaCuerda* GetGeometria() const { return geometria.get(); }

private:
    PoligonoSuelo* PoligonoA() const;
    void CreaGeometria();

    uint8_t valida = 0;
    uint8_t segundo = 0;
    uint8_t construida = 0;
    float a[3] = {}, b[3] = {};
    int32_t escenario = -1;
    int32_t tipo = 0;
    int32_t clave = -1;
    Bicho* dueno = nullptr;
    std::unique_ptr<GeometriaCuerda> geometria;
    std::vector<Bicho*> recogidos;
};
