// Ready-made particle effects: typed puffs, trails, streams, rays, glows, sparks, sprite streams
// and smoke, each a multi-channel effect with preset descriptors.
#pragma once

#include "EngineGrafico/GEObjetoMultiCanal.h"

#include <cstdint>
#include <memory>

// Builds each effect on the multi-channel base by filling descriptors with preset numbers and
// handing their addresses to the channels. Init does this and may be called again to start over.
// The effects drawn with images also override Prepara, which projects the live particles and
// bounds them for a view slot, and Draw, which reads those stored places; for one slot Prepara
// therefore has to come first. As the channels point to descriptors held by the effect, their
// fields can be changed between ticks.
class GEBitmap;
class GELibreriaGrafica;

// The effects graphic library the game loads; null until it does.
GELibreriaGrafica* GetLibreriaEfectos();
void SetLibreriaEfectos(GELibreriaGrafica* l);

class GEEfectoTipo : public GEObjetoMultiCanal {
public:
    // Kinds 0 to 5; any other leaves the effect without channels.
    int Init(uint32_t n, const Vec3& posicion, const Vec3& velocidad, int32_t tipo);
    GEDescriptorParticulas descriptor;
};

class GEEfectoTrazo : public GEObjetoMultiCanal {
public:
    int Init(uint32_t n, const Vec3& inicio, const Vec3& vector);
    void Avanza() override;
    // Move only the first one: Avanza derives the positions of the other two from it.
    GEDescriptorParticulas descriptores[3];
};

class GEEfectoDoble : public GEObjetoMultiCanal {
public:
    int Init(uint32_t n, const Vec3& posicion, const Vec3& vector);
    GEDescriptorParticulas descriptor;
};

class GEEfectoRayos : public GEObjetoMultiCanal {
public:
    int Init(uint32_t n, const Vec3& posicion, const Vec3& velocidad, int32_t variante);
    GEDescriptorParticulas descriptor;
};

class GEEfectoLuz : public GEObjetoMultiCanal {
public:
    int Init(uint32_t n, const Vec3& posicion, const Vec3& velocidad, int32_t pausa, bool quieto);
    // False when there is no channel with particles or when its colours come from palette indices.
    bool SetColores(uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1, uint8_t g1, uint8_t b1);
    GEDescriptorParticulas descriptor;
};

class GEEfectoCanalesB : public GEObjetoMultiCanal {
public:
    int Init(uint32_t n, const Vec3& posicion, const Vec3& velocidad);
    // Call it after Init, which resets the descriptor and its colours.
    void SetColores(const uint8_t nace[3], const uint8_t muere[3]);
    GEDescriptorParticulas descriptor;
};

// Particles drawn as images picked at random from a set.
class GEEfectoConSprites : public GEObjetoMultiCanal {
public:
    void Libera() override;
    int32_t Prepara(int slot, const VistaDibujo& vista, GERectangulo& r) override;
    void Draw(GEAreaDibujo& area, int slot, const Vec3& origen, const GERectangulo& r,
              GEElementoGrafico* mascara) override;

    // Owns the list but not the bitmaps in it.
    std::unique_ptr<GEBitmap*[]> imagenes;
    uint32_t numImagenes = 0;

protected:
    bool CopiaImagenes(GEBitmap* const* lista, uint32_t n);
};

class GEEmisorChispas : public GEEfectoConSprites {
public:
    int Init(GEBitmap* const* lista, uint32_t n, const Vec3& velocidad, uint32_t numCanales);
    void Libera() override;
    void SetPosicionCanal(uint32_t i, const Vec3& p);
    // One descriptor per channel, so each spark source can be placed on its own.
    std::unique_ptr<GEDescriptorParticulas[]> descriptores;
};

class GEEfectoSprites : public GEEfectoConSprites {
public:
    int Init(GEBitmap* const* lista, uint32_t n, const Vec3& posicion, const Vec3& direccion, int32_t radio,
             uint32_t cuenta);
    GEDescriptorParticulas descriptores[2];
};

class GEHumo : public GEObjetoMultiCanal {
public:
    // imagen null: "Smoke" of the effects library.
    int Init(uint32_t n, int32_t pausa, GEBitmap* imagen, uint16_t vida);
    void Avanza() override;
    int32_t Prepara(int slot, const VistaDibujo& vista, GERectangulo& r) override;
    void Draw(GEAreaDibujo& area, int slot, const Vec3& origen, const GERectangulo& r,
              GEElementoGrafico* mascara) override;

    GEDescriptorParticulas descriptor;
    // Borrowed, and not released with the effect.
    GEBitmap* imagen = nullptr;
};
