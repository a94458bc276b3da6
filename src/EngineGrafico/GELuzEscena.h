// Scene lights: the pool of light a dynamic light throws on the ground, as a textured quad around
// the aimed point stretched away from the light, drawn additively in the scene's extra list A.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>

class GEEscena;
class GEObjeto3D;
class GEPaleta;
struct GEInfoMaterial;

// How far the pool stretches: near 0 for a light pointing straight down, 4 for a horizontal one,
// near 8 straight up.
float FactorAlargamientoLuz(const Vec3& a, const Vec3& b);

class GEObjetoLuz : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 2;

    GEObjetoLuz();
    ~GEObjetoLuz() override;

    int Init(float radio);
    void Libera() override;
    void SetFactor(float f) {
        if (enUso) factor = f;
    }
    void SetRadio(float r) {
        if (enUso) radio = r;
    }
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    bool Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen, int32_t a,
                int32_t otraEscena) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    bool enUso = false;
    int32_t tipo = 0;
    uint8_t encendida = 0;
    float zoom = 1.0f, zoomInverso = 1.0f;
    uint32_t angulo = 0;
    Vec3 posicion;
    float factor = 0.0f, radio = 0.0f;
    std::unique_ptr<GEInfoMaterial> material;
    std::unique_ptr<uint8_t[]> texeles; // 256 x 256
    std::unique_ptr<GEPaleta> paleta;
    Vec2 puntos[NUM_HUECOS_VISTA][4];
};

class GELuzEscena {
public:
    GELuzEscena() = default;
    explicit GELuzEscena(GEEscena* e) { SetEscena(e); }
    virtual ~GELuzEscena() { Quita(); }
    GELuzEscena(const GELuzEscena&) = delete;
    GELuzEscena& operator=(const GELuzEscena&) = delete;

    // 1 when the scene is null.
    int SetEscena(GEEscena* e);
    void Quita();
    bool Crea(const Vec3& luz, const Vec3& objetivo, float radio);
    bool SetPosicion(const Vec3& luz);
    bool SetObjetivo(const Vec3& objetivo);
    bool SetRadio(float radio);
    void Enciende(uint8_t on);
    void Recalcula();
    GEObjetoLuz* GetDibujo() const;

    GEEscena* escena = nullptr;
    Vec3 luz, objetivo;
    float radio = 0.0f, factor = 0.0f;
    GEObjeto3D* objeto = nullptr;

private:
    void Apunta();
};
