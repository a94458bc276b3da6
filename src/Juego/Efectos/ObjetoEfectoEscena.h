// The scene object that shows one engine effect of a decorative object in its scenario's scene.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>

class GEEscena;
class GEObjeto3D;
class GEObjetoMultiCanal;

// The 3D scene of a world scenario, or null when the index is out of range or it has none.
GEEscena* GetEscenaEscenario(int32_t escenario);

class ObjetoEfectoEscena {
public:
    ObjetoEfectoEscena() = default;
    ~ObjetoEfectoEscena() { Quita(); }
    ObjetoEfectoEscena(const ObjetoEfectoEscena&) = delete;
    ObjetoEfectoEscena& operator=(const ObjetoEfectoEscena&) = delete;

    // One part showing the effect (not owned), a collision cylinder, the position as current and
    // previous, angle 0, flag 2 cleared and flag 0x10 set. 0, or 1 when the scenario has no scene.
    int Crea(int32_t escenario, int32_t lista, const GEObjetoMultiCanal* efecto, float radio, float altura,
             const Vec3& posicion);
    // Takes the object out of its scene (the part goes with it).
    void Quita();
    void SetPosicion(const Vec3& p);
    GEObjeto3D* GetObjeto() const { return objeto; }

private:
    GEObjeto3D* objeto = nullptr;
    int32_t escenario = -1;
};
