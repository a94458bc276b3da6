// The weather a view owns: snow flakes and rain drops at pixel positions of the view, falling and
// drifting with the storm's wind and shifting with the camera. Positions come from generators of
// their own seeded by name, so the pattern is the same on every run. They change with the ticks
// alone (the view's region and camera are taken then): drawing only reads them, so a run drawn
// every frame and one drawn once show the same weather.
#pragma once

#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>

class AmbienteTormenta;
class GEAreaDibujo;
class GEVista;
class StreamGrabacion;

// What snow and rain share: the region, the camera shift, the counts and the storm they follow.
class GEClimaBase {
public:
    void SetRegion(int32_t w, int32_t h);
    // The camera's position, zoom: pixels per world unit. Its move since the last call is owed to
    // the positions until the next update shifts them.
    void SetCamara(float x, float y, float zoom);
    // The whole pixels of the shift owed, with the camera's move from its last position to (x, y)
    // added: what a picture drawn now shifts the positions by. Kept within the region.
    void GetDesplazamiento(float x, float y, float zoom, int32_t& dx, int32_t& dy) const;
    bool IsPreparado() const { return preparado != 0; }
    // The saved state: the prepared byte and, when set, the camera and owed shift, region, counts,
    // storm readings and generator, then the positions. A load checks each value against the
    // weather Init made (its divisor) and the region, and releases the weather when it fails.
    virtual int Serializa(int grabar, StreamGrabacion* s) = 0;

    uint8_t preparado = 0;
    float camaraX = 0.0f, camaraY = 0.0f, desplX = 0.0f, desplY = 0.0f;
    int32_t ancho = 0, alto = 0, divisor = 0;
    int32_t cuenta = 0, visibles = 0;
    float intensidad = 0.0f;
    int32_t objetivo = 0;
    std::unique_ptr<Aleatorio> azar;
    AmbienteTormenta* ambiente = nullptr;

protected:
    virtual ~GEClimaBase() = default;
    virtual void Regenera() = 0;
    // Reads the storm: intensity, target drift level and visible share. False when nothing shows.
    bool LeeTormenta();
    // Binds the storm and region and seeds the generator.
    void Prepara(AmbienteTormenta* a, int32_t div, int32_t w, int32_t h, const char* semilla);
    void LiberaBase();
    int32_t CuentaRegion() const;
    // A point shifted by the camera and wrapped into the region.
    void Envuelve(int32_t& x, int32_t& y) const;
    // The shift owed, in whole pixels, taken off the positions' owed shift.
    void TomaDesplazamiento(int32_t& dx, int32_t& dy);
    // The shared fields; bytes is the size of one saved position, to check the count against the
    // stream. On a load the fields are set only once all are good. 1 on failure.
    int SerializaBase(int grabar, StreamGrabacion* s, int32_t bytes);
};

struct CopoNieve {
    int16_t x = 0, y = 0, fase = 0, deriva = 48;
    uint8_t pequeno = 0;
};

class GENieve : public GEClimaBase {
public:
    GENieve() = default;
    ~GENieve() override { Libera(); }
    int Init(AmbienteTormenta* a, int32_t divisor, int32_t w, int32_t h);
    void Libera();
    // A tick: the flakes take the camera's owed shift, then fall and drift.
    void Update(int32_t flags);
    // The flakes shifted by the camera at (x, y, zoom); without it, by the shift owed alone.
    void Draw(GEAreaDibujo& area, int32_t flags) const { Draw(area, flags, camaraX, camaraY, 1.0f); }
    void Draw(GEAreaDibujo& area, int32_t flags, float x, float y, float zoom) const;

    int Serializa(int grabar, StreamGrabacion* s) override;

    std::unique_ptr<CopoNieve[]> copos;
    int32_t vaivenX[256] = {};
    int32_t vaiven2[256] = {};

protected:
    void Regenera() override;
};

struct GotaLluvia {
    uint8_t fila = 0, tamano = 0;
    int8_t pasoX = 0;
    uint8_t velocidad = 0;
    int16_t deriva = 48, x = 0, y = 0;
};

class GELluvia : public GEClimaBase {
public:
    GELluvia() = default;
    ~GELluvia() override { Libera(); }
    int Init(AmbienteTormenta* a, GEVista* v, int32_t sector, int32_t divisor, int32_t w, int32_t h);
    void Libera();
    // A tick: the drops take the camera's owed shift, then fall, drift and splash.
    void Update(int32_t flags);
    // The drops shifted by the camera at (x, y, zoom); without it, by the shift owed alone.
    void Draw(GEAreaDibujo& area, int32_t flags) const { Draw(area, flags, camaraX, camaraY, 1.0f); }
    void Draw(GEAreaDibujo& area, int32_t flags, float x, float y, float zoom) const;

    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t sector = 0;
    std::unique_ptr<GotaLluvia[]> gotas;
    float temporizador = 0.2f;
    GEVista* vista = nullptr;
    uint32_t salpicaduras = 0;

protected:
    void Regenera() override;
};
