// The view indicator: follows one chosen character's vision and draws the floor area it covers,
// clipped by the map, as flat polygons coloured by distance band.
#pragma once

#include "EngineGrafico/GEObjetoBanda.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class GEObjeto3D;
class RecortadorPoligonos;
class StreamGrabacion;
struct PiezaVista;

// One clipped piece drawn flat on its floor.
class PoligonoVista : public GEObjetoBanda {
public:
    // Points relative to the object's position; 1 for fewer than 3 or more than 64.
    int SetSecuencia(const Vec3* p, int32_t n, uint16_t c, int32_t m) { return InitPoligono(p, n, c, m); }
};

class IndicadorVista {
public:
    // The drawing mode of the pieces (added over the floor).
    static constexpr int32_t kModoPieza = 5;

    IndicadorVista();
    ~IndicadorVista();
    IndicadorVista(const IndicadorVista&) = delete;
    IndicadorVista& operator=(const IndicadorVista&) = delete;

    // No clipper, no character.
    int Init();
    // A new clipper; loaded.
    int Reset();
    void Release();
    void ReleaseB();
    // Switches the watched character; one without an active vision of kind 1 is not taken.
    void SetBicho(Bicho* b);
    // Per tick: forgets a character whose vision is no longer active, else, while a viewer shows
    // its scenario, redraws the area when the clipper recomputed it.
    void Update();
    Bicho* GetBicho() const { return bicho; }
    // The scenario of the watched character, or -1.
    int32_t GetEscenario() const;
    bool IsCargado() const { return cargado != 0; }
    // The pieces drawn now.
    int32_t GetNumPiezas() const { return int32_t(objetos.size()); }
    const RecortadorPoligonos* GetRecortador() const { return recortador.get(); }
    // The near, far and focus colours for a character: a fixed set for a neutral one and another
    // for one whose state flags hold 0x10, else by its starting side and the scenario's COLORVISTA*
    // keys.
    static void GetColores(const Bicho* b, int32_t escenario, uint16_t (&colores)[3]);
    // Loaded byte; when loaded the watched character. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

private:
    void QuitaPiezas();
    void CreaPiezas(int32_t escenario);
    void Olvida();

    uint8_t cargado = 0;
    std::unique_ptr<RecortadorPoligonos> recortador;
    Bicho* bicho = nullptr;
    std::vector<GEObjeto3D*> objetos;
    int32_t escenarioPiezas = -1;
    int32_t calculosDibujados = -1;
};
