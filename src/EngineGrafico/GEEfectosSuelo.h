// Sprite animations played as scene objects from the effects library: ground effects, named
// sprite effects and the explosion with its debris and smoke trails; and the counted image list.
#pragma once

#include "EngineGrafico/EfectoMundo.h"
#include "EngineGrafico/GEEfectoNombrado.h"

#include <cstdint>
#include <memory>

class GEBitmap;
class GELibreriaGrafica;
class GEObjeto3D;
class GEObjetoEfecto;

// A sprite that runs through a range of library images at a given speed.
class GEEfectoSuelo {
public:
    ~GEEfectoSuelo() { Quita(); }
    // 1 when the first image is outside the library or the object cannot be made.
    int Crea(GEEscena* e, const Vec3& posicion, float tam, GELibreriaGrafica* lib, int32_t primera, int32_t cuenta,
             int32_t modo, float velocidad);
    void Update();
    void Quita();

    GEEscena* escena = nullptr;
    GEObjeto3D* objeto = nullptr;
    GELibreriaGrafica* libreria = nullptr;
    float velocidad = 0.0f;
    int32_t primera = 0, cuenta = 0;
    float tiempo = 0.0f;
};

// A sprite that plays the images "<base>01", "<base>02"... two ticks each.
class GEEfectoSueloNombrado : public EfectoMundo {
public:
    ~GEEfectoSueloNombrado() override { GEEfectoSueloNombrado::Quita(); }
    // 1 when the library has no "<base>01".
    int Crea(GEEscena* e, const Vec3& posicion, const char* base, float tam, int32_t modo);
    void Quita() override;
    void Update() override;

    int32_t numImagenes = 0, primera = 0;
    Vec3 posicion;
    GEObjeto3D* objeto = nullptr;
};

class GEEfectoExplosion : public EfectoMundo {
public:
    static constexpr int32_t kTicks = 62;
    static constexpr int32_t kPuffsPieza = 32;

    struct Pieza {
        Vec3 posicion, velocidad;
    };

    ~GEEfectoExplosion() override { GEEfectoExplosion::Quita(); }
    // 1 when an image is missing ("<base>01", "<base>NN", "Smoke", "Smoke10", "GrndEllip160",
    // "GrndFlash160") or memory runs out.
    int Crea(GEEscena* e, const Vec3& posicion, int32_t piezas, const char* baseRestos, int32_t sinUso,
             const char* baseExplosion, int32_t imagenes, bool aditiva);
    void Quita() override;
    void Update() override;

    Vec3 posicion;
    int32_t numPiezas = 0;
    int32_t primeraExplosion = 0, numExplosion = 0;
    std::unique_ptr<GEPuff[]> rastros; // numPiezas x kPuffsPieza
    std::unique_ptr<Pieza[]> piezas;
    bool aditiva = false;
    GEObjeto3D* objeto = nullptr;
    int32_t tiposRestos = 0, primeraResto = 0, imagenesPorTipo = 1;
    int32_t indiceHumo = 0;
};

// A counted array of image pointers.
class GEListaBitmaps {
public:
    int Crea(int32_t n);
    void Libera();
    // Clears every pointer; the count.
    int32_t Limpia();

    int32_t n = 0;
    std::unique_ptr<GEBitmap*[]> imagenes;
};
